#pragma once
// Walking UTF-8 text one character at a time. Every text of the programs is UTF-8 and a
// character is one code point; input from outside (a scan, a file) may still hold bytes
// that are not UTF-8, so each such byte counts as a character of its own and any text can
// be walked, counted and cut without splitting a character.

#include <cstddef>
#include <string_view>

namespace ostrel::os {

struct Utf8Char {
    char32_t code = 0;  // the code point, or the byte itself when not well formed
    size_t length = 0;  // bytes taken: 1 to 4; 0 only at the end of the text
    bool wellFormed = false;
};

// The character that starts at byte `at`. Well formed means a shortest-form sequence of a
// code point up to U+10FFFF that is not a surrogate; anything else is one byte, taken as itself.
Utf8Char Utf8At(std::string_view text, size_t at);

// Number of characters in the text.
size_t Utf8Count(std::string_view text);

// Bytes taken by the first `count` characters (the whole text when it has fewer).
size_t Utf8PrefixBytes(std::string_view text, size_t count);

}  // namespace ostrel::os
