// The in-memory table: sorting, the text dump and the joins.

#include <gtest/gtest.h>

#include "foundation/tables/cl_list.h"
#include "foundation/tables/tests/cl_list_test_fixture.h"

namespace ostrel::testing {
namespace {

using Rows = std::vector<std::vector<Variant>>;
using ClListOutput = ListTest;

// Checks what the in-memory table does without a query: putting its records in order, printing
// them as aligned columns and joining cells into one text. Tests build a small list with MakeList,
// call one operation and compare the whole result, either the records in their new order or the
// exact text. Each test also compares the collected reports, because a bad field or a failed
// comparison shows up there while the call itself returns normally.
std::vector<Variant> Field0(const clList& list) {
    std::vector<Variant> out;
    for (const auto& record : Records(list)) out.push_back(record[0]);
    return out;
}

TEST_F(ClListOutput, SortingOnOneFieldOrdersNullNumbersThenTexts) {
    struct Case {
        std::vector<Variant> values;
        std::vector<Variant> sorted;
    };
    const std::vector<Case> cases = {
        {{Int(3), kNull, Txt("b"), Int(2), Txt("A")}, {kNull, Int(2), Int(3), Txt("A"), Txt("b")}},
        // numbers of every kind, Booleans (-1) and dates compare as numbers
        {{Variant(2.5), Variant(true), Int(0), Variant(1LL)}, {Variant(true), Int(0), Variant(1LL), Variant(2.5)}},
        {{Variant(DateValue::FromParts(2020, 1, 2)), Variant(DateValue::FromParts(2019, 5, 5))},
         {Variant(DateValue::FromParts(2019, 5, 5)), Variant(DateValue::FromParts(2020, 1, 2))}},
        // a number is below every text, even one that reads as a smaller number
        {{Txt("1"), Int(5)}, {Int(5), Txt("1")}},
        // Empty is 0 against numbers and "" against texts
        {{Int(1), kEmpty, Int(-1)}, {Int(-1), kEmpty, Int(1)}},
        {{Txt("a"), kEmpty}, {kEmpty, Txt("a")}},
        {{Int(4)}, {Int(4)}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        clList list = MakeList({"V"}, {});
        // Records are added one at a time, so the case without values sorts a table that has a
        // field but no records.
        for (const Variant& v : c.values) list.AddVals({v});
        list.SortListOnFields(0);
        EXPECT_EQ(Field0(list), c.sorted);
    }
    // Comparing Null, numbers, dates and texts with each other must not count as a type mismatch.
    EXPECT_TRUE(Reports().empty());
}

TEST_F(ClListOutput, SortingIsStableOnOneAndTwoKeys) {
    // The two records with key 1 stand as y, x. A second key must turn them round, while a sort on
    // the first key alone must leave them.
    const Rows records = {{Int(1), Txt("y")}, {Int(1), Txt("x")}, {Int(0), Txt("z")}};
    clList two = MakeList({"K", "S"}, records);
    two.SortListOnFields(0, 1);
    EXPECT_EQ(Records(two), (Rows{{Int(0), Txt("z")}, {Int(1), Txt("x")}, {Int(1), Txt("y")}}));

    clList one = MakeList({"K", "S"}, records);
    one.SortListOnFields(0);
    EXPECT_EQ(Records(one), (Rows{{Int(0), Txt("z")}, {Int(1), Txt("y")}, {Int(1), Txt("x")}}));

    // Texts that differ only in case are equal: their order stays.
    clList cased = MakeList({"K", "N"}, {{Txt("b"), Int(1)}, {Txt("B"), Int(2)}, {Txt("a"), Int(3)}});
    cased.SortListOnFields(0);
    EXPECT_EQ(Records(cased), (Rows{{Txt("a"), Int(3)}, {Txt("b"), Int(1)}, {Txt("B"), Int(2)}}));
    EXPECT_TRUE(Reports().empty());
}

TEST_F(ClListOutput, SortingOnAFieldOutsideTheTableIsReported) {
    clList list = MakeList({"K"}, {{Int(2)}, {Int(1)}});
    list.SortListOnFields(3);
    // The records keep their order, 2 before 1, because the sort fails when it reads the missing
    // field.
    EXPECT_EQ(Field0(list), (std::vector<Variant>{Int(2), Int(1)}));
    // Two equal keys are needed here: with 2 and 1 the first key would decide and field 5 would
    // not be read.
    clList equal = MakeList({"K"}, {{Int(2)}, {Int(2)}});
    equal.SortListOnFields(0, 5);  // the second key is read only for equal first keys
    EXPECT_EQ(Reports(), (std::vector<std::string>{"[clList:SortListOnFields] 9 - Subscript out of range",
                                                   "[clList:SortListOnFields] 9 - Subscript out of range"}));
}

TEST_F(ClListOutput, ComparisonsThatFailCountAsNeitherGreaterNorEqual) {
    // An error value can't be compared with a number. The failed comparison counts as not greater,
    // so the two records are not exchanged and the mismatch is reported.
    clList list = MakeList({"K"}, {{Variant::FromError(5)}, {Int(1)}});
    list.SortListOnFields(0);
    EXPECT_EQ(Field0(list), (std::vector<Variant>{Variant::FromError(5), Int(1)}));
    EXPECT_EQ(Reports(), std::vector<std::string>{"[clList:compareValue] 13 - Type mismatch"});
}

TEST_F(ClListOutput, PrintValsLaysTheTableOutInColumns) {
    clList list = MakeList({"ID", "Name"}, {{Int(1), Txt("A")}, {Int(22), kNull}});
    // The first heading line holds the field names and the second the display names, which are the
    // same here. Each column is as wide as its longest entry: 2 for ID and 22, 4 for Name and
    // NULL.
    EXPECT_EQ(list.PrintVals(), Txt("Printing 2 Rows: (2 Columns)\r\n"
                                    "      /0:ID /1:Name \r\n"
                                    "      /0:ID /1:Name \r\n"
                                    "\r\n"
                                    "i:0   /0:1  /1:A    \r\n"
                                    "i:1   /0:22 /1:NULL \r\n"));
    // With true, each value is followed by its type in brackets, padded here to nine characters in
    // both columns so that the lines still end together.
    EXPECT_EQ(list.PrintVals(true), Txt("Printing 2 Rows: (2 Columns)\r\n"
                                        "      /0:ID /1:Name \r\n"
                                        "      /0:ID /1:Name \r\n"
                                        "\r\n"
                                        "i:0   /0:1  [Integer] /1:A    [String]  \r\n"
                                        "i:1   /0:22 [Integer] /1:NULL [Null]    \r\n"));
}

TEST_F(ClListOutput, PrintValsShowsEmptyValuesAndNeverCutsAValue) {
    clList list = MakeList({"X"}, {{kEmpty}, {Txt("longer than the name")}});
    // An Empty display name prints as blanks in the second heading line, whereas an Empty cell
    // prints as EMPTY.
    list.SetDisplayName(0, kEmpty);
    EXPECT_EQ(list.PrintVals(), Txt("Printing 2 Rows: (1 Columns)\r\n"
                                    "      /0:X                    \r\n"
                                    "      /0:                     \r\n"
                                    "\r\n"
                                    "i:0   /0:EMPTY                \r\n"
                                    "i:1   /0:longer than the name \r\n"));
    // With no columns, the two heading lines shrink to the margin of six blanks that stands above
    // the record numbers.
    clList none;
    EXPECT_EQ(none.PrintVals(), Txt("Printing 0 Rows: (0 Columns)\r\n      \r\n      \r\n\r\n"));
}

TEST_F(ClListOutput, JoiningAFieldARecordOrTheWholeTable) {
    // Field 0 begins with Empty and Null and ends with Empty, to test separators at both ends.
    // Field 2 holds a comma, a semicolon and an empty text, to test quoting.
    clList list = MakeList({"A", "B", "C"}, {{kEmpty, Int(1), Txt("x,y")},
                                             {kNull, Txt("it's"), Txt("2;3")},
                                             {Int(5), Variant(true), Txt("")},
                                             {kEmpty, Variant(2.5), Txt("z")}});
    struct Case {
        std::string got;
        std::string expected;
    };
    // A separator is added only once the result has text. Field 0 is Empty, Null, 5, Empty: the
    // first two add nothing, 5 starts the text and the last gives "5,". An item with a comma or a
    // semicolon is quoted whichever separator is in use, so 2;3 is quoted in a comma list too. In
    // the whole table, the empty text after True and the Empty cell that opens the next record
    // give the three semicolons before 2.5.
    const std::vector<Case> cases = {
        {list.FieldValsAsList(0), "5,"},  // leading empty items add nothing; a trailing one adds its separator
        {list.FieldValsAsList(1, false, false, " | "), "1 | it's | True | 2.5"},
        {list.FieldValsAsList(2), "'x,y','2;3',,z"},
        {list.FieldValsAsList(2, false), "x,y,2;3,,z"},
        {list.FieldValsAsList(2, false, true), "'x,y','2;3',,z"},
        {list.RecordValsAsList(1), "it's,'2;3'"},  // an apostrophe alone does not quote
        {list.RecordValsAsList(2, true, false, ";"), "5;True;"},
        {list.AllValsAsList(), "1;'x,y';;it's;'2;3';5;True;;;2.5;z"},
        {list.AllValsAsList(false), "1;x,y;;it's;2;3;5;True;;;2.5;z"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
    // The joined text has no mark between records: b and c are parted by the same semicolon as a
    // and b.
    EXPECT_EQ(MakeList({"A", "B"}, {{Txt("a"), Txt("b")}, {Txt("c"), Txt("d")}}).AllValsAsList(), "a;b;c;d");
    EXPECT_TRUE(Reports().empty());
}

TEST_F(ClListOutput, JoiningOutsideTheTable) {
    clList list = MakeList({"A"}, {{Int(1)}});
    EXPECT_EQ(list.FieldValsAsList(1), "");
    EXPECT_EQ(list.RecordValsAsList(1), "");
    EXPECT_EQ(list.RecordValsAsList(-1), "");
    EXPECT_EQ(MakeList({"A"}, {}).FieldValsAsList(4), "");  // no records: the empty text at once
    // Four calls outside the table but three reports, since the table without records returns
    // before it looks at field 4.
    EXPECT_EQ(Reports(), (std::vector<std::string>{"[clList:FieldValsAsList] 9 - Subscript out of range",
                                                   "[clList:RecordValsAsList] 9 - Subscript out of range",
                                                   "[clList:RecordValsAsList] 9 - Subscript out of range"}));
}

}  // namespace
}  // namespace ostrel::testing
