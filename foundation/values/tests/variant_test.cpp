/*
 * Pins down how a Variant holds, converts, prints and compares its value, and how DateValue and
 * ParseDateText treat day serials and date texts. Tables set each value beside its expected
 * result, and ErrorOf turns a raised AppError into its number so that failures fit in a table as
 * well. Numbers beyond their target raise Overflow instead of wrapping, and halves round to the
 * even neighbour. Equality with == also looks at the kind, while CompareVariants and VariantEquals
 * compare across number kinds, so the two can differ on the same pair.
 */
#include "foundation/values/variant.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "foundation/values/error.h"

namespace ostrel {
namespace {

// The C++ type of the argument picks the kind: short gives Integer, int gives Long and long long
// gives LongLong. Currency, Decimal and Error need their named makers, since a plain double or int
// would already become Double or Long.
TEST(Variant, KindsOfEachConstructor) {
    struct Case {
        Variant value;
        VarType type;
        const char* name;
    };
    const Case cases[] = {
        {Variant(), VarType::Empty, "Empty"},
        {Variant::Null(), VarType::Null, "Null"},
        {Variant(static_cast<unsigned char>(7)), VarType::Byte, "Byte"},
        {Variant(static_cast<short>(7)), VarType::Integer, "Integer"},
        {Variant(7), VarType::Long, "Long"},
        {Variant(7LL), VarType::LongLong, "LongLong"},
        {Variant(1.5f), VarType::Single, "Single"},
        {Variant(1.5), VarType::Double, "Double"},
        {Variant::FromCurrency(1.5), VarType::Currency, "Currency"},
        {Variant::FromDecimal(1.5), VarType::Decimal, "Decimal"},
        {Variant("abc"), VarType::String, "String"},
        {Variant(true), VarType::Boolean, "Boolean"},
        {Variant(DateValue::FromParts(2018, 3, 5)), VarType::Date, "Date"},
        {Variant::FromError(5), VarType::Error, "Error"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value.type(), c.type) << c.name;
        EXPECT_EQ(c.value.TypeName(), c.name);
    }
}

// True converts to -1, not 1, so code that tests a converted flag against 1 would miss it.
TEST(Variant, TrueIsMinusOneInMemory) {
    EXPECT_EQ(Variant(true).ToLong(), -1);
    EXPECT_EQ(Variant(false).ToLong(), 0);
    EXPECT_EQ(Variant(true).ToText(), "True");
    EXPECT_EQ(Variant(false).ToText(), "False");
}

// A Double prints with at most 15 significant digits, which is why a third ends after fifteen
// threes, and 0.1f prints as "0.1" without the noise of widening it. Minus zero loses its sign. A
// date at midnight shows the day alone, and serial 0.5, noon on day zero, shows the time alone.
TEST(Variant, TextForms) {
    struct Case {
        Variant value;
        const char* text;
    };
    const Case cases[] = {
        {Variant(), ""},
        {Variant(12), "12"},
        {Variant(-40000LL), "-40000"},
        {Variant(0.1), "0.1"},
        {Variant(2.5), "2.5"},
        {Variant(1.0 / 3.0), "0.333333333333333"},
        {Variant(1e20), "1E+20"},
        {Variant(0.1f), "0.1"},
        {Variant(-0.0), "0"},
        {Variant::FromCurrency(12.345), "12.345"},
        {Variant::FromCurrency(-3), "-3"},
        {Variant::FromDecimal(12.50), "12.5"},
        {Variant(DateValue::FromParts(2018, 3, 5, 14, 3, 22)), "2018-03-05 14:03:22"},
        {Variant(DateValue::FromParts(2018, 3, 5)), "2018-03-05"},
        {Variant(DateValue{0.5}), "12:00:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.value.ToText(), c.text) << c.value.TypeName();
}

TEST(Variant, NullCannotBecomeTextOrNumber) {
    // The plus turns each lambda into a plain function pointer; two lambdas have different types
    // and could not share one list.
    for (auto convert : {+[](const Variant& v) { (void)v.ToText(); }, +[](const Variant& v) { (void)v.ToDouble(); }}) {
        try {
            convert(Variant::Null());
            // Without this line a conversion that returned normally would let the test pass.
            FAIL() << "no error";
        } catch (const AppError& e) {
            EXPECT_EQ(e.number(), kErrInvalidUseOfNull);
        }
    }
}

// Text is read as a number first and then rounded, so "2.5" gives 2 and "3.5" gives 4. Empty
// converts to 0, but the empty text is no number and raises.
TEST(Variant, WholeNumberConversionsRoundHalfToEvenAndCheckRange) {
    EXPECT_EQ(Variant("2.5").ToInteger(), 2);
    EXPECT_EQ(Variant("3.5").ToInteger(), 4);
    EXPECT_EQ(Variant(-2.5).ToLong(), -2);
    EXPECT_EQ(Variant(" 12 ").ToInteger(), 12);
    EXPECT_EQ(Variant().ToInteger(), 0);
    EXPECT_THROW((void)Variant("40000").ToInteger(), AppError);
    EXPECT_THROW((void)Variant(3e9).ToLong(), AppError);
    EXPECT_THROW((void)Variant("abc").ToDouble(), AppError);
    EXPECT_THROW((void)Variant("").ToDouble(), AppError);
}

// The error number a conversion raises; 0 when it succeeds.
template <class Convert>
int32_t ErrorOf(Convert convert) {
    // Only an AppError is turned into a number. Anything else leaves this function and fails the
    // test that called it.
    try {
        convert();
        return 0;
    } catch (const AppError& e) {
        return e.number();
    }
}

// Values beyond a target's range raise Overflow; none may wrap or reach undefined behaviour.
TEST(Variant, OutOfRangeNumbersOverflow) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        Variant value;
        int32_t toLongLong, toLong, toInteger;
    };
    // The three figures are the error for LongLong, Long and Integer in turn, 0 meaning that the
    // conversion succeeds. Range is judged after rounding: 32767.5 goes to the even 32768, one too
    // many for an Integer, yet fits a Long.
    const Case cases[] = {
        {Variant("2e93"), kErrOverflow, kErrOverflow, kErrOverflow},
        {Variant("-2e93"), kErrOverflow, kErrOverflow, kErrOverflow},
        {Variant("9.2233720368547e18"), 0, kErrOverflow, kErrOverflow},
        {Variant(9223372036854775808.0), kErrOverflow, kErrOverflow, kErrOverflow},  // 2^63
        {Variant(-9223372036854775808.0), 0, kErrOverflow, kErrOverflow},            // -2^63 fits
        {Variant("1e400"), kErrOverflow, kErrOverflow, kErrOverflow},                // reads as infinity
        {Variant(inf), kErrOverflow, kErrOverflow, kErrOverflow},
        {Variant(-inf), kErrOverflow, kErrOverflow, kErrOverflow},
        {Variant(std::nan("")), kErrOverflow, kErrOverflow, kErrOverflow},
        {Variant(3e38f), kErrOverflow, kErrOverflow, kErrOverflow},
        {Variant::FromDecimal(1e20), kErrOverflow, kErrOverflow, kErrOverflow},
        {Variant(2147483647.5), 0, kErrOverflow, kErrOverflow},  // rounds to 2^31
        {Variant(32767.5), 0, 0, kErrOverflow},
        {Variant(-32768.5), 0, 0, 0},  // half to even: -32768
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ErrorOf([&] { (void)c.value.ToLongLong(); }), c.toLongLong) << c.value;
        EXPECT_EQ(ErrorOf([&] { (void)c.value.ToLong(); }), c.toLong) << c.value;
        EXPECT_EQ(ErrorOf([&] { (void)c.value.ToInteger(); }), c.toInteger) << c.value;
    }
    // Currency checks its range while the value is being built, so the error comes from
    // FromCurrency itself and not from a later conversion.
    EXPECT_EQ(ErrorOf([] { (void)Variant::FromCurrency(1e300); }), kErrOverflow);
    EXPECT_EQ(ErrorOf([] { (void)Variant::FromCurrency(std::nan("")); }), kErrOverflow);
}

// A serial outside 1 January 100 .. 31 December 9999 is no date: Overflow, whichever way it comes.
TEST(DateValue, SerialsOutsideTheDateRangeOverflow) {
    const double inf = std::numeric_limits<double>::infinity();
    const Variant cases[] = {
        Variant("2e93"),
        Variant("9.2233720368547e18"),
        Variant("-9.2233720368547e18"),
        Variant(9.2233720368547e18),
        Variant("1e400"),
        Variant(inf),
        Variant(std::nan("")),
        Variant(DateValue::kLastDay + 1),
        Variant(DateValue::kFirstDay - 1),
        Variant(3e38f),
        Variant(DateValue{1e93}),  // a date value built from a bad serial
        Variant(DateValue{-inf}),
    };
    // Each value takes two routes: through ToDate, and through a DateValue built directly from the
    // number. Building a DateValue from a raw serial checks nothing, as the 1e93 row shows by
    // constructing one, so ToParts has to catch a bad serial that gets that far.
    for (const Variant& v : cases) {
        EXPECT_EQ(ErrorOf([&] { (void)v.ToDate().ToParts(); }), kErrOverflow) << v.StringRef();
        EXPECT_EQ(ErrorOf([&] { (void)DateValue{v.ToDouble()}.ToParts(); }), kErrOverflow) << v.StringRef();
    }
    EXPECT_EQ(ErrorOf([] { (void)Variant(DateValue{1e93}).ToText(); }), kErrOverflow);
}

// The fraction of a serial is the time after midnight even when the serial is negative: kFirstDay
// - 0.5 keeps kFirstDay as its whole part and means noon of that day, not of the day before. At
// the other end, 0.9999999 of a day is about 86399.99 seconds; rounding it up would give midnight
// of a day that is out of range.
TEST(DateValue, TheFirstAndLastDaysAreDates) {
    struct Case {
        double serial;
        const char* text;
    };
    const Case cases[] = {
        {DateValue::kFirstDay, "0100-01-01 00:00:00"},
        {DateValue::kFirstDay - 0.5, "0100-01-01 12:00:00"},  // the day is the whole part
        {DateValue::kLastDay, "9999-12-31 00:00:00"},
        {DateValue::kLastDay + 0.9999999, "9999-12-31 23:59:59"},  // never rounds into year 10000
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DateValue::FromSerial(c.serial).ToTimestampText(), c.text) << c.serial;
        EXPECT_EQ(Variant(c.serial).ToDate().ToTimestampText(), c.text) << c.serial;
    }
}

// Here 1 and 1.0 differ because their kinds do. Use VariantEquals where only the value should
// count.
TEST(Variant, IdentityTellsNullFromEmptyAndKindsApart) {
    EXPECT_EQ(Variant::Null(), Variant::Null());
    EXPECT_NE(Variant::Null(), Variant());
    EXPECT_NE(Variant(""), Variant());
    EXPECT_NE(Variant(1), Variant(1.0));
    EXPECT_EQ(Variant("a"), Variant(std::string("a")));
}

// Serial 0 is 30 December 1899, so 1 January 1900 is 2. The last second of a day is used for the
// round trip because its fraction has no exact double: cutting it off instead of rounding could
// show 58 seconds.
TEST(DateValue, PartsRoundTripAndSerials) {
    EXPECT_EQ(DateValue::FromParts(1899, 12, 30).serial, 0.0);
    EXPECT_EQ(DateValue::FromParts(1900, 1, 1).serial, 2.0);
    const DateValue d = DateValue::FromParts(2078, 12, 31, 23, 59, 59);
    const DateValue::Parts p = d.ToParts();
    EXPECT_EQ(p.year, 2078);
    EXPECT_EQ(p.month, 12);
    EXPECT_EQ(p.day, 31);
    EXPECT_EQ(p.hour, 23);
    EXPECT_EQ(p.minute, 59);
    EXPECT_EQ(p.second, 59);
    EXPECT_EQ(d.ToTimestampText(), "2078-12-31 23:59:59");
    EXPECT_THROW(DateValue::FromParts(2018, 2, 29), AppError);
}

// Dates written in figures with slashes put the day first, so "05/03/2018" is 5 March, and a year
// of 18 means 2018. Fractions of a second and a zone offset are read over and dropped: "+10" does
// not move the hour. A time alone falls on day zero, and a bare number is no date.
TEST(ParseDateText, FormsTheSystemReads) {
    struct Case {
        const char* text;
        const char* expected;  // timestamp text, or nullptr when not a date
    };
    const Case cases[] = {
        {"2018-03-05", "2018-03-05 00:00:00"},
        {"2018-03-05 14:03:22", "2018-03-05 14:03:22"},
        {"2018-03-05 14:03:22.123456", "2018-03-05 14:03:22"},
        {"2018-03-05 14:03:22+10", "2018-03-05 14:03:22"},
        {"05/03/2018", "2018-03-05 00:00:00"},
        {"5/3/18 2:03 pm", "2018-03-05 14:03:00"},
        {"05 Mar, 2018  14:03:22", "2018-03-05 14:03:22"},
        {"5 march 2018", "2018-03-05 00:00:00"},
        {"05-Mar-18", "2018-03-05 00:00:00"},
        {"14:03:22", "1899-12-30 14:03:22"},
        {"abc", nullptr},
        {"", nullptr},
        {"31/02/2018", nullptr},
        {"2018-03-05 25:00", nullptr},
        {"12", nullptr},
    };
    for (const Case& c : cases) {
        // A new DateValue for each row, so a result left from the row before cannot make this one
        // pass.
        DateValue d;
        const bool ok = ParseDateText(c.text, d);
        if (c.expected) {
            // ASSERT, because the text of d means something only after a successful parse.
            ASSERT_TRUE(ok) << c.text;
            EXPECT_EQ(d.ToTimestampText(), c.expected) << c.text;
        } else {
            EXPECT_FALSE(ok) << c.text;
        }
    }
}

// The ordering of the in-memory table: Null first, numbers below texts, Empty as 0 or "".
TEST(CompareVariants, OrderingRules) {
    const Variant date = Variant(DateValue::FromParts(2018, 3, 5));
    struct Case {
        Variant a, b;
        int expected;
    };
    // Empty takes the kind of the other side: against a number it counts as 0, so it is above -1,
    // and against text it counts as "". Two texts compare letter by letter even when they hold
    // digits, which puts "10" below "9". Case makes no difference in this default mode.
    const Case cases[] = {
        {Variant::Null(), Variant::Null(), 0}, {Variant::Null(), Variant(), -1},
        {Variant::Null(), Variant(-5), -1},    {Variant("a"), Variant::Null(), 1},
        {Variant(2), Variant(10), -1},         {Variant(2.5), Variant(static_cast<short>(2)), 1},
        {Variant(true), Variant(0), -1},  // -1 < 0
        {date, Variant(date.ToDouble()), 0},   {Variant("abc"), Variant("ABC"), 0},
        {Variant("abc"), Variant("abd"), -1},  {Variant("10"), Variant("9"), -1},  // texts compare as texts
        {Variant(99999), Variant(""), -1},                                         // any number is below any text
        {Variant(99999), Variant("1"), -1},    {Variant(), Variant(0), 0},
        {Variant(), Variant(-1), 1},           {Variant(), Variant(""), 0},
        {Variant(), Variant("a"), -1},         {Variant(), Variant(), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CompareVariants(c.a, c.b), c.expected) << c.a << " vs " << c.b;
        // Swapping the sides must turn the sign round, or a sort using this comparison could give
        // an order that depends on where the rows started.
        EXPECT_EQ(CompareVariants(c.b, c.a), -c.expected) << c.b << " vs " << c.a;
    }
}

// By character code "B" is 66 and "a" is 97, so the capital comes first. The default mode ignores
// case and puts "B" after "a", the opposite answer for the same pair.
TEST(CompareVariants, ExactModeComparesByCharacterCode) {
    EXPECT_EQ(CompareVariants(Variant("B"), Variant("a"), TextCompare::Exact), -1);
    EXPECT_EQ(CompareVariants(Variant("B"), Variant("a")), 1);
    EXPECT_FALSE(VariantEquals(Variant("abc"), Variant("ABC"), TextCompare::Exact));
}

// Null is an ordinary lowest value here, not an unknown: it equals itself, and 1 is greater than
// it. Empty is still a different value from Null, while 3 and 3.0 are equal across their kinds.
TEST(CompareVariants, GreaterAndEqualFollowNullRules) {
    EXPECT_FALSE(VariantGreater(Variant::Null(), Variant::Null()));
    EXPECT_FALSE(VariantGreater(Variant::Null(), Variant(1)));
    EXPECT_TRUE(VariantGreater(Variant(1), Variant::Null()));
    EXPECT_TRUE(VariantEquals(Variant::Null(), Variant::Null()));
    EXPECT_FALSE(VariantEquals(Variant::Null(), Variant()));
    EXPECT_TRUE(VariantEquals(Variant(3), Variant(3.0)));
}

// An error value has no place in the order, so comparing one raises; code that sorts values which
// may hold errors has to expect the AppError.
TEST(CompareVariants, ErrorValuesCannotBeOrdered) {
    EXPECT_THROW(CompareVariants(Variant::FromError(1), Variant(1)), AppError);
}

}  // namespace
}  // namespace ostrel
