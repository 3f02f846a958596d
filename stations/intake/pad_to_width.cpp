/*
 * Cuts or fills text to an exact width: at width 4, "abcdef" gives "abcd" and "abc" gains one
 * space.
 */
#include "stations/intake/screens.h"

namespace ostrel::intake {

std::string PadToWidth(const std::string& text, int width) {
    // A negative width must stop here, since the cast to size_t would make it huge.
    if (width <= 0) return "";
    std::string out = text.substr(0, static_cast<size_t>(width));
    out.resize(static_cast<size_t>(width), ' ');
    return out;
}

}  // namespace ostrel::intake
