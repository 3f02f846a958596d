#pragma once
// Pattern matching for the list selection view's filter. Patterns compare exactly (letter case
// counts) and always against the whole text:
//   *        any run of characters, none included
//   ?        any one character
//   #        any one digit 0-9
//   [a-c]    any one character of the list (single characters and low-high ranges)
//   [!a-c]   any one character outside the list
//   []       matches nothing: it consumes no character
// Every other character, "!" and "]" outside a list included, matches itself. Inside a list a
// "-" first or last stands for itself. Texts are UTF-8; a character is one code point.

#include <string_view>

namespace ostrel {

// True when text matches pattern. A list without its closing "]", or a range whose low end is
// above its high end, throws AppError 93 "Invalid pattern string".
bool MatchesLikePattern(std::string_view text, std::string_view pattern);

}  // namespace ostrel
