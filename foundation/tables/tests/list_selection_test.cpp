// The list selection view: filling, mode switches, selection lists and change tracking.

#include <gtest/gtest.h>

#include "foundation/tables/list_selection.h"
#include "foundation/tables/tests/list_selection_fixture.h"

namespace ostrel::testing {
namespace {

using ListSelection = ListSelectionTest;

// Column indexes start at 0, which is also the index of a real column. An index alone therefore
// does not tell whether a mode is on; the ModeOn methods have to be asked.
TEST_F(ListSelection, ANewViewHasEveryModeOffAndEveryNumberZero) {
    EXPECT_FALSE(view.ModeOn_SelectBoolean());
    EXPECT_FALSE(view.ModeOn_Select());
    EXPECT_FALSE(view.ModeOn_SelectNumeric());
    EXPECT_FALSE(view.ModeOn_RowSort());
    EXPECT_FALSE(view.ModeOn_Filter());
    // Naming the element type lets results of narrower integer types share one list.
    for (int32_t n : std::initializer_list<int32_t>{
             view.Filter_FilteredRowCount(), view.Display_ColCount(), view.Select_SelectedRowCount(),
             view.Select_UnselectedRowCount(), view.Filter_FilterSelectColIndex(), view.RowSort_SortColIndex(),
             view.RowSort_SortColLinkIndex(), view.Select_BoolSelectedColIndex(), view.Select_BoolWasSelectedColIndex(),
             view.Select_NumberSelectedColIndex(), view.Select_NumberWasSelectedColIndex(),
             view.Select_NumberTotalColIndex(), view.Select_NumberRemainColIndex(), view.GroupingColCount}) {
        EXPECT_EQ(n, 0);
    }
    EXPECT_EQ(view.ListObject().GetTotalCount(), 0);  // created empty on first use
    EXPECT_EQ(Reports(), Texts{});
}

// Loads the same rows twice. In between, each kind of view setting is changed, so the second load
// has something to reset.
TEST_F(ListSelection, AddRecordSetLoadsTheTableAndResetsTheView) {
    const std::string sql =
        "SELECT * FROM (VALUES (1, 'Ann', true, false), (2, 'Bob', false, false), (3, 'Cy', true, true))"
        " AS t(id, name, sel, wassel)";
    // Empty is also the answer when the query fails, so the result does not tell a caller whether
    // the load succeeded.
    EXPECT_EQ(view.AddRecordSet(false, sql), kEmpty);
    view.InitMode_BooleanSelect("sel", "wassel");
    view.InitMode_RowSort("id");
    // Switching the filter on writes true into the whole wassel column. That does no harm here,
    // because the second load fetches the rows again.
    view.InitMode_Filter("wassel");
    view.Display_SetupColumns("name AS Person");
    view.Display_SetupHideRepeatColumns("name", "sel");
    // Makes sure the modes were really on; otherwise the checks after the second load would pass
    // without proving a reset.
    ASSERT_TRUE(view.ModeOn_Select() && view.ModeOn_RowSort() && view.ModeOn_Filter());

    EXPECT_EQ(view.AddRecordSet(false, sql), kEmpty);
    EXPECT_FALSE(view.ModeOn_Select());
    EXPECT_FALSE(view.ModeOn_RowSort());
    EXPECT_FALSE(view.ModeOn_Filter());
    // With the filter off, the filtered count is the number of table rows.
    EXPECT_EQ(view.Filter_FilteredRowCount(), 3);
    EXPECT_EQ(view.Display_ColCount(), 4);
    // Display columns are the table columns again, in table order and under their field names, so
    // the name Person is gone.
    for (int16_t c = 0; c < 4; ++c) {
        EXPECT_EQ(view.Display_ColDisplayName(c), view.ListObject().ReadFieldName(c).ToText());
        EXPECT_EQ(view.Display_ColBaseListIndex(c), std::to_string(c));
    }
    // No column hides its repeats any more: rows 0 and 2 share sel but both show their name.
    EXPECT_EQ(Shown(1, false), (Values{Txt("Ann"), Txt("Bob"), Txt("Cy")}));
    EXPECT_EQ(Reports(), Texts{});
}

// The reset must not depend on the query's success, or old column indexes could be used on a table
// they no longer fit. What the table holds after the failure is left open: the view is compared
// with the table's own counts.
TEST_F(ListSelection, AddRecordSetOfAFailedQueryStillResetsTheView) {
    Use({"A", "B"}, {{Int(1), Int(2)}});
    view.InitMode_RowSort("A");
    EXPECT_EQ(view.AddRecordSet(false, "SELECT nosuchcolumn FROM nosuchtable"), kEmpty);
    EXPECT_FALSE(view.ModeOn_RowSort());
    EXPECT_EQ(view.Filter_FilteredRowCount(), view.ListObject().GetTotalCount());
    EXPECT_EQ(view.Display_ColCount(), view.ListObject().FieldCount());
    const Texts reports = Reports();
    // Stops the test here if there is no report, because the next line reads the first one.
    ASSERT_EQ(reports.size(), 1u);
    // Only the start of the report is checked, since the rest is the database's own wording. A
    // search from the end limited to position 0 finds the prefix there or not at all.
    EXPECT_EQ(reports[0].rfind("[clList:AddRecordSet()] ", 0), 0u) << reports[0];
}

// The 7s and Nulls are marks: any write to the order or filter column would replace them, so the
// test can tell a refused switch-on from a successful one.
TEST_F(ListSelection, RowSortAndFilterNeedAColumnTheFirstTimeAndResetAfterwards) {
    Use({"Name", "Ord", "Pass"}, {{Txt("a"), Int(7), kNull}, {Txt("b"), Int(7), kNull}});
    view.InitMode_RowSort();
    view.InitMode_Filter();
    EXPECT_FALSE(view.ModeOn_RowSort());
    EXPECT_FALSE(view.ModeOn_Filter());
    EXPECT_EQ(TableColumn(1), (Values{Int(7), Int(7)}));  // nothing written
    EXPECT_EQ(Reports(), (Texts{"InitMode_RowSort() must have a parameter for the first initialisation !",
                                "InitMode_Filter() must have a parameter for the first initialisation !"}));

    // Switching on fills both columns at once: row numbers 0 and 1 as the starting order, and true
    // for each row as a filter that lets everything pass.
    view.InitMode_RowSort("ord");  // names are resolved without regard to case
    view.InitMode_Filter("PASS");
    EXPECT_EQ(view.RowSort_SortColIndex(), 1);
    EXPECT_EQ(view.Filter_FilterSelectColIndex(), 2);
    EXPECT_EQ(TableColumn(1), (Values{Lng(0), Lng(1)}));
    EXPECT_EQ(TableColumn(2), (Values{Bool(true), Bool(true)}));
    EXPECT_EQ(view.Display_ColCount(), 3);  // the first switch-on displays every column

    // The sort gives b, a and the filter then leaves a, so both columns differ from their starting
    // state before the reset.
    view.RowSort_Sort({Int(0), Bool(false)});
    view.Filter_FilterByCriteria(false, false, {Txt("Name"), Txt("a")});
    EXPECT_EQ(Shown(0), (Values{Txt("a")}));
    // The column given earlier is remembered, so the argument may now be left out; without one,
    // the call only resets.
    view.InitMode_RowSort();  // back to table order
    view.InitMode_Filter();   // every row passes again
    EXPECT_EQ(TableColumn(1), (Values{Lng(0), Lng(1)}));
    EXPECT_EQ(Shown(0), (Values{Txt("a"), Txt("b")}));
    // Reports() keeps the earlier entries, so the two refusals at the start are still counted and
    // nothing was added since.
    EXPECT_EQ(Reports().size(), 2u);
}

// The table has no rows because only modes and column indexes matter here. Boolean and numeric
// selection exclude each other: switching one on switches the other off.
TEST_F(ListSelection, TheLaterSelectionModeWinsAndModeCodesAreExact) {
    Use({"Sel", "Was", "Num", "WasNum", "Total", "Left"}, {});
    view.InitMode_BooleanSelect("sel", "was");
    EXPECT_TRUE(view.ModeOn_SelectBoolean());
    EXPECT_TRUE(view.ModeOn_Select());
    EXPECT_EQ(view.Select_BoolSelectedColIndex(), 0);
    EXPECT_EQ(view.Select_BoolWasSelectedColIndex(), 1);

    view.InitMode_NumericSelect("Num", "WasNum", "Total");
    EXPECT_TRUE(view.ModeOn_SelectNumeric());
    EXPECT_FALSE(view.ModeOn_SelectBoolean());
    EXPECT_EQ(view.Select_NumberSelectedColIndex(), 2);
    EXPECT_EQ(view.Select_NumberWasSelectedColIndex(), 3);
    EXPECT_EQ(view.Select_NumberTotalColIndex(), 4);
    // The column for the remainder is optional. It is -1 when it is left out and also when the
    // name is unknown, and neither case is reported.
    EXPECT_EQ(view.Select_NumberRemainColIndex(), -1);
    view.InitMode_NumericSelect("Num", "WasNum", "Total", "Left");
    EXPECT_EQ(view.Select_NumberRemainColIndex(), 5);
    view.InitMode_NumericSelect("Num", "WasNum", "Total", "Nowhere");
    EXPECT_EQ(view.Select_NumberRemainColIndex(), -1);
    EXPECT_EQ(Reports(), Texts{});
}

// Row i of the table has Id i: checks which of the selected and unselected lists each case
// lands in, and its change marks.
template <typename Case>
void ExpectListsAndMarks(clListSelectionExt& view, const std::vector<Case>& cases) {
    // Cases are added to the expected lists in row order, so the comparison at the end also proves
    // that both lists keep table order. Reading goes through display column 0, so the caller must
    // have set Id as the first display column.
    Values selected, unselected, expectSelected, expectUnselected;
    for (int16_t i = 0; i < view.Select_SelectedRowCount(); ++i)
        selected.push_back(view.Select_ReadSelectedVal(i, 0, true));
    for (int16_t i = 0; i < view.Select_UnselectedRowCount(); ++i)
        unselected.push_back(view.Select_ReadSelectedVal(i, 0, false));
    for (size_t i = 0; i < cases.size(); ++i) {
        const int16_t row = static_cast<int16_t>(i);
        SCOPED_TRACE("row " + std::to_string(i));
        // Two separate tests and no else: with numeric selection a row may stand in both lists.
        if (cases[i].inSelected) expectSelected.push_back(Variant(static_cast<int>(i)));
        if (cases[i].inUnselected) expectUnselected.push_back(Variant(static_cast<int>(i)));
        // The marks are asked by table row, not by position in one of the lists.
        EXPECT_EQ(view.Select_RowIsDirty(row), cases[i].dirty);
        EXPECT_EQ(view.Select_RowIsAdded(row), cases[i].added);
        EXPECT_EQ(view.Select_RowIsRemoved(row), cases[i].removed);
    }
    EXPECT_EQ(selected, expectSelected);
    EXPECT_EQ(unselected, expectUnselected);
}

// One row per case: the selection of each row, the lists it lands in and its change marks.
TEST_F(ListSelection, BooleanSelectionListsAndChangeMarks) {
    struct Case {
        Variant sel, was;
        bool inSelected, inUnselected, dirty, added, removed;
    };
    // The marks compare the selection with the was-selected value. Null and false both count as 0,
    // so row 0 is unchanged. The number -1 equals a stored true, so row 3 is unchanged as well. A
    // row going from 0 to set is added (rows 2 and 4), and one going from set to 0 is removed (row
    // 5).
    const std::vector<Case> cases = {
        {kNull, Bool(false), false, true, false, false, false},  // Null reads as 0
        {Int(0), Bool(false), false, true, false, false, false},
        {Bool(true), kNull, true, false, true, true, false},  // true is stored as -1
        {Int(-1), Bool(true), true, false, false, false, false},
        {Int(1), Int(0), true, false, true, true, false},  // any value other than 0 is set
        {Bool(false), Bool(true), false, true, true, false, true},
        {kEmpty, kNull, false, true, false, false, false},
    };
    std::vector<std::vector<Variant>> rows;
    for (size_t i = 0; i < cases.size(); ++i)
        rows.push_back({Variant(static_cast<int>(i)), cases[i].sel, cases[i].was});
    Use({"Id", "Sel", "Was"}, rows);
    view.InitMode_BooleanSelect("Sel", "Was");
    // The helper reads Id from display column 0 to recognise the rows.
    view.Display_SetupColumns("Id");

    ExpectListsAndMarks(view, cases);

    // Rows 2, 4 and 5 are changed, and the list counts as dirty until the last of them has been
    // cleaned.
    EXPECT_TRUE(view.Select_ListIsDirty());
    for (int16_t r = 0; r < static_cast<int16_t>(cases.size()); ++r) view.Select_CleanRow(r);
    EXPECT_FALSE(view.Select_ListIsDirty());
    EXPECT_EQ(TableColumn(2), TableColumn(1));  // the was-selected column is a copy now
    EXPECT_EQ(Reports(), Texts{});
}

TEST_F(ListSelection, NumericSelectionListsAndChangeMarks) {
    struct Case {
        Variant number, was, total;
        bool inSelected, inUnselected, dirty, added, removed;
    };
    // A row is in the selected list when its number is not 0, and in the unselected list when
    // something of the total is left. Row 1 has 2 of 5 taken and 3 left, so it is in both; row 2
    // has 5 - 5 = 0 left and is only selected. Rising from 2 to 3 marks row 4 as added, and
    // falling from 3 to 0 marks row 5 as removed.
    const std::vector<Case> cases = {
        {Int(0), Int(0), Int(5), false, true, false, false, false},  // flags 1
        {Int(2), Int(2), Int(5), true, true, false, false, false},   // flags 3
        {Int(5), Int(5), Int(5), true, false, false, false, false},  // flags 2
        {kNull, Int(0), Int(5), false, true, false, false, false},   // Null reads as 0
        {Int(3), Int(2), Int(5), true, true, true, true, false},
        {Int(0), Int(3), Int(5), false, true, true, false, true},
        {Variant(2.5), kNull, kNull, true, false, true, true, false},  // nothing left of a Null total
    };
    std::vector<std::vector<Variant>> rows;
    for (size_t i = 0; i < cases.size(); ++i) {
        rows.push_back({Variant(static_cast<int>(i)), cases[i].number, cases[i].was, cases[i].total});
    }
    Use({"Id", "Num", "WasNum", "Total"}, rows);
    view.InitMode_NumericSelect("Num", "WasNum", "Total");
    view.Display_SetupColumns("Id");

    ExpectListsAndMarks(view, cases);

    // Cleaning copies the current number, 3, over the 2 in WasNum, which is table column 2.
    view.Select_CleanRow(4);
    EXPECT_FALSE(view.Select_RowIsDirty(4));
    EXPECT_EQ(view.ListObject().ReadVal(4, 2), Int(3));
    EXPECT_EQ(Reports(), Texts{});
}

// Sel and Was differ, so the row would be dirty in boolean mode. Without a mode the view does not
// know which columns to compare, and cleaning must not copy true into Was.
TEST_F(ListSelection, WithoutASelectionModeNoRowIsDirtyAndCleaningChangesNothing) {
    Use({"Sel", "Was"}, {{Bool(true), Bool(false)}});
    EXPECT_FALSE(view.Select_RowIsDirty(0));
    EXPECT_FALSE(view.Select_ListIsDirty());
    view.Select_CleanRow(0);
    EXPECT_EQ(view.ListObject().ReadVal(0, 1), Bool(false));
    EXPECT_EQ(Reports(), Texts{});
}

// Rows 0 and 2 are selected, rows 1 and 3 are not. A selected row stays listed even when the
// filter rejects it, so filtering cannot make a user's choice disappear from the selected list.
TEST_F(ListSelection, TheFilterNarrowsOnlyTheUnselectedList) {
    Use({"Id", "Sel", "Was", "Pass"}, {{Int(0), Bool(true), Bool(false), kNull},
                                       {Int(1), Bool(false), Bool(false), kNull},
                                       {Int(2), Bool(true), Bool(false), kNull},
                                       {Int(3), Bool(false), Bool(false), kNull}});
    view.InitMode_Filter("Pass");
    view.InitMode_BooleanSelect("Sel", "Was");
    view.Display_SetupColumns("Id");
    EXPECT_EQ(view.Select_SelectedRowCount(), 2);
    EXPECT_EQ(view.Select_UnselectedRowCount(), 2);

    // No selection method is called between this and the checks below, so the filtering itself has
    // to bring the lists up to date.
    view.Filter_FilterByCriteria(false, true, {Txt("Id"), Txt("[01]")});  // rows 0 and 1 pass
    EXPECT_EQ(view.Select_SelectedRowCount(), 2);                         // row 2 is filtered out but still selected
    EXPECT_EQ(view.Select_ReadSelectedVal(1, 0, true), Int(2));
    EXPECT_EQ(view.Select_UnselectedRowCount(), 1);  // row 3 is filtered out
    EXPECT_EQ(view.Select_ReadSelectedVal(0, 0, false), Int(1));
    EXPECT_EQ(Reports(), Texts{});
}

// The Ids start at 10, so a value read from the right row cannot be mistaken for a row number or a
// default of 0.
TEST_F(ListSelection, ReadingTheSelectionListsChecksEveryIndex) {
    Use({"Id", "Sel", "Was"},
        {{Int(10), Bool(true), kNull}, {Int(11), Bool(false), kNull}, {Int(12), Bool(false), kNull}});
    view.InitMode_BooleanSelect("Sel", "Was");
    // The unknown name is reported at once but still takes up display column 1, which is used
    // further down.
    view.Display_SetupColumns("Id,Nowhere");
    const std::string subscript = "[clListSelection:Select_ReadSelectedVal] 9 - Subscript out of range";
    EXPECT_EQ(view.Select_ReadSelectedVal(0, 0, true), Int(10));
    EXPECT_EQ(view.Select_ReadSelectedVal(1, 0, true), kEmpty);  // the list has one entry, not a slot per row
    EXPECT_EQ(view.Select_ReadSelectedVal(-1, 0, false), kEmpty);
    EXPECT_EQ(view.Select_ReadSelectedVal(0, 2, true), kEmpty);  // beyond the display columns
    view.UserSelectedCount = 3;                                  // a caller's count does not widen the list
    EXPECT_EQ(view.Select_ReadSelectedVal(2, 0, true), kEmpty);
    // Display column 1 exists, so the view's own check passes; the read then fails in the table,
    // which is why this report names clList:ReadVal as its source.
    EXPECT_EQ(view.Select_ReadSelectedVal(0, 1, true), kEmpty);  // a display column the table lacks
    EXPECT_EQ(Reports(),
              (Texts{"clListSelection::SetColDisplayNames - Column 'Nowhere' not found in clList object !", subscript,
                     subscript, subscript, subscript, "[clList:ReadVal] 9 - Subscript out of range"}));
}

// Which rows each return mode takes, in table order, and how the values are joined.
TEST_F(ListSelection, SelectedValueListsByReturnMode) {
    // The names hold the characters that matter when values are joined: a comma, the delimiter
    // itself, quotation marks, and an empty text in the first row.
    Use({"Name", "Sel", "Was"}, {{Txt(""), Int(0), Int(0)},
                                 {Txt("a,b"), Int(-1), Int(0)},
                                 {Txt("c"), Bool(true), Bool(true)},
                                 {Txt("d"), Int(0), Int(-1)},
                                 {Txt("e;f"), kNull, Int(0)},
                                 {Txt("say \"hi\"; ok"), Int(0), kNull}});
    view.InitMode_BooleanSelect("Sel", "Was");
    struct Case {
        std::string mode, delimiter;
        bool quote;
        std::string expected;
    };
    // S takes the selected rows, U the unselected ones and D those whose two cells differ. Row e;f
    // has a Null selection and appears under neither S nor U, although the unselected list treats
    // Null as 0. With quoting on, a comma is enough to put a value in quotes even when the
    // delimiter is a semicolon, and quotation marks inside a value are doubled. With quoting off,
    // a,b is joined as it stands and cannot be told from two values.
    const std::vector<Case> cases = {
        {"S", ";", true, "\"a,b\";c"},
        {"U", ";", true, "d;\"say \"\"hi\"\"; ok\""},  // the empty first value adds no separator
        {"D", ";", true, "\"a,b\";d"},                 // a Null on either side is no difference
        {"S", ", ", false, "a,b, c"},
        {"s", ";", true, ""},  // codes are exact
        {"X", ";", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(view.Select_ColValList(0, c.mode, c.delimiter, c.quote), c.expected);
    }
    EXPECT_EQ(Reports(), Texts{});
}

// Three different reasons lead to the same empty answer. Without a mode and in numeric mode
// nothing is reported; a Null among the values is an error and is.
TEST_F(ListSelection, SelectedValueListsNeedBooleanSelectionAndTextValues) {
    Use({"Name", "Sel", "Was", "Total"}, {{Txt("a"), Int(-1), Int(0), Int(1)}, {kNull, Int(-1), Int(0), Int(1)}});
    EXPECT_EQ(view.Select_ColValList(0, "S"), "");  // no mode
    view.InitMode_NumericSelect("Sel", "Was", "Total");
    EXPECT_EQ(view.Select_ColValList(0, "S"), "");
    EXPECT_EQ(Reports(), Texts{});
    view.InitMode_BooleanSelect("Sel", "Was");
    // The first row alone would give a, but the Null in the second makes the whole call fail, so
    // no partial list comes back.
    EXPECT_EQ(view.Select_ColValList(0, "S"), "");  // a Null value has no text
    EXPECT_EQ(Reports(), Texts{"[clListSelectionExt:Select_ColValList] 94 - Invalid use of Null"});
}

TEST_F(ListSelection, ANullFilterFlagStopsTheListsBeingBuilt) {
    Use({"Sel", "Was", "Pass"},
        {{Bool(true), kNull, Bool(true)}, {Bool(true), kNull, kNull}, {Bool(true), kNull, Bool(true)}});
    // Sets the Pass column to true in each row, so the Null given with the table data is gone and
    // has to be written again afterwards.
    view.InitMode_Filter("Pass");
    view.ListObject().SetVal(1, 2, kNull);
    // Switching the selection on builds the lists row by row. Row 0 is entered, row 1 fails on its
    // Null flag and row 2 is never reached. The count is therefore 1 although three rows are
    // selected.
    view.InitMode_BooleanSelect("Sel", "Was");
    EXPECT_EQ(view.Select_SelectedRowCount(), 1);
    EXPECT_EQ(Reports(), Texts{"[clListSelection:BuildUserSelectArray] 94 - Invalid use of Null"});
}

}  // namespace
}  // namespace ostrel::testing
