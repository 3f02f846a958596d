// The in-memory table against the database: filling from queries and writing back.

#include <gtest/gtest.h>

#include "foundation/tables/cl_list.h"
#include "foundation/tables/tests/cl_list_test_fixture.h"
#include "foundation/values/process_values.h"

namespace ostrel::testing {
namespace {

using Rows = std::vector<std::vector<Variant>>;

// Runs the in-memory table against a real database table, tblT, whose three records have the keys
// 7, 8 and 9. Tests fill a list with AddRecordSet or build one with MakeList, then compare its
// cells with what the query should give. The write-back tests go the other way and read tblT again
// through Names. Failures are checked by their exact report texts, since these calls report a
// failure and do not throw it to the test.
class ClListDb : public ListTest {
protected:
    void SetUp() override {
        ListTest::SetUp();
        Exec(
            "CREATE TABLE tblT (ID integer PRIMARY KEY, Name citext, Qty double precision, Made timestamp);"
            "INSERT INTO tblT VALUES (7, 'old', 1.5, '2018-03-05 14:03:22'), (8, 'B', NULL, NULL),"
            " (9, 'c', 3, NULL)");
    }
    // Sorted by ID because an UPDATE may change the order in which the database returns unsorted
    // rows. A NULL name becomes a visible text, so it can't be mistaken for an empty one.
    std::vector<std::string> Names() const { return Column("SELECT coalesce(Name, '<null>') FROM tblT ORDER BY ID"); }
};

// Searching backwards from position 0 can match only at the start, so the rest of the text is not
// scanned.
bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }
// The length is compared first: the sizes are unsigned, and the subtraction would wrap round for a
// text shorter than the suffix.
bool EndsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

TEST_F(ClListDb, AddRecordSetFillsNamesAndValuesOfTheirKinds) {
    // Starts with a field and a record of its own, so the counts of 4 and 3 below also prove that
    // a plain fill replaces both.
    clList list = MakeList({"Old"}, {{Int(1)}});
    EXPECT_EQ(list.AddRecordSet(false, "SELECT ID, Name, Qty, Made FROM tblT ORDER BY ID"), kEmpty);
    ASSERT_EQ(list.FieldCount(), 4);
    ASSERT_EQ(list.GetTotalCount(), 3);
    // Compared without regard to case, because the database folds unquoted column names to lower
    // case.
    EXPECT_TRUE(TextEquals(list.ReadFieldName(1).ToText(), "Name"));
    EXPECT_EQ(list.ReadDisplayName(1), list.ReadFieldName(1).ToText());  // the display name starts as the field name
    EXPECT_EQ(Records(list)[0], (std::vector<Variant>{Variant(7), Txt("old"), Variant(1.5),
                                                      Variant(DateValue::FromParts(2018, 3, 5, 14, 3, 22))}));
    // Record 1 is ID 8, whose Qty is NULL: it must arrive as Null and not as Empty. The field is
    // found although its name is given in capitals.
    EXPECT_EQ(list.ReadValByFieldName(1, "QTY"), kNull);
    EXPECT_EQ(list.Column("name", 2), Txt("c"));
    EXPECT_TRUE(Reports().empty());
}

TEST_F(ClListDb, AQueryWithoutRowsLeavesItsFieldNames) {
    clList list = MakeList({"Old"}, {{Int(1)}});
    // No ID is below 0, so the old record goes and none replaces it, while the two new field names
    // still arrive.
    list.AddRecordSet(false, "SELECT ID, Name FROM tblT WHERE ID < 0");
    EXPECT_EQ(list.GetTotalCount(), 0);
    EXPECT_EQ(list.FieldCount(), 2);
    EXPECT_EQ(list.FieldRefFromFieldName("NAME"), 1);
    EXPECT_TRUE(TextEquals(list.ReadDisplayName(0), "ID"));
}

TEST_F(ClListDb, AppendingAddsRecordsAndKeepsTheFieldNames) {
    clList list = MakeList({"Key", "Label"}, {{Int(1), Txt("one")}});
    // Appended fields go by position, not by name: ID lands under Key and Name under Label.
    list.AddRecordSet(false, "SELECT ID, Name FROM tblT WHERE ID = 7", "", true);
    EXPECT_EQ(Records(list), (Rows{{Int(1), Txt("one")}, {Variant(7), Txt("old")}}));
    EXPECT_EQ(list.ReadFieldName(1), Txt("Label"));

    // A wider query widens the table; the new column has no names and earlier records Empty cells.
    list.AddRecordSet(false, "SELECT ID, Name, Qty FROM tblT WHERE ID = 9", "", true);
    EXPECT_EQ(list.FieldCount(), 3);
    EXPECT_EQ(list.ReadFieldName(2), Txt(""));
    EXPECT_EQ(
        Records(list),
        (Rows{{Int(1), Txt("one"), kEmpty}, {Variant(7), Txt("old"), kEmpty}, {Variant(9), Txt("c"), Variant(3.0)}}));
    EXPECT_TRUE(Reports().empty());
}

TEST_F(ClListDb, AppendingAQueryWithFewerFieldsAppendsNothing) {
    clList list = MakeList({"Key", "Label"}, {{Int(1), Txt("one")}});
    const std::string sql = "SELECT ID FROM tblT";
    // The table has fields 0 and 1 but the query supplies only field 0. Reading position 1 raises
    // 3003, and the half-read record must not stay behind.
    list.AddRecordSet(false, sql, "", true);
    EXPECT_EQ(list.GetTotalCount(), 1);
    EXPECT_EQ(Reports(),
              std::vector<std::string>{"[clList:AddRecordSet()] 3003 - No field at position 1 - SQL:" + sql});
}

// A query past 32,767 rows, told so by its count query too, fills the table whole.
TEST_F(ClListDb, AQueryPastSixteenBitsFillsWholeAndAFillReplacesIt) {
    clList list;
    const std::string sql = "SELECT g AS N, 'r' || g AS Label FROM generate_series(1, 40000) g ORDER BY g";
    // The third argument is the query for the expected count; 40000 is more than a signed 16-bit
    // integer can hold.
    list.AddRecordSet(false, sql, "SELECT 40000");
    ASSERT_EQ(list.GetTotalCount(), 40000);
    EXPECT_EQ(list.ReadVal(39999, 1), Txt("r40000"));
    // Records count from 0 and g from 1, so index 32767, the last that fits 16 bits, holds r32768.
    EXPECT_EQ(list.ReadVal(32767, 1), Txt("r32768"));
    EXPECT_TRUE(Reports().empty());

    // Without the append flag the 40000 records are replaced, and the fields take the order of the
    // new query, Name before ID.
    list.AddRecordSet(false, "SELECT Name, ID FROM tblT ORDER BY ID");
    EXPECT_EQ(Records(list), (Rows{{Txt("old"), Variant(7)}, {Txt("B"), Variant(8)}, {Txt("c"), Variant(9)}}));
    EXPECT_TRUE(TextEquals(list.ReadFieldName(0).ToText(), "Name"));
}

TEST_F(ClListDb, TheExpectedCountQuery) {
    clList list;
    list.AddRecordSet(false, "SELECT ID FROM tblT", "SELECT count(*) FROM tblT");
    EXPECT_EQ(list.GetTotalCount(), 3);

    // A count query without a row is a failure: nothing is loaded, the table stays as it was.
    const std::string sql = "SELECT Name FROM tblT";
    list.AddRecordSet(false, sql, "SELECT 1 WHERE false");
    EXPECT_EQ(Records(list), (Rows{{Variant(7)}, {Variant(8)}, {Variant(9)}}));
    EXPECT_EQ(Reports(), std::vector<std::string>{"[clList:AddRecordSet()] 94 - Invalid use of Null - SQL:" + sql});

    // A count query that fails is reported by its reader and adds nothing to the count.
    list.AddRecordSet(false, sql, "SELECT nosuch FROM tblT");
    EXPECT_EQ(list.GetTotalCount(), 3);
    // The count is 3 before and after this load, so only the cell shows that it went ahead: the ID
    // 7 has given way to the name.
    EXPECT_EQ(list.ReadVal(0, 0), Txt("old"));
    ASSERT_EQ(Reports().size(), 2u);
    // Reports add up within a test: entry 0 is still the one from the count query without a row.
    EXPECT_TRUE(StartsWith(Reports()[1], "ReturnRec - Err:3001 - ")) << Reports()[1];
}

TEST_F(ClListDb, AFailedQueryIsReportedWithItsSqlAndLeavesTheTable) {
    clList list = MakeList({"A"}, {{Int(1)}});
    list.AddRecordSet(false, "SELECT * FROM tblNoSuchTable");
    EXPECT_EQ(Records(list), (Rows{{Int(1)}}));
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_TRUE(StartsWith(Reports()[0], "[clList:AddRecordSet()] 3001 - ")) << Reports()[0];
    EXPECT_TRUE(EndsWith(Reports()[0], " - SQL:SELECT * FROM tblNoSuchTable")) << Reports()[0];
}

TEST_F(ClListDb, UpdateCellValueStoresTheValueAndWritesItBack) {
    // Sent statements are logged while this is set, which lets their exact text be compared below.
    JAZ_LogAllSQL = true;
    clList list = MakeList({"ID", "Name"}, {{Variant(7), Txt("old")}});
    // The positions are the key field, the field to write and the record: field 1 of record 0 is
    // written where ID equals that record's field 0, which is 7.
    EXPECT_TRUE(list.updateCellValue(false, "tblT", 0, 1, 0, Txt("x")));
    EXPECT_EQ(list.ReadVal(0, 1), Txt("x"));
    EXPECT_EQ(Names(), (std::vector<std::string>{"x", "B", "c"}));
    EXPECT_EQ(LoggedStrings(), std::vector<std::string>{"UPDATE tblT SET Name = 'x' WHERE ID = 7"});

    // Null must become the bare keyword NULL, not a quoted text.
    EXPECT_TRUE(list.updateCellValue(false, "tblT", 0, 1, 0, kNull));
    // The names are matched without regard to case, but the statement uses the table's own
    // spelling, Name and ID. The apostrophe is doubled to stay inside the SQL literal.
    EXPECT_TRUE(list.updateCellValueByFieldName(false, "tblT", "id", "NAME", 0, Txt("it's")));
    EXPECT_EQ(Names(), (std::vector<std::string>{"it's", "B", "c"}));
    EXPECT_EQ(LoggedStrings(), (std::vector<std::string>{"UPDATE tblT SET Name = 'x' WHERE ID = 7",
                                                         "UPDATE tblT SET Name = NULL WHERE ID = 7",
                                                         "UPDATE tblT SET Name = 'it''s' WHERE ID = 7"}));
    EXPECT_TRUE(Reports().empty());
}

TEST_F(ClListDb, UpdateColValueWritesEveryRecordsValueForItsKey) {
    clList list;
    list.AddRecordSet(false, "SELECT ID, Name FROM tblT ORDER BY ID");
    // SetVal changes only memory; tblT keeps its old names until the column is written back.
    list.SetVal(0, 1, Txt("first"));
    list.SetVal(2, 1, Txt("third"));
    EXPECT_TRUE(list.updateColValueByFieldName(false, "tblT", "Id", "name"));
    EXPECT_EQ(Names(), (std::vector<std::string>{"first", "B", "third"}));
    list.SetVal(1, 1, Txt("second"));
    // The same write by field position; the records changed earlier are written again with the
    // values they already have.
    EXPECT_TRUE(list.updateColValue(false, "tblT", 0, 1));
    EXPECT_EQ(Names(), (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_TRUE(Reports().empty());
}

TEST_F(ClListDb, AWriteBackThatCannotBeBuiltSendsNothing) {
    const std::string indexing = "Incorrect Indexing in function clList.ReadVal FieldNo:";
    struct Case {
        std::string what;
        std::string table;
        int16_t key, field, row;
        // In the order they are raised. The value is handled before the key, so row 3 reports
        // field 1 first and then field 0.
        std::vector<std::string> reports;
    };
    const std::string subscript = " 9 - Subscript out of range";
    // clang-format off
    const std::vector<Case> cases = {
        {"bad row", "tblT", 0, 1, 3, {indexing + "1 - IndexNo:3", indexing + "0 - IndexNo:3"}},
        {"bad field", "tblT", 0, 4, 0, {indexing + "4 - IndexNo:0"}},
        {"bad key", "tblT", 5, 1, 0, {indexing + "5 - IndexNo:0"}},
        {"negative field", "tblT", 0, -1, 0, {"[clList:SetVal]" + subscript, "[clList:ReadVal]" + subscript}},
        {"Empty cell", "tblT", 0, 2, 0,
         {"SqlFormat: Error 1 - Invalid Number (Empty) passed to function 'SqlFormat'(typename=Empty)"}},
        {"table name with SQL", "tblT WHERE 1=1; --", 0, 1, 0, {"5: Not a plain SQL name: tblT WHERE 1=1; --"}},
        {"field name with SQL", "tblT", 0, 3, 0, {"5: Not a plain SQL name: Name=Name; DROP TABLE tblT; --"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the reports of the case before, so that each case is compared with its own alone.
        Exec("DELETE FROM tblCodeErrorLog");
        // Set so that an empty log below means that nothing was sent, not that logging was off.
        JAZ_LogAllSQL = true;
        // One value for four fields: the rest of the record stays Empty, which the case on field 2
        // relies on.
        clList list = MakeList({"ID", "Name", "Qty", "Name=Name; DROP TABLE tblT; --"}, {{Variant(7)}});
        list.SetVal(0, 3, Txt("v"));
        // Without a value the cell is written as it stands; only the Empty case does so, since
        // passing a value would replace the Empty.
        const std::optional<Variant> value = c.what == "Empty cell" ? std::nullopt : std::optional<Variant>(Txt("new"));
        EXPECT_FALSE(list.updateCellValue(false, c.table, c.key, c.field, c.row, value));
        EXPECT_EQ(Reports(), c.reports);
        EXPECT_TRUE(LoggedStrings().empty());
        EXPECT_EQ(Names(), (std::vector<std::string>{"old", "B", "c"}));
    }
}

TEST_F(ClListDb, AStatementTheDatabaseRejectsHasStillBeenSent) {
    clList list = MakeList({"ID", "Name"}, {{Variant(7), Txt("x")}});
    // True says that the statement was built and sent, not that the database accepted it. No value
    // is passed, so the stored 'x' goes into the statement.
    EXPECT_TRUE(list.updateCellValue(false, "tblNoSuchTable", 0, 1, 0));
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_TRUE(StartsWith(Reports()[0], "ODBC_RunSQL(): Error 3001 - ")) << Reports()[0];
    EXPECT_TRUE(EndsWith(Reports()[0], " SQL:UPDATE tblNoSuchTable SET Name = 'x' WHERE ID = 7")) << Reports()[0];
}

}  // namespace
}  // namespace ostrel::testing
