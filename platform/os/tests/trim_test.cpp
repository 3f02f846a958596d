#include <gtest/gtest.h>

#include "platform/os/trim.h"

namespace ostrel::os {
namespace {

TEST(Trim, SpacesByDefaultOrTheBlanksGiven) {
    EXPECT_EQ(Trim("  a b  "), "a b");
    EXPECT_EQ(Trim("\ta\r\n"), "\ta\r\n");  // a plain trim takes spaces only
    EXPECT_EQ(Trim("\t a \r\n", kBlanks), "a");
    EXPECT_EQ(Trim("   "), "");
    EXPECT_EQ(Trim(""), "");
}

}  // namespace
}  // namespace ostrel::os
