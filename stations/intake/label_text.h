#pragma once
// Preprinted labels carry printable ASCII only. A scan holding anything else (control
// characters, bytes that are not text) is no label: it is refused before its parts reach a
// statement, where the server would refuse bytes that are not UTF-8.

#include <algorithm>
#include <string>

namespace ostrel::intake {

inline bool IsLabelText(const std::string& scanned) {
    return std::all_of(scanned.begin(), scanned.end(), [](char c) { return c >= 0x20 && c <= 0x7e; });
}

}  // namespace ostrel::intake
