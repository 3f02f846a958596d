#include "platform/os/shown_text.h"

#include <gtest/gtest.h>

namespace ostrel::os {
namespace {

TEST(ShownText, WritesOutWhatATerminalWouldActOnOrShowsNothing) {
    struct Case {
        const char* what;
        std::string text;
        std::string shown;
    };
    // Some literals are split because a hex escape swallows every hex digit after it: \x7F
    // followed directly by b would be one escape. The NUL row passes its length, 5, since a string
    // built from a bare literal would end at the NUL.
    const Case cases[] = {
        {"plain text and letters beyond ASCII", "Bin 7 \xC3\xA9t\xC3\xA9", "Bin 7 \xC3\xA9t\xC3\xA9"},
        {"an escape sequence that paints a line", "x\x1B[2K\rSession started OK", "x\\x1B[2K\\x0DSession started OK"},
        {"DEL and a NUL byte",
         std::string("a\x7F"
                     "b\0c",
                     5),
         "a\\x7Fb\\x00c"},
        {"a C1 control (CSI)",
         "a\xC2\x9B"
         "31m",
         "a\\u009B31m"},
        {"right-to-left override and isolate", "name\xE2\x80\xAEtxt.exe\xE2\x81\xA6", "name\\u202Etxt.exe\\u2066"},
        {"a zero-width space after a name, and joiners", "ostrel\xE2\x80\x8B\xE2\x80\x8C\xE2\x80\x8D",
         "ostrel\\u200B\\u200C\\u200D"},
        {"a soft hyphen, a word joiner and invisible operators",
         "a\xC2\xAD"
         "b\xE2\x81\xA0\xE2\x81\xA4",
         "a\\u00ADb\\u2060\\u2064"},
        {"line and paragraph separators", "one\xE2\x80\xA8two\xE2\x80\xA9", "one\\u2028two\\u2029"},
        {"a byte order mark and an Arabic number sign", "\xEF\xBB\xBFx\xD8\x80", "\\uFEFFx\\u0600"},
        {"a tag character and a musical format control, beyond U+FFFF", "\xF3\xA0\x80\x81\xF0\x9D\x85\xB3",
         "\\U000E0001\\U0001D173"},
        {"visible neighbours of the invisible ones stand", "\xE2\x80\x8A\xE2\x80\x90\xE2\x81\xB0\xF0\x9F\x98\x80",
         "\xE2\x80\x8A\xE2\x80\x90\xE2\x81\xB0\xF0\x9F\x98\x80"},
        {"a byte that is not UTF-8",
         "a\xFF"
         "b",
         "a\\xFFb"},
    };
    for (const Case& c : cases) EXPECT_EQ(ShownText(c.text), c.shown) << c.what;
}

}  // namespace
}  // namespace ostrel::os
