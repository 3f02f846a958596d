// The in-memory table: filling, names, values, index checks, walking and searching.

#include "foundation/tables/cl_list.h"

#include <gtest/gtest.h>

#include "foundation/tables/tests/cl_list_test_fixture.h"
#include "foundation/values/error.h"

namespace ostrel::testing {
namespace {

using Rows = std::vector<std::vector<Variant>>;

// Number and text of the error that reports carry after a "[clList:Method] " tag. Reports are
// compared as whole strings, so each test puts the tag in front of this constant and the result
// must match to the character.
const std::string kSubscript = "9 - Subscript out of range";

// The field comes first here, the reverse of the (row, field) order that ReadVal takes: ReadVal(0,
// 3) is expected to report Indexing(3, 0).
std::string Indexing(int field, int row) {
    return "Incorrect Indexing in function clList.ReadVal FieldNo:" + std::to_string(field) +
           " - IndexNo:" + std::to_string(row);
}

using ClList = ListTest;

// With neither fields nor records, index 0 is already outside the table for each read below. The
// two name reads differ in form: ReadFieldName gives a Null Variant, ReadDisplayName gives empty
// text.
TEST_F(ClList, AFreshTableIsEmptyAndAnswersEveryReadNeutrally) {
    clList list;
    EXPECT_EQ(list.GetTotalCount(), 0);
    EXPECT_EQ(list.FieldCount(), 0);
    EXPECT_FALSE(list.Iterate());
    EXPECT_EQ(list.ReadVal(0, 0), kNull);
    EXPECT_EQ(list.ReadValByFieldName(0, "anything"), kNull);
    EXPECT_EQ(list.ReadFieldName(0), kNull);
    EXPECT_EQ(list.ReadDisplayName(0), "");
    // Four reads missed but one report is expected: ReadVal by number reports a bad index, while
    // the reads by name and the two header reads stay silent.
    EXPECT_EQ(Reports(), std::vector<std::string>{Indexing(0, 0)});
}

TEST_F(ClList, AddValsAppendsRecordsAndRefusesMoreValuesThanFields) {
    clList list = MakeList({"A", "B"}, {});
    EXPECT_EQ(list.AddVals({Txt("a"), Int(1)}), 0);
    EXPECT_EQ(list.AddVals({Txt("b")}), 1);  // the missing cell stays Empty
    // A refusal returns 0, which is also the row number of the first record. The return value
    // alone therefore can't tell the two apart; the unchanged count of 2 and the report do.
    EXPECT_EQ(list.AddVals({Txt("x"), Txt("y"), Txt("z")}), 0);
    EXPECT_EQ(list.GetTotalCount(), 2);
    EXPECT_EQ(Records(list), (Rows{{Txt("a"), Int(1)}, {Txt("b"), kEmpty}}));
    EXPECT_EQ(Reports(), std::vector<std::string>{"[clList:AddVals] " + kSubscript});
}

// A list of a season's pallets or a bay's items runs past what 16 bits number: every record is
// added, read, numbered, walked, removed and copied by its own row number.
TEST_F(ClList, ATableHoldsRecordsPastSixteenBits) {
    // The loop below gives one value per record, so Seq stays Empty until setColValBySeq(1) fills
    // it.
    clList list = MakeList({"A", "Seq"}, {});
    // AddVals returns the new record's row number. The values are built with Variant(i) because
    // the Int helper takes a short, which ends at 32767.
    for (int i = 0; i < 40000; ++i) EXPECT_EQ(list.AddVals({Variant(i)}), i);
    EXPECT_EQ(list.GetTotalCount(), 40000);
    EXPECT_EQ(list.ReadVal(39999, 0), Variant(39999));
    list.setColValBySeq(1);
    // Numbering starts at one, so row 32767 holds 32768, the first value that a signed 16-bit
    // number can't hold.
    EXPECT_EQ(list.ReadVal(32767, 1).ToLong(), 32768);
    int walked = 0;
    while (list.Iterate()) ++walked;
    EXPECT_EQ(walked, 40000);
    // Each record's value equals its original row number, which makes the shift visible: once
    // 32768 is removed, row 32768 holds 32769 and the last value, 39999, sits at row 39998.
    list.RemoveVals(32768);
    EXPECT_EQ(list.GetTotalCount(), 39999);
    EXPECT_EQ(list.ReadVal(32768, 0), Variant(32769));
    clList copy;
    // An empty column list asks for all columns, so the copy keeps column 0 at position 0.
    copy.CopyListCols(list, {});
    EXPECT_EQ(copy.GetTotalCount(), 39999);
    EXPECT_EQ(copy.ReadVal(39998, 0), Variant(39999));
    EXPECT_TRUE(Reports().empty());
}

// Reads and writes at every kind of index of a 3-field table with 2 records.
TEST_F(ClList, EveryIndexIsCheckedAndNothingOutsideTheTableIsTouched) {
    struct Case {
        int16_t row, field;
        Variant read;        // what ReadVal gives
        std::string report;  // what ReadVal reports ("" nothing)
        // Expected from SetVal. It stays empty for a row outside the table or a field past the
        // last one, because such writes are dropped without a report; a negative field fails with
        // an error instead.
        std::string setReport;
    };
    const std::vector<Case> cases = {
        {1, 2, Txt("f"), "", ""},
        {0, 3, kNull, Indexing(3, 0), ""},
        {2, 0, kNull, Indexing(0, 2), ""},
        {-1, 0, kNull, Indexing(0, -1), ""},  // a negative row never reaches the header rows
        {-2, 1, kNull, Indexing(1, -2), ""},
        {0, -1, kEmpty, "[clList:ReadVal] " + kSubscript, "[clList:SetVal] " + kSubscript},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.field));
        // Reports are read back from this log and add up during a test. Emptying it for each case
        // lets the expected list hold that case alone.
        Exec("DELETE FROM tblCodeErrorLog");
        // The case that lies inside the table overwrites a cell, so each case gets a table of its
        // own.
        clList list = MakeList({"A", "B", "C"}, {{Txt("a"), Txt("b"), Txt("c")}, {Txt("d"), Txt("e"), Txt("f")}});
        // The snapshot includes both header rows, so a write that lands in a name shows up as well
        // as one in a wrong record.
        const VariantArray2D before = list.getArrayWithDisplayName();
        EXPECT_EQ(list.ReadVal(c.row, c.field), c.read);
        // The third argument silences the message about a bad index but leaves the value as it is.
        EXPECT_EQ(list.ReadVal(c.row, c.field, true), c.read);  // suppressed: the same value
        list.SetVal(c.row, c.field, Txt("new"));
        // An empty read report marks an index pair inside the table, the one kind for which SetVal
        // may change anything.
        const bool inside = c.report.empty();
        const VariantArray2D after = list.getArrayWithDisplayName();
        for (int f = 0; f < 3; ++f) {
            for (int g = 0; g < 4; ++g) {
                // Two header rows come before the records in this array, so record 1 is at g = 3.
                // The inside flag is needed because row -1 would give g = 1, the display names,
                // and the check would then expect a write there.
                const bool target = inside && f == c.field && g == c.row + 2;
                EXPECT_EQ(after.at(f, g), target ? Txt("new") : before.at(f, g)) << f << "," << g;
            }
        }
        std::vector<std::string> expected;
        if (!c.report.empty()) expected.push_back(c.report);
        // Suppression covers the index message, not the error raised for a negative field. Field
        // -1 therefore expects three reports, two from ReadVal and one from SetVal, while field 3
        // expects one.
        if (c.field < 0) expected.push_back(c.report);  // the suppressed read still fails inside
        if (!c.setReport.empty()) expected.push_back(c.setReport);
        EXPECT_EQ(Reports(), expected);
    }
}

TEST_F(ClList, FieldAndDisplayNames) {
    clList list = MakeList({"ItemXID", "Name", "Qty"}, {{Int(1), Txt("a"), Int(2)}});
    EXPECT_EQ(list.ReadFieldName(1), Txt("Name"));
    // The second argument wraps the name in square brackets.
    EXPECT_EQ(list.ReadFieldName(1, true), Txt("[Name]"));
    EXPECT_EQ(list.ReadFieldName(5), kNull);
    EXPECT_EQ(list.ReadDisplayName(5), "");
    // A Null field name reads back as empty text with no report. A Null display name, set further
    // down, makes the read itself fail with error 94 and return empty text.
    list.SetFieldName(2, kNull);
    EXPECT_EQ(list.ReadFieldName(2), Txt(""));
    list.SetDisplayName(1, Txt("Shown"));
    EXPECT_EQ(list.ReadDisplayName(1), "Shown");
    // A field past the last one is ignored without a report, so the single report at the end
    // belongs to the Null display name.
    list.SetDisplayName(5, Txt("ignored"));
    list.SetDisplayName(0, kNull);
    EXPECT_EQ(list.ReadDisplayName(0), "");
    EXPECT_EQ(Reports(), std::vector<std::string>{"[clList:ReadDisplayName] 94 - Invalid use of Null"});
}

TEST_F(ClList, NamesAreFoundWithoutRegardToCaseAndTheFirstColumnWins) {
    // The last two names differ only in case. Lookups by either spelling must settle on field 1,
    // which holds 1, and leave field 2, which holds 2.
    clList list = MakeList({"ItemXID", "Qty", "qty"}, {{Int(7), Int(1), Int(2)}});
    const std::vector<std::pair<std::string, int>> cases = {{"itemxid", 0}, {"ITEMXID", 0}, {"Qty", 1},
                                                            {"QTY", 1},     {"Other", -1},  {"", -1}};
    // An unknown or empty name gives -1, so callers have to test for it before using the result as
    // a field number.
    for (const auto& [name, field] : cases) EXPECT_EQ(list.FieldRefFromFieldName(name), field) << name;

    EXPECT_EQ(list.ReadValByFieldName(0, "QTY"), Int(1));
    EXPECT_EQ(list.ReadValByFieldName(1, "QTY"), kNull);    // bad row
    EXPECT_EQ(list.ReadValByFieldName(0, "Other"), kNull);  // unknown name
    // The row may be left out, which here reads the one record; row 3 is past the end and gives
    // Null.
    EXPECT_EQ(list.Column("itemXID"), Int(7));
    EXPECT_EQ(list.Column("itemXID", 3), kNull);
    // This write lands in field 1 by the first-column rule. The two after it, with an unknown name
    // and a bad row, are dropped silently, so just one cell differs below.
    list.SetValByFieldName(0, "qTy", Int(9));
    list.SetValByFieldName(0, "Other", Int(9));
    list.SetValByFieldName(4, "Qty", Int(9));
    EXPECT_EQ(Records(list), (Rows{{Int(7), Int(9), Int(2)}}));
    EXPECT_TRUE(Reports().empty());
}

TEST_F(ClList, SetupAndSetFieldCount) {
    clList list = MakeList({"A", "B"}, {{Int(1), Int(2)}});
    list.IterateCount = 4;
    // Setup drops the old records and names along with the width. A walk in progress is not
    // restarted by it; IterateReset is the call that does so.
    list.Setup(3);
    EXPECT_EQ(list.FieldCount(), 3);
    EXPECT_EQ(list.GetTotalCount(), 0);
    EXPECT_EQ(list.ReadFieldName(2), Txt(""));
    EXPECT_EQ(list.IterateCount, 4);  // the cursor is left alone
    // On a table that already has fields the call is refused: it returns 0 and the width stays 3.
    // On the fresh table below it returns the new width, and records can be added straight away.
    EXPECT_EQ(list.setFieldCount(5), 0);
    EXPECT_EQ(list.FieldCount(), 3);

    clList fresh;
    EXPECT_EQ(fresh.setFieldCount(2), 2);
    EXPECT_EQ(fresh.FieldCount(), 2);
    EXPECT_EQ(fresh.AddVals({Txt("x"), Txt("y")}), 0);
    EXPECT_EQ(Records(fresh), (Rows{{Txt("x"), Txt("y")}}));
}

TEST_F(ClList, FillingFromDelimitedText) {
    struct Case {
        std::string text;
        // Number of fields per record: the items of the text fill the records from left to right,
        // this many at a time.
        int16_t width;
        bool trim;
        std::string delim;
        int16_t fields;
        Rows rows;
    };
    // Three items at width 2 make two records, and the cell left over stays Empty. Empty text
    // gives no record at all, yet a delimiter at the end of "a,b," does produce a third record
    // holding empty text.
    const std::vector<Case> cases = {
        {"a, b ,c", 2, true, ",", 2, {{Txt("a"), Txt("b")}, {Txt("c"), kEmpty}}},
        {"a, b ,c", 2, false, ",", 2, {{Txt("a"), Txt(" b ")}, {Txt("c"), kEmpty}}},
        {"", 1, false, ",", 1, {}},
        {"12", 1, false, ",", 1, {{Txt("12")}}},  // values stay text
        {"a,b,", 1, false, ",", 1, {{Txt("a")}, {Txt("b")}, {Txt("")}}},
        {"1;2;3;4;5;6", 3, false, ";", 3, {{Txt("1"), Txt("2"), Txt("3")}, {Txt("4"), Txt("5"), Txt("6")}}},
        {"oneXYtwoxythree", 1, false, "xy", 1, {{Txt("one")}, {Txt("two")}, {Txt("three")}}},  // case ignored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The table starts with two named fields and a record, so the checks below also show that
        // filling replaces the width, names and records instead of adding to them.
        clList list = MakeList({"Old", "Names"}, {{Int(1), Int(2)}});
        EXPECT_EQ(list.AddDelimList(c.text, c.width, c.trim, c.delim), kEmpty);
        EXPECT_EQ(list.FieldCount(), c.fields);
        EXPECT_EQ(Records(list), c.rows);
        EXPECT_EQ(list.ReadFieldName(0), Txt(""));  // names start Empty
    }
    EXPECT_TRUE(Reports().empty());
}

TEST_F(ClList, DelimitedTextWithoutAWidthOrDelimiterIsRefused) {
    clList list = MakeList({"A"}, {{Txt("old")}, {Txt("older")}});
    // A refused call still discards the records, but it keeps the field count. The second call
    // therefore meets a table that is already empty.
    list.AddDelimList("a,b", 0);
    list.AddDelimList("a,b", 1, false, "");
    EXPECT_EQ(list.GetTotalCount(), 0);
    EXPECT_EQ(list.FieldCount(), 1);
    list.AddVals({Txt("new")});  // the old records are gone, not hidden behind the new one
    EXPECT_EQ(Records(list), (Rows{{Txt("new")}}));
    // One report per refused call. The text names GetTotalCount, not AddDelimList, and lacks the
    // bracketed tag that other errors of this table carry.
    EXPECT_EQ(Reports(), (std::vector<std::string>{"GetTotalCount: Error 5 - Invalid procedure call or argument",
                                                   "GetTotalCount: Error 5 - Invalid procedure call or argument"}));
}

TEST_F(ClList, CopyingColumnsByNameNumberOrAll) {
    clList source = MakeList({"ID", "Name", "Qty"}, {{Int(1), Txt("a"), Int(10)}, {Int(2), Txt("b"), Int(20)}});
    source.SetDisplayName(2, Txt("Quantity"));

    clList some;
    // Columns are taken in the order asked for, so Qty (source field 2) becomes field 0 and ID
    // becomes field 1. The copy takes the source's spelling "Qty", not the "qty" of the request.
    some.CopyListCols(source, {Txt("qty"), Int(0)});
    EXPECT_EQ(some.ReadFieldName(0), Txt("Qty"));
    EXPECT_EQ(some.ReadDisplayName(0), "Quantity");
    EXPECT_EQ(some.ReadFieldName(1), Txt("ID"));
    EXPECT_EQ(Records(some), (Rows{{Int(10), Int(1)}, {Int(20), Int(2)}}));

    clList all;
    all.CopyListCols(source, {});
    EXPECT_EQ(all.FieldCount(), 3);
    EXPECT_EQ(Records(all), Records(source));

    // Source and target are one object here, so the values must be read before the target's fields
    // and records are replaced; otherwise the copy would come out empty.
    source.CopyListCols(source, {Txt("Name")});  // a table may copy its own columns
    EXPECT_EQ(Records(source), (Rows{{Txt("a")}, {Txt("b")}}));
    EXPECT_TRUE(Reports().empty());
}

TEST_F(ClList, CopyingAColumnTheSourceDoesNotKnow) {
    clList source = MakeList({"ID"}, {{Int(1)}, {Int(2)}});
    clList copy;
    // An unknown name still yields a column and the full number of records, with the cells left
    // Empty.
    copy.CopyListCols(source, {Txt("Missing")});
    EXPECT_EQ(copy.ReadFieldName(0, true), Txt("[]"));  // the Null name reads as the empty text
    EXPECT_EQ(copy.ReadDisplayName(0), "");
    EXPECT_EQ(Records(copy), (Rows{{kEmpty}, {kEmpty}}));
    // One failed read for each source record, hence two. It is the error that ReadVal gives for a
    // negative field, and -1 is what the name lookup returns for an unknown name.
    EXPECT_EQ(Reports(),
              (std::vector<std::string>{"[clList:ReadVal] " + kSubscript, "[clList:ReadVal] " + kSubscript}));
}

TEST_F(ClList, IterateVisitsEachRecordThenStartsAgain) {
    clList list = MakeList({"N"}, {{Int(10)}, {Int(20)}, {Int(30)}});
    std::vector<Variant> seen;
    while (list.Iterate()) seen.push_back(list.IteratedFieldVal("n"));
    EXPECT_EQ(seen, (std::vector<Variant>{Int(10), Int(20), Int(30)}));
    EXPECT_TRUE(list.Iterate());  // the walk starts again at record 0
    EXPECT_EQ(list.IterateCount, 0);
    EXPECT_TRUE(list.Iterate());
    EXPECT_EQ(list.IteratedFieldValByRef(0), Int(20));
    // The cursor stands at record 1 here. After the reset the next Iterate lands on record 0, not
    // on record 2.
    list.IterateReset();
    EXPECT_TRUE(list.Iterate());
    EXPECT_EQ(list.IterateCount, 0);

    clList empty = MakeList({"N"}, {});
    // The second call matters: starting again after a finished walk must not make an empty table
    // claim a record.
    EXPECT_FALSE(empty.Iterate());
    EXPECT_FALSE(empty.Iterate());
    EXPECT_TRUE(Reports().empty());
}

TEST_F(ClList, RemoveValsMovesLaterRecordsUpWithAllTheirFields) {
    clList list =
        MakeList({"A", "B", "C"}, {{Int(1), Int(2), Int(3)}, {Int(4), Int(5), Int(6)}, {Int(7), Int(8), Int(9)}});
    // Row 3 is one past the last record; it and -1 are ignored, and the count stays 3.
    list.RemoveVals(3);
    list.RemoveVals(-1);
    EXPECT_EQ(list.GetTotalCount(), 3);
    list.RemoveVals(1);
    EXPECT_EQ(Records(list), (Rows{{Int(1), Int(2), Int(3)}, {Int(7), Int(8), Int(9)}}));
    // Removal shifts the records only; the names keep their places.
    EXPECT_EQ(list.ReadFieldName(2), Txt("C"));
}

TEST_F(ClList, LocateValMatchesTextFormsWithoutRegardToCase) {
    clList list = MakeList({"Code", "N"}, {{Txt("x"), Int(1)}, {Txt("ABC"), Int(7)}, {Txt("abc"), Int(8)}});
    struct Case {
        // A flat list that alternates value and field number: value, field, value, field.
        std::vector<Variant> pairs;
        int32_t row;
    };
    // Row 1 wins for "abc" because "ABC" matches it. Adding 8 for field 1 rules that row out,
    // since its N is 7, and the search goes on to row 2. Field numbers may be given as text too.
    const std::vector<Case> cases = {
        {{Txt("abc"), Int(0)}, 1},
        {{Txt("abc"), Int(0), Txt("8"), Int(1)}, 2},  // numbers compare by text form
        {{Txt("abc"), Int(0), Variant(8.0), Txt("1")}, 2},
        {{Txt("abc"), Int(0), Int(9), Int(1)}, -1},
        {{}, 0},                              // no pairs: the first record
        {{Txt("abc"), Int(0), Txt("8")}, 1},  // a trailing single element is ignored
        {{Txt("zzz"), Int(0)}, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(list.LocateVal(c.pairs), c.row);
    EXPECT_TRUE(Reports().empty());

    clList empty = MakeList({"Code"}, {});
    // With no pairs the first record matches, so the result is 0 when there is one and -1 when the
    // table is empty.
    EXPECT_EQ(empty.LocateVal({}), -1);
}

TEST_F(ClList, LocateValStopsAtANullOrAFieldOutsideTheTable) {
    clList list = MakeList({"Code"}, {{kNull}, {Txt("ABC")}});
    // Row 1 would match, but the comparison with the Null in row 0 raises an error that ends the
    // whole search.
    EXPECT_EQ(list.LocateVal({Txt("abc"), Int(0)}), -1);
    EXPECT_EQ(list.LocateVal({Txt("abc"), Int(4)}), -1);
    EXPECT_EQ(Reports(), (std::vector<std::string>{"[clList:LocateVal] 94 - Invalid use of Null",
                                                   "[clList:LocateVal] " + kSubscript}));
}

TEST_F(ClList, AlterGroupColValMasksRepeatsOfEachRun) {
    struct Case {
        std::vector<Variant> values;
        std::string mask;
        std::vector<Variant> expected;
    };
    // The first value of a run stays and its repeats take the mask, with [ORIGINAL] replaced by
    // the repeat's own text. Runs ignore case and type: "A" after "a" becomes "<A>", and the text
    // "5" after the number 5 becomes "<5>". A value that returns later starts a new run. Nulls
    // stay Null even when repeated.
    const std::vector<Case> cases = {
        {{Txt("A"), Txt("A"), Txt("B"), Txt("B"), Txt("B"), kNull, kNull},
         "",
         {Txt("A"), Txt(""), Txt("B"), Txt(""), Txt(""), kNull, kNull}},
        {{Txt("a"), Txt("A"), Int(5), Txt("5"), Txt("a")},
         "<[ORIGINAL]>",
         {Txt("a"), Txt("<A>"), Int(5), Txt("<5>"), Txt("a")}},
        {{Txt(""), kNull, Txt("")}, "-", {Txt(""), kNull, Txt("")}},
    };
    for (const Case& c : cases) {
        clList list = MakeList({"G", "Other"}, {});
        for (const Variant& v : c.values) list.AddVals({v, Int(0)});
        list.AlterGroupColVal(0, c.mask);
        std::vector<Variant> got;
        for (const auto& record : Records(list)) got.push_back(record[0]);
        EXPECT_EQ(got, c.expected) << c.mask;
    }
    clList list = MakeList({"G"}, {{Txt("a")}});
    // A column outside the table is an error here, whereas setColValBySeq passes over one in
    // silence.
    list.AlterGroupColVal(3, " ");
    EXPECT_EQ(Reports(), std::vector<std::string>{"[clList:AlterGroupColVal] " + kSubscript});
}

TEST_F(ClList, SetColValBySeqNumbersTheRecordsFromOne) {
    clList list = MakeList({"Seq", "X"}, {{kEmpty, Txt("a")}, {kEmpty, Txt("b")}, {kEmpty, Txt("c")}});
    list.setColValBySeq(0);
    list.setColValBySeq(7);  // outside the table: nothing
    // The first record gets 1, not its row number 0, and the neighbouring column is untouched.
    EXPECT_EQ(Records(list), (Rows{{Lng(1), Txt("a")}, {Lng(2), Txt("b")}, {Lng(3), Txt("c")}}));
    EXPECT_TRUE(Reports().empty());
}

TEST_F(ClList, ArraysOfTheWholeTable) {
    clList list = MakeList({"ID", "Name"}, {{Int(1), Txt("a")}, {Int(2), Txt("b")}});
    list.SetDisplayName(1, Txt("Shown"));

    const VariantArray2D plain = list.getArray();
    ASSERT_EQ(plain.Columns(), 2);
    // One row of field names comes before the two records, so record r is at row r + 1 and at(0,
    // 2) is the ID of record 1. The column is the first index.
    ASSERT_EQ(plain.Rows(), 3);
    EXPECT_EQ(plain.at(1, 0), Txt("Name"));
    EXPECT_EQ(plain.at(0, 2), Int(2));

    const VariantArray2D full = list.getArrayWithDisplayName();
    // The display names add a second header row, which moves record r to row r + 2.
    ASSERT_EQ(full.Rows(), 4);
    EXPECT_EQ(full.at(1, 1), Txt("Shown"));
    EXPECT_EQ(full.at(1, 3), Txt("b"));
    // Column 2 is one past the last. The array throws here, unlike the table's own reads, which
    // report and return a neutral value.
    EXPECT_THROW(full.at(2, 0), AppError);
}

}  // namespace
}  // namespace ostrel::testing
