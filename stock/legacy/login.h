#pragma once
// The login check of stock control: the foundation's steps, with the password compared
// without regard to letter case.

#include <string>

namespace ostrel::stockgen {

std::string Do_Login(const std::string& userName, const std::string& password, bool skipPasswordCheck);

}  // namespace ostrel::stockgen
