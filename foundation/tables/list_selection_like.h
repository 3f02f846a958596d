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
#include <utility>
#include <vector>

namespace ostrel {

// A pattern read once, to be matched against many texts (a filter tries it on every row).
class LikePattern {
public:
    // A list without its closing "]", or a range whose low end is above its high end, throws
    // AppError 93 "Invalid pattern string".
    explicit LikePattern(std::string_view pattern);
    // True when the whole text matches.
    bool Matches(std::string_view text) const;

private:
    // One element of a pattern: "*" or a test of exactly one character.
    struct Token {
        enum Kind { Star, AnyChar, Digit, Literal, List } kind = Literal;
        char32_t literal = 0;
        bool negated = false;
        std::vector<std::pair<char32_t, char32_t>> ranges;  // inclusive

        bool Accepts(char32_t c) const;
    };

    std::vector<Token> tokens_;
};

// True when text matches pattern (read as LikePattern does, with its errors).
bool MatchesLikePattern(std::string_view text, std::string_view pattern);

}  // namespace ostrel
