// The missing-value test and the reference clean-up of stock control.

#include "stock/legacy/library_variants.h"

#include <gtest/gtest.h>

namespace ostrel::stockgen {
namespace {

TEST(MtOr0, EachKindOfValue) {
    struct Case {
        Variant value;
        bool empty;
        const char* what;
    };
    const Case cases[] = {
        {Variant(), true, "Empty"},
        {Variant::Null(), true, "Null"},
        {Variant(""), true, "empty text"},
        {Variant("0"), true, "the text 0"},
        {Variant(0), true, "whole 0"},
        {Variant(static_cast<short>(0)), true, "16-bit 0"},
        {Variant(0.0), true, "fractional 0"},
        {Variant::FromCurrency(0), true, "currency 0"},
        {Variant(7), false, "whole 7"},
        {Variant(0.5), false, "fractional"},
        {Variant("00"), false, "the text 00"},
        {Variant("0.0"), false, "the text 0.0"},
        {Variant(" 0"), false, "a blank before 0"},
        {Variant("P123"), false, "a reference"},
        {Variant(false), false, "Boolean False"},
        {Variant(true), false, "Boolean True"},
        {Variant(DateValue()), false, "a date"},
        {Variant::FromError(13), true, "an error value"},
    };
    for (const Case& c : cases) EXPECT_EQ(mt_or_0(c.value), c.empty) << c.what;
}

TEST(StripLeadingTrailingChars, FirstRunOfPrintableCharacters) {
    struct Case {
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {"\x02P000123\r", "P000123"},  // a scanner's start-of-text and carriage return
        {" P000123 ", " P000123 "},    // blanks are printable
        {"AB\tCD", "AB"},              // a control character ends the run
        {"\x01\x02\r\n", ""},          // nothing printable
        {"", ""},
        {"~", "~"},
        {"AB\x7F"
         "CD",
         "AB"},  // DEL is not printable
        {"\xC3\xA9"
         "AB\xC3\xA9",
         "AB"},  // nor is a byte above 126
    };
    for (const Case& c : cases) EXPECT_EQ(StripLeadingTrailingCharsFromString(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace ostrel::stockgen
