#include "platform/os/shown_text.h"

#include <gtest/gtest.h>

namespace ostrel::os {
namespace {

TEST(ShownText, WritesOutWhatATerminalWouldActOn) {
    struct Case {
        const char* what;
        std::string text;
        std::string shown;
    };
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
        {"a byte that is not UTF-8",
         "a\xFF"
         "b",
         "a\\xFFb"},
    };
    for (const Case& c : cases) EXPECT_EQ(ShownText(c.text), c.shown) << c.what;
}

}  // namespace
}  // namespace ostrel::os
