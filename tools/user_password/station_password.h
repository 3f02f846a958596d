#pragma once
// What a station's login screen can take as a password: its prompt is 12 characters long and
// lets in printable ASCII only. A password beyond that could be stored but never typed.

#include <string>

namespace ostrel::userpassword {

inline constexpr std::size_t kStationPasswordLength = 12;

// Why no station could take this password; "" when one can. The empty password is refused
// too: the login refuses it before it looks.
std::string StationPasswordRefusal(const std::string& password);

}  // namespace ostrel::userpassword
