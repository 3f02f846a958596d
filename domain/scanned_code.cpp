/*
 * Tests each byte against 0x20 to 0x7e; an empty scan passes.
 */
#include "domain/scanned_code.h"

#include <algorithm>

namespace ostrel {

bool CanBeCode(std::string_view scanned) {
    return std::all_of(scanned.begin(), scanned.end(), [](char c) { return c >= 0x20 && c <= 0x7e; });
}

}  // namespace ostrel
