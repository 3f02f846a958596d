/*
 * Pins down the edge cases of the small value, text, list, padding and date helpers. The tests are
 * largely tables: each row holds the input beside the expected result, and a loop runs the rows
 * and prints the input when one fails. Null, Empty and the empty text are kept apart throughout,
 * because the helpers answer differently for them. Several rows expect a harmless result, such as
 * an empty text or 0, where the input cannot be used, so callers need not catch anything there.
 */
#include "foundation/values/helpers.h"

#include <gtest/gtest.h>

#include <string>

namespace ostrel {
namespace {

const Variant kNull = Variant::Null();

// NullDefault puts its default in place of Null only: an empty text is a value and comes back as
// it is.
TEST(NullAndEmpty, nzAndNullDefault) {
    EXPECT_EQ(nz(kNull), kNull);  // no default: the value comes back
    EXPECT_EQ(nz(kNull, Variant(0)), Variant(0));
    EXPECT_EQ(nz(Variant(), Variant(0)), Variant());  // Empty is not Null
    EXPECT_EQ(nz(Variant("x"), Variant(0)), Variant("x"));
    EXPECT_EQ(NullDefault(kNull, Variant("d")), Variant("d"));
    EXPECT_EQ(NullDefault(Variant(""), Variant("d")), Variant(""));
}

// The kind column groups the Variant types: 1 for Empty and Null, 2 for whole numbers of any
// width, 3 for Single, Double, Currency and Decimal, 4 for text, 5 for Boolean, 6 for dates and 7
// for error values. The empty column is true for kinds 1 and 7 and for the text without
// characters; a blank, a zero and False all count as filled.
TEST(NullAndEmpty, mtAndIntType) {
    struct Case {
        Variant value;
        bool empty;
        int16_t kind;
    };
    const Case cases[] = {
        {Variant(), true, 1},
        {kNull, true, 1},
        {Variant(""), true, 4},
        {Variant(" "), false, 4},
        {Variant(0), false, 2},
        {Variant(static_cast<short>(0)), false, 2},
        {Variant(static_cast<unsigned char>(0)), false, 2},
        {Variant(0LL), false, 2},
        {Variant(0.0), false, 3},
        {Variant(0.0f), false, 3},
        {Variant::FromCurrency(0), false, 3},
        {Variant::FromDecimal(0), false, 3},
        {Variant(false), false, 5},
        {Variant(DateValue{}), false, 6},
        {Variant::FromError(1), true, 7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mt(c.value), c.empty) << c.value;
        EXPECT_EQ(IntType(c.value), c.kind) << c.value;
    }
}

// In each expected text only the quote that wraps it is doubled. O'Brien becomes 'O''Brien' in the
// single column but keeps its one apostrophe in the dbl column. The row of two apostrophes ends as
// six: each is doubled, which makes four, and the wrapping adds two.
TEST(Quoting, qAnddq) {
    struct Case {
        Variant value;
        const char* single;
        const char* dbl;
    };
    const Case cases[] = {
        {Variant("O'Brien"), "'O''Brien'", "\"O'Brien\""},
        {kNull, "''", "\"\""},
        {Variant(12), "'12'", "\"12\""},
        {Variant("say \"hi\""), "'say \"hi\"'", "\"say \"\"hi\"\"\""},
        {Variant("''"), "''''''", "\"''\""},
        {Variant(), "''", "\"\""},
        {Variant(true), "'True'", "\"True\""},
        {Variant(DateValue::FromParts(2018, 3, 5, 14, 3, 22)), "'2018-03-05 14:03:22'", "\"2018-03-05 14:03:22\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(q(c.value), c.single);
        EXPECT_EQ(dq(c.value), c.dbl);
    }
}

// The length is passed because a std::string built from the bare literal would end at the NUL and
// hold only "a". The expected result is wholly empty, without even the pair of quotes that Null
// gets in the table above.
TEST(Quoting, qRefusesANulByte) { EXPECT_EQ(q(Variant(std::string("a\0b'; DROP TABLE x; --", 21))), ""); }

// Quotes come off only as a matching outer pair, and a doubled quote inside becomes one. Text
// without a closing quote, such as 'abc, keeps its opening one.
TEST(Quoting, Un_q_dq) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"'O''Brien'", "O'Brien"},
        {"''", ""},
        {"\"\"", ""},
        {"\"a\"\"b\"", "a\"b"},
        {"abc", "abc"},
        {"'abc", "'abc"},
        {"'", "'"},  // fails inside, reports, comes back unchanged
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Un_q_dq(c.in), c.out) << c.in;
}

// After a match the search goes on behind the replaced text: in "aaa" the first two letters become
// "b" and the single "a" left over no longer matches, giving "ba". RemoveChars takes a replacement
// too and must agree with ReplaceChars on every row.
TEST(Replacing, ReplaceCharsIsExactAndNonOverlapping) {
    struct Case {
        const char* text;
        const char* find;
        const char* repl;
        const char* out;
    };
    const Case cases[] = {
        {"a-b-c", "-", "+", "a+b+c"},
        {"aaaa", "aa", "b", "bb"},
        {"aaa", "aa", "b", "ba"},
        {"Abc abc", "abc", "x", "Abc x"},  // case counts
        {"[ORIGINAL]!", "[ORIGINAL]", "A1", "A1!"},
        {"abc", "", "x", "abc"},  // empty search: unchanged
        {"", "a", "b", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReplaceChars(c.text, c.find, c.repl), c.out) << c.text;
        EXPECT_EQ(RemoveChars(c.text, c.find, c.repl), c.out) << c.text;
    }
    // The pairs run in order, each on the result of the one before: "a,b;c" becomes "a;b;c" and
    // then "a|b|c", so the first comma ends as a bar too.
    EXPECT_EQ(ReplaceStr("a,b;c", {{",", ";"}, {";", "|"}}), "a|b|c");
    EXPECT_EQ(ReplaceStr("abc", {}), "abc");
}

// Each row is read twice, without and with the last argument, which turns a missing field from
// Null into the empty text. An empty field between two delimiters is present, so it gives the
// empty text both ways. A Null list stays Null even with the flag on.
TEST(DelimitedLists, ReturnNthStr) {
    struct Case {
        Variant text;
        int16_t n;
        const char* delim;
        Variant missingNull;   // flag off
        Variant missingEmpty;  // flag on
    };
    const Case cases[] = {
        {Variant("a,b,c"), 2, ",", Variant("b"), Variant("b")},
        {Variant("a,b,c"), 1, ",", Variant("a"), Variant("a")},
        {Variant("a,b,c"), 3, ",", Variant("c"), Variant("c")},
        {Variant("a,b,c"), 4, ",", kNull, Variant("")},
        {Variant("a,,c"), 2, ",", Variant(""), Variant("")},
        {Variant("a,b,"), 3, ",", kNull, Variant("")},  // trailing empty field counts as missing
        {Variant(",b"), 1, ",", Variant(""), Variant("")},
        {Variant("abc"), 1, ",", Variant("abc"), Variant("abc")},
        {Variant("abc"), 2, ",", kNull, Variant("")},
        {kNull, 1, ",", kNull, kNull},
        {Variant("aXXbxxc"), 3, "xx", Variant("c"), Variant("c")},  // delimiter without regard to case
        {Variant("a::b"), 2, "::", Variant("b"), Variant("b")},
        {Variant(123), 1, ",", Variant("123"), Variant("123")},
        {Variant("a,b"), 0, ",", kNull, Variant("")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReturnNthStr(c.text, c.n, c.delim), c.missingNull) << c.text << " n=" << c.n;
        EXPECT_EQ(ReturnNthStr(c.text, c.n, c.delim, true), c.missingEmpty) << c.text << " n=" << c.n;
    }
}

// The count is the number of delimiters plus one, and 0 for Null, Empty or the empty text. "a,b,"
// therefore counts 3, although ReturnNthStr treats its third field as missing: a loop up to the
// count has to expect that.
TEST(DelimitedLists, DelimStrCount) {
    struct Case {
        Variant text;
        const char* delim;
        int16_t count;
    };
    const Case cases[] = {
        {Variant("a,b,"), ",", 3},     {Variant(""), ",", 0},  {kNull, ",", 0},
        {Variant("abc"), ",", 1},      {Variant(","), ",", 2}, {Variant("aXbxc"), "x", 3},
        {Variant("a::b::c"), "::", 3}, {Variant(), ",", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(DelimStrCount(c.text, c.delim), c.count) << c.text;
}

// A list of a batch's bins or a consignment's pallets runs past 32,767 items after a few
// seasons: each counts, and each can be taken out.
TEST(DelimitedLists, AListPastSixteenBitsCountsWhole) {
    std::string many;
    // Field n holds the text of n, so a wrong position shows in the result itself. The comma goes
    // before each item but the first, which keeps a trailing empty field out of the count.
    for (int i = 1; i <= 40000; ++i) many += (i > 1 ? "," : "") + std::to_string(i);
    EXPECT_EQ(DelimStrCount(Variant(many), ","), 40000);
    EXPECT_EQ(ReturnNthStr(Variant(many), 39999, ","), Variant("39999"));
    // The range ends one past the last field, and the result must stop at 40000 without a joiner
    // after it.
    EXPECT_EQ(GroupDelimStr(many, ",", 39998, 40001, "|"), "39998|39999|40000");
}

// Fields first to last are taken out, both included, and joined with another text. A last beyond
// the list is cut back, so 2 to 9 of "a,b,c" gives "b / c"; a first above the last gives nothing.
TEST(DelimitedLists, GroupDelimStr) {
    struct Case {
        const char* text;
        int16_t first, last;
        const char* joining;
        const char* out;
    };
    const Case cases[] = {
        {"a,b,c,d", 2, 3, "-", "b-c"}, {"a,b,c", 2, 9, " / ", "b / c"},
        {"a,,c", 1, 3, "+", "a++c"},   {"a,b,", 1, 3, "-", "a-b-"},  // the missing last field adds only the joiner
        {"", 1, 3, "-", ""},           {",b", 1, 2, "|", "|b"},      // an empty first field keeps its place
        {",,c", 1, 3, "|", "||c"},     {",b", 1, 1, "|", ""},
        {",b", 2, 2, "|", "b"},        {"a,b", 0, 2, "|", "a|b"},  // there is no field 0
        {"a,b", 3, 1, "|", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GroupDelimStr(c.text, ",", c.first, c.last, c.joining), c.out)
            << c.text << " " << c.first << ".." << c.last;
}

// The list is changed in place. The separator ", " is written only when something is already
// there, so the first item stands alone.
TEST(DelimitedLists, AddToDelimList) {
    std::string list;
    AddToDelimList(list, Variant("a"));
    EXPECT_EQ(list, "a");
    AddToDelimList(list, Variant(2));
    EXPECT_EQ(list, "a, 2");
    AddToDelimList(list, kNull);  // cannot become text: reported, list unchanged
    EXPECT_EQ(list, "a, 2");
}

// An odd number of pad characters puts the extra one on the right when centring: width 5 for "ab"
// leaves 3, one before and two after. Text that is too long loses its end under each alignment
// tested, and an unknown alignment pads like "L".
TEST(Padding, PadTrimStr) {
    struct Case {
        const char* text;
        int16_t width;
        const char* align;
        const char* pad;
        const char* out;
    };
    // The escaped bytes are an accented letter that takes two bytes in UTF-8, so that text is 5
    // bytes but 3 characters. At width 5 it still gets two pad characters, and at width 2 the cut
    // must not split a letter.
    const Case cases[] = {
        {"ab", 5, "C", "-", "-ab--"},
        {"ab", 5, "R", "-", "---ab"},
        {"ab", 5, "L", "-", "ab---"},
        {"ab", 5, "x", "-", "ab---"},
        {"ab", 5, "c", "-", "-ab--"},  // alignment without regard to case
        {"ab", 6, "C", "*", "**ab**"},
        {"abcdef", 4, "C", "-", "abcd"},
        {"abcd", 4, "R", "-", "abcd"},
        {"ab", 4, "R", "xyz", "xxab"},  // the first character pads
        {"", 3, "L", " ", "   "},
        {"ab", 0, "L", " ", ""},
        {"ab", -1, "L", " ", ""},                                   // reported
        {"ab", 5, "L", "", ""},                                     // no pad character: reported
        {"\xC3\xA9t\xC3\xA9", 5, "R", ".", "..\xC3\xA9t\xC3\xA9"},  // widths count characters
        {"\xC3\xA9t\xC3\xA9", 2, "R", ".", "\xC3\xA9t"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PadTrimStr(c.text, c.width, c.align, c.pad), c.out) << c.text << "/" << c.width;
}

// PadStr and ZeroPadNumber only widen; unlike PadTrimStr they never cut. The width of
// ZeroPadNumber counts digits and not the sign, so -7 at width 3 becomes "-007", four characters.
TEST(Padding, PadStrZeroPadNumberConcatStr) {
    EXPECT_EQ(PadStr("ab", 4), "ab  ");
    EXPECT_EQ(PadStr("abcdef", 4), "abcdef");
    EXPECT_EQ(ZeroPadNumber(7, 3), "007");
    EXPECT_EQ(ZeroPadNumber(1234, 3), "1234");
    EXPECT_EQ(ZeroPadNumber(7, 0), "7");
    EXPECT_EQ(ZeroPadNumber(-7, 3), "-007");
    EXPECT_EQ(ConcatStr(3, "ab"), "ababab");
    EXPECT_EQ(ConcatStr(0, "ab"), "");
    EXPECT_EQ(ConcatStr(-2, "ab"), "");
}

// SafeCInt answers 0 both for text that is no number and for one outside 16 bits, so a caller
// cannot tell these from a real 0. Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
TEST(NumbersAndDates, bool2bitAndSafeCInt) {
    EXPECT_EQ(bool2bit(true), 1);
    EXPECT_EQ(bool2bit(false), 0);
    struct Case {
        const char* text;
        int16_t value;
    };
    const Case cases[] = {{"40000", 0}, {"", 0},    {"12", 12}, {"2.5", 2},       {"3.5", 4},
                          {"-2.5", -2}, {"abc", 0}, {" 7 ", 7}, {"32767", 32767}, {"-32768", -32768}};
    for (const Case& c : cases) EXPECT_EQ(SafeCInt(c.text), c.value) << c.text;
}

// The lower bound is exclusive to the moment: midnight on 1 January 1900 is refused, ten o'clock
// that day is accepted. At the top, 31 December 2078 still passes and the next day does not. Text
// is accepted when it reads as a date within these bounds.
TEST(NumbersAndDates, IsValidDate) {
    struct Case {
        Variant value;
        bool valid;
    };
    const Case cases[] = {
        {Variant(DateValue::FromParts(1900, 1, 1)), false},
        {Variant(DateValue::FromParts(1900, 1, 1, 10)), true},
        {Variant(DateValue::FromParts(2078, 12, 31)), true},
        {Variant(DateValue::FromParts(2079, 1, 1)), false},
        {Variant("abc"), false},
        {Variant("05/03/2018"), true},
        {Variant("2018-03-05 10:00"), true},
        {Variant("1899-12-31"), false},
        {Variant(43000), false},  // a number is not a date
        {kNull, false},
        {Variant(), false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsValidDate(c.value), c.valid) << c.value;
}

// CharCount and LeftChars work in characters, so one character of the accented text is two bytes.
// FindNoCase gives a position from 0: "CA" is first met at 2, where the small c and the capital A
// touch.
TEST(Characters, CountAndLeftOverUtf8) {
    EXPECT_EQ(CharCount("abc"), 3u);
    EXPECT_EQ(CharCount("\xC3\xA9t\xC3\xA9"), 3u);
    EXPECT_EQ(LeftChars("\xC3\xA9t\xC3\xA9", 1), "\xC3\xA9");
    EXPECT_EQ(LeftChars("ab", 5), "ab");
    EXPECT_EQ(FindNoCase("abcABC", "CA"), 2u);
    EXPECT_EQ(FindNoCase("abc", "x"), std::string::npos);
}

}  // namespace
}  // namespace ostrel
