/*
 * Trims by narrowing the view, copying nothing; text made up wholly of blanks gives an empty view.
 */
#include "platform/os/trim.h"

namespace ostrel::os {

std::string_view Trim(std::string_view text, std::string_view blanks) {
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

}  // namespace ostrel::os
