#pragma once
// Typed labels are read in capitals, as the scanner prints them.

#include <cctype>
#include <string>

namespace ostrel::packer {

inline std::string UpperCase(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace ostrel::packer
