/*
 * Checks the readers for figures typed by a person: whole numbers, decimals and six-digit dates.
 * Each gives the value, or nullopt for input outside its form or range, so 0 remains a real
 * answer.
 */
#include "foundation/values/typed_figure.h"

#include <gtest/gtest.h>

namespace ostrel {
namespace {

// Blanks around the digits are accepted, but a blank between them, a sign, a point or an exponent
// is not, even where the value would be whole, as in "2.0".
TEST(TypedFigure, WholeFiguresAreDigitsWithinTheirRange) {
    struct Case {
        const char* typed;
        std::optional<int64_t> read;
    };
    const Case cases[] = {
        {"0", 0},
        {"17", 17},
        {" 42 ", 42},  // blanks around it
        {"32767", 32767},
        {"32768", std::nullopt},  // past the range
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"abc", std::nullopt},
        {"1a", std::nullopt},
        {"-1", std::nullopt},
        {"+1", std::nullopt},
        {"2.5", std::nullopt},
        {"2.0", std::nullopt},
        {"1e2", std::nullopt},
        {"1 000", std::nullopt},
        {"99999999999999999999999", std::nullopt},  // past 64 bits
    };
    for (const Case& c : cases) EXPECT_EQ(ReadWholeFigure(c.typed, 0, 32767), c.read) << '"' << c.typed << '"';
    // 0 and 10 lie one step outside 1 to 9. Both limits belong to the range, as 0 and 32767 show
    // above.
    EXPECT_EQ(ReadWholeFigure("0", 1, 9), std::nullopt);
    EXPECT_EQ(ReadWholeFigure("10", 1, 9), std::nullopt);
}

// Digits may be missing on one side of the point but not on both: ".5" and "5." are read, "." is
// not. Forms a general number parser would take, such as "1e2", "inf" or "0x10", are refused.
TEST(TypedFigure, DecimalFiguresTakeOnePointAndNoSign) {
    struct Case {
        const char* typed;
        std::optional<double> read;
    };
    const Case cases[] = {
        {"3", 3.0},
        {"2.5", 2.5},
        {".5", 0.5},
        {"5.", 5.0},
        {" 12.25 ", 12.25},
        {"100", 100.0},
        {"100.5", std::nullopt},  // past the range
        {".", std::nullopt},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"-2", std::nullopt},
        {"+2", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1e2", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"0x10", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadDecimalFigure(c.typed, 0, 100), c.read) << '"' << c.typed << '"';
}

// The order is day, month, year. Two-digit years turn between 29 and 30: "311229" is in 2029 and
// "010130" in 1930.
TEST(TypedFigure, DatesAreSixDigitsNamingARealDay) {
    EXPECT_EQ(ReadDayMonthYearFigure("050307"), DateValue::FromParts(2007, 3, 5));
    EXPECT_EQ(ReadDayMonthYearFigure("311229"), DateValue::FromParts(2029, 12, 31));
    EXPECT_EQ(ReadDayMonthYearFigure("010130"), DateValue::FromParts(1930, 1, 1));
    EXPECT_EQ(ReadDayMonthYearFigure("290224"), DateValue::FromParts(2024, 2, 29));
    // These fail for different reasons: month 13, 29 February outside a leap year, 31 April, day 0
    // and day 32, the wrong length, or a character that is no digit.
    for (const char* typed :
         {"311326", "290223", "310426", "000126", "320126", "0503", "05a307", "0503070", "-50307", "05/03/07", ""})
        EXPECT_EQ(ReadDayMonthYearFigure(typed), std::nullopt) << typed;
}

}  // namespace
}  // namespace ostrel
