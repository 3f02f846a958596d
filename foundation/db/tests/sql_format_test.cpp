/*
 * Checks, through tables of values and expected texts, the SQL literals that ODBC_DateTime,
 * ODBC_Date and SqlFormat make of a Variant. A value they cannot use gives an empty string and a
 * report, not an exception, so the result alone does not tell why it is empty. Where the report
 * matters, a CapturedReports object is created before the call and its texts are read afterwards
 * through a static function.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "foundation/db/gendb.h"
#include "foundation/values/report.h"
#include "tests/support/captured_reports.h"

namespace ostrel {
namespace {

using testing::CapturedReports;

TEST(SqlLiterals, DateTimeLiteral) {
    struct Case {
        Variant value;
        const char* literal;
    };
    // Two spaces part date and time, and a date without a time still gets 00:00:00.
    const Case cases[] = {
        {Variant(DateValue::FromParts(2018, 3, 5, 14, 3, 22)), "'05 Mar, 2018  14:03:22'"},
        {Variant(DateValue::FromParts(2001, 12, 31)), "'31 Dec, 2001  00:00:00'"},
        {Variant(DateValue::FromParts(2018, 3, 5, 9, 5, 7)), "'05 Mar, 2018  09:05:07'"},
        {Variant("2018-03-05 14:03:22"), "'05 Mar, 2018  14:03:22'"},
        {Variant::Null(), ""},
        {Variant("not a date"), ""},  // reported
    };
    for (const Case& c : cases) EXPECT_EQ(ODBC_DateTime(c.value), c.literal) << c.value;
}

// The date alone, its time of day dropped; a value that is no date is reported as the
// routine's own failure.
TEST(SqlLiterals, DateLiteral) {
    struct Case {
        Variant value;
        const char* literal;
    };
    const Case cases[] = {
        {Variant(DateValue::FromParts(2024, 3, 7)), "'07 Mar, 2024'"},
        {Variant(DateValue::FromParts(2018, 12, 31, 23, 59, 59)), "'31 Dec, 2018'"},
        {Variant::Null(), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ODBC_Date(c.value), c.literal) << c.value;
    // The capture starts after the table has run, so the single report counted below belongs to
    // the bad text alone.
    CapturedReports reports;
    EXPECT_EQ(ODBC_Date(Variant("not a date")), "");
    ASSERT_EQ(CapturedReports::Texts().size(), 1u);
    // rfind with position 0 matches only at the start, which leaves the error's number and wording
    // open.
    EXPECT_EQ(CapturedReports::Texts()[0].rfind("ODBC_Date: Error ", 0), 0u) << CapturedReports::Texts()[0];
}

// A serial beyond the dates the system holds gives no literal and reports Overflow; it
// must never be converted with undefined behaviour.
TEST(SqlLiterals, DateTimeOfAnOutOfRangeSerialReportsOverflow) {
    // Converting a double outside an integer type's range is undefined in C++, so the range has to
    // be checked first. NaN needs its own case because every ordered comparison with it is false;
    // kLastDay + 1 tests the limit itself.
    const Variant cases[] = {
        Variant("2e93"),
        Variant("9.2233720368547e18"),
        Variant("-9.2233720368547e18"),
        Variant(1e93),
        Variant(std::numeric_limits<double>::infinity()),
        Variant(std::nan("")),
        Variant(DateValue::kLastDay + 1),
        Variant(DateValue{1e93}),
    };
    for (const Variant& v : cases) {
        // A new capture for each value lets the check demand exactly one report per call.
        CapturedReports reports;
        EXPECT_EQ(ODBC_DateTime(v), "") << v.StringRef();
        EXPECT_EQ(CapturedReports::Texts(), std::vector<std::string>{"ODBC_DateTime: Error 6 - Overflow"})
            << v.StringRef();
    }
    // Both limits are themselves valid, and the year keeps four digits: 0100.
    CapturedReports reports;
    EXPECT_EQ(ODBC_DateTime(Variant(DateValue::kLastDay)), "'31 Dec, 9999  00:00:00'");
    EXPECT_EQ(ODBC_DateTime(Variant(DateValue::kFirstDay)), "'01 Jan, 0100  00:00:00'");
    EXPECT_TRUE(CapturedReports::Texts().empty());
}

TEST(SqlLiterals, SqlFormatByKind) {
    struct Case {
        Variant value;
        bool quote;
        int16_t maxLength;
        const char* literal;
    };
    // Outer quotes come off first, then the text is cut, and only then are inner quotes doubled:
    // O'Brien with length 3 becomes O'B, then 'O''B'. A length of -1 cuts nothing, while 0 leaves
    // no text. Numbers stay bare even when quote is true, and Null becomes the word NULL, unlike
    // Empty.
    const Case cases[] = {
        {Variant(static_cast<unsigned char>(7)), true, -1, "7"},
        {Variant(static_cast<short>(-7)), true, -1, "-7"},
        {Variant(70000), true, -1, "70000"},
        {Variant(9000000000LL), true, -1, "9000000000"},
        {Variant(2.5f), true, -1, "2.5"},
        {Variant(0.1), true, -1, "0.1"},
        {Variant::FromCurrency(12.3456), true, -1, "12.3456"},
        {Variant::FromDecimal(12.5), true, -1, "12.5"},
        {Variant(DateValue::FromParts(2018, 3, 5, 14, 3, 22)), true, -1, "'05 Mar, 2018  14:03:22'"},
        {Variant(true), true, -1, "1"},
        {Variant(false), true, -1, "0"},
        {Variant::Null(), true, -1, "NULL"},
        {Variant("'abc'"), true, -1, "'abc'"},  // outer quotes off, then quoted again
        {Variant("\"abc\""), true, -1, "'abc'"},
        {Variant("'abc\""), true, -1, "'''abc\"'"},  // unlike ends stay
        {Variant("'abc'"), false, 2, "ab"},
        {Variant("O'Brien"), true, -1, "'O''Brien'"},
        {Variant("O'Brien"), true, 3, "'O''B'"},
        {Variant("abc"), false, 0, ""},
        {Variant(""), true, -1, "''"},
        {Variant(), true, -1, ""},  // reported: Invalid Number (Empty)
        {Variant::FromError(3), true, -1, ""},
        {Variant("'"), true, -1, ""},  // one quote is both ends: reported
    };
    for (const Case& c : cases) EXPECT_EQ(SqlFormat(c.value, c.quote, c.maxLength), c.literal) << c.value;
}

}  // namespace
}  // namespace ostrel
