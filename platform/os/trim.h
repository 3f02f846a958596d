#pragma once
// Trimming text: the one routine every reader of typed, scanned or stored text uses.

#include <string_view>

namespace ostrel::os {

// The characters a plain trim removes: spaces only, as the programs' own trim does.
inline constexpr std::string_view kSpaces = " ";
// Spaces and line and tab characters, for text read from files and statements.
inline constexpr std::string_view kBlanks = " \t\r\n\v\f";

// The text without leading and trailing characters from `blanks`. The result points into
// `text`, so it lives only as long as that text.
std::string_view Trim(std::string_view text, std::string_view blanks = kSpaces);

}  // namespace ostrel::os
