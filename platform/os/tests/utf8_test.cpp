#include <gtest/gtest.h>

#include <string>

#include "platform/os/utf8.h"

namespace ostrel::os {
namespace {

// Every byte sequence walks to its end: well-formed characters whole, anything else byte by byte.
TEST(Utf8, CharactersAndBytesThatAreNone) {
    struct Case {
        std::string text;
        char32_t code;
        size_t length;
        bool wellFormed;
    };
    const Case cases[] = {
        {"a", U'a', 1, true},
        {"\xC3\xA9", U'\u00E9', 2, true},
        {"\xE2\x82\xAC", U'\u20AC', 3, true},
        {"\xF0\x9F\x8D\x8E", U'\U0001F34E', 4, true},
        {"\xC3", 0xC3, 1, false},              // cut short
        {"\xE2\x82x", 0xE2, 1, false},         // a continuation missing
        {"\x80", 0x80, 1, false},              // a continuation alone
        {"\xC0\x80", 0xC0, 1, false},          // overlong NUL
        {"\xE0\x80\xAF", 0xE0, 1, false},      // overlong '/'
        {"\xED\xA0\x80", 0xED, 1, false},      // a surrogate
        {"\xF4\x90\x80\x80", 0xF4, 1, false},  // past U+10FFFF
        {"\xFF", 0xFF, 1, false},
    };
    for (const Case& c : cases) {
        const Utf8Char ch = Utf8At(c.text, 0);
        EXPECT_EQ(ch.code, c.code) << c.text;
        EXPECT_EQ(ch.length, c.length) << c.text;
        EXPECT_EQ(ch.wellFormed, c.wellFormed) << c.text;
    }
    EXPECT_EQ(Utf8At("a", 1).length, 0u);
}

TEST(Utf8, CountingAndCuttingNeverSplitACharacter) {
    const std::string text = "a\xC3\xA9\xE2\x82\xAC\x80z";  // a é € <stray byte> z
    EXPECT_EQ(Utf8Count(text), 5u);
    EXPECT_EQ(Utf8PrefixBytes(text, 0), 0u);
    EXPECT_EQ(Utf8PrefixBytes(text, 2), 3u);
    EXPECT_EQ(Utf8PrefixBytes(text, 3), 6u);
    EXPECT_EQ(Utf8PrefixBytes(text, 4), 7u);
    EXPECT_EQ(Utf8PrefixBytes(text, 99), text.size());
}

}  // namespace
}  // namespace ostrel::os
