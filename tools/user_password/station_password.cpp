/*
 * Tests a new password for emptiness, then length, then characters, and returns the first failure
 * as a sentence, which SetPassword prints with "Nothing changed." added.
 */
#include "tools/user_password/station_password.h"

#include <algorithm>

namespace ostrel::userpassword {

std::string StationPasswordRefusal(const std::string& password) {
    if (password.empty()) return "The password is empty.";
    if (password.size() > kStationPasswordLength)
        return "The password is longer than a station's password prompt takes (" +
               std::to_string(kStationPasswordLength) + " characters).";
    // Tested byte by byte: both UTF-8 bytes of an é fail, below 32 where char is signed, above 126
    // where it is not.
    const bool typeable = std::all_of(password.begin(), password.end(), [](char c) { return c >= 32 && c < 127; });
    if (!typeable)
        return "The password holds a character that a station's password prompt does not take (only "
               "letters, digits, spaces and signs of plain ASCII).";
    return "";
}

}  // namespace ostrel::userpassword
