/*
 * Fixes the two date layouts and the month names behind them: one pads the day to two digits and
 * the year to four, the other leaves the day unpadded.
 */
#include "foundation/values/date_text.h"

#include <gtest/gtest.h>

namespace ostrel {
namespace {

TEST(DateText, DayMonthYearPadsTheDayAndYearAndNamesTheMonth) {
    struct Case {
        DateValue date;
        const char* text;
    };
    const Case cases[] = {
        {DateValue::FromParts(2024, 3, 7), "07-Mar-2024"},
        {DateValue::FromParts(2026, 12, 31, 23, 59, 59), "31-Dec-2026"},  // the time of day is not shown
        {DateValue::FromParts(100, 1, 1), "01-Jan-0100"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatDayMonthYear(c.date), c.text) << c.text;
}

TEST(DateText, DayMonthNameYearDropsTheLeadingZeroOfTheDay) {
    EXPECT_EQ(FormatDayMonthNameYear(DateValue::FromParts(2007, 3, 5)), "5 Mar 2007");
    EXPECT_EQ(FormatDayMonthNameYear(DateValue::FromParts(2026, 12, 31, 18, 5, 0)), "31 Dec 2026");
}

// 0 and 13 lie just outside the months and must give an empty string, not a null pointer, which
// EXPECT_STREQ would tell apart.
TEST(DateText, MonthNamesOnlyForTwelveMonths) {
    EXPECT_STREQ(MonthAbbrev(1), "Jan");
    EXPECT_STREQ(MonthAbbrev(9), "Sep");
    EXPECT_STREQ(MonthAbbrev(0), "");
    EXPECT_STREQ(MonthAbbrev(13), "");
}

}  // namespace
}  // namespace ostrel
