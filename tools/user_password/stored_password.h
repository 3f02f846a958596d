#pragma once
// The text that tblUsers.Password holds for a user and password, ciphered with two seeds from
// the system's random source, in the form the programs' login reads.

#include <string>

namespace ostrel::userpassword {

// Throws std::runtime_error when the random source fails.
std::string NewStoredPassword(const std::string& userName, const std::string& password);

}  // namespace ostrel::userpassword
