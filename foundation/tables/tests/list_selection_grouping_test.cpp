// The list selection view: group boundaries, group numbers and counts.

#include <gtest/gtest.h>

#include "foundation/tables/list_selection.h"
#include "foundation/tables/tests/list_selection_fixture.h"

namespace ostrel::testing {
namespace {

using ListSelectionGrouping = ListSelectionTest;

// Follows the bracketed tag of the failing view method in a report.
const std::string kNullUse = "94 - Invalid use of Null";

// Puts the group values in the first column and leaves the other two Empty, ready for the group
// numbers and counts. A cell still Empty afterwards was not written.
std::vector<std::vector<Variant>> GroupRows(const Values& groups) {
    std::vector<std::vector<Variant>> rows;
    for (const Variant& g : groups) rows.push_back({g, kEmpty, kEmpty});
    return rows;
}

TEST_F(ListSelectionGrouping, NumbersAndCountsOfRunsInViewOrder) {
    struct Case {
        Values groups;
        Values numbers, counts;
        int16_t result;
    };
    // In the first case the value changes at row 2, so the numbers run 1, 1, 2, 2, 2. Each row
    // also gets the size of its whole group, 2 or 3. Only neighbouring rows are compared, which is
    // why A, B, A makes three groups.
    const std::vector<Case> cases = {
        {{Txt("A"), Txt("A"), Txt("B"), Txt("B"), Txt("B")},
         {Lng(1), Lng(1), Lng(2), Lng(2), Lng(2)},
         {Lng(2), Lng(2), Lng(3), Lng(3), Lng(3)},
         2},
        {{Txt("A")}, {Lng(1)}, {Lng(1)}, 1},
        {{Txt("A"), Txt("B"), Txt("A")},
         {Lng(1), Lng(2), Lng(3)},
         {Lng(1), Lng(1), Lng(1)},
         3},                                                            // a value that comes back
        {{Txt("a"), Txt("A")}, {Lng(1), Lng(2)}, {Lng(1), Lng(1)}, 2},  // case counts
        {{Int(1), Txt("1")}, {Lng(1), Lng(2)}, {Lng(1), Lng(1)}, 2},    // a number is no text
        {{kEmpty, Int(0), Variant(0.0)}, {Lng(1), Lng(1), Lng(1)}, {Lng(3), Lng(3), Lng(3)}, 1},  // Empty counts as 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.groups));
        Use({"Grp", "Num", "Cnt"}, GroupRows(c.groups));
        view.Grouping_SetupColumns("Grp");
        // The names of the target columns are matched without regard to case, so "cnt" finds Cnt.
        // The result is the number of groups.
        EXPECT_EQ(view.Grouping_CreateGroupNumsAndCounts("Num", "cnt"), c.result);
        EXPECT_EQ(TableColumn(1), c.numbers);
        EXPECT_EQ(TableColumn(2), c.counts);
    }
    EXPECT_EQ(Reports(), Texts{});
}

TEST_F(ListSelectionGrouping, AnEmptyTableHasNoGroupsAndAnEmptyCountNameWritesNumbersOnly) {
    Use({"Grp", "Num", "Cnt"}, {});
    view.Grouping_SetupColumns("Grp");
    // No rows means a result of 0 without a report. A refusal also returns 0, but it leaves a
    // message.
    EXPECT_EQ(view.Grouping_CreateGroupNumsAndCounts("Num", "Cnt"), 0);

    Use({"Grp", "Num", "Cnt"}, GroupRows({Txt("A"), Txt("B")}));
    // The grouping set up before the table was exchanged still applies, so it isn't repeated. An
    // empty count name means no counts are wanted; a name the table lacks is refused instead.
    EXPECT_EQ(view.Grouping_CreateGroupNumsAndCounts("Num", ""), 2);
    EXPECT_EQ(TableColumn(1), (Values{Lng(1), Lng(2)}));
    EXPECT_EQ(TableColumn(2), (Values{kEmpty, kEmpty}));
    EXPECT_EQ(Reports(), Texts{});
}

TEST_F(ListSelectionGrouping, TheThreeRefusalsLeaveTheTableUnchanged) {
    struct Case {
        std::string groupColumns, numberName, countName, message;
    };
    // In the second case the number column exists but must stay Empty as well, so both names have
    // to be checked before anything is written.
    const std::vector<Case> cases = {
        {"Grp", "Nope", "Cnt", "Designated 'Group Number Field Name' not found in list !"},
        {"Grp", "Num", "Nope", "Designated 'Group Count Field Name' not found in list !"},
        {"", "Num", "Cnt",
         "Must define sorting columns before calling function 'Grouping_CreateGroupNumsAndCounts()' !"},
    };
    // The log isn't emptied between the cases, so the expected messages add up in the order of the
    // calls.
    Texts expected;
    for (const Case& c : cases) {
        Use({"Grp", "Num", "Cnt"}, GroupRows({Txt("A"), Txt("B")}));
        view.Grouping_SetupColumns(c.groupColumns);
        EXPECT_EQ(view.Grouping_CreateGroupNumsAndCounts(c.numberName, c.countName), 0);
        EXPECT_EQ(TableColumn(1), (Values{kEmpty, kEmpty}));
        EXPECT_EQ(TableColumn(2), (Values{kEmpty, kEmpty}));
        expected.push_back(c.message);
    }
    EXPECT_EQ(Reports(), expected);
}

TEST_F(ListSelectionGrouping, OneOfTwoGroupingColumnsCanDecideAlone) {
    struct Case {
        std::string choice;
        Values numbers;
        int16_t result;
    };
    // The rows are (A, x), (A, y), (B, y), (B, y). With both columns a change in either starts a
    // group, at rows 1 and 2. Grp alone changes at row 2 and Sub alone at row 1.
    const std::vector<Case> cases = {
        {"", {Lng(1), Lng(2), Lng(3), Lng(3)}, 3},
        {"Grp", {Lng(1), Lng(1), Lng(2), Lng(2)}, 2},
        {"Sub", {Lng(1), Lng(2), Lng(2), Lng(2)}, 2},
    };
    for (const Case& c : cases) {
        Use({"Grp", "Sub", "Num"}, {{Txt("A"), Txt("x"), kEmpty},
                                    {Txt("A"), Txt("y"), kEmpty},
                                    {Txt("B"), Txt("y"), kEmpty},
                                    {Txt("B"), Txt("y"), kEmpty}});
        view.Grouping_SetupColumns("Grp,Sub");
        // The third argument names the one grouping column that decides; empty text lets them all
        // decide.
        EXPECT_EQ(view.Grouping_CreateGroupNumsAndCounts("Num", "", c.choice), c.result) << c.choice;
        EXPECT_EQ(TableColumn(2), c.numbers) << c.choice;
    }
    EXPECT_EQ(Reports(), Texts{});
}

TEST_F(ListSelectionGrouping, GroupsFollowTheViewOrder) {
    UseSorted({"Grp", "Num", "Cnt", "Ord"},
              {{Txt("B"), kEmpty, kEmpty, kEmpty},
               {Txt("A"), kEmpty, kEmpty, kEmpty},
               {Txt("B"), kEmpty, kEmpty, kEmpty},
               {Txt("A"), kEmpty, kEmpty, kEmpty}},
              "Ord");
    view.Grouping_SetupColumns("Grp");
    // Before any sort the view shows the rows in table order, B, A, B, A, so each row is a group
    // of its own.
    EXPECT_EQ(view.Grouping_CreateGroupNumsAndCounts("Num", "Cnt"), 4);
    view.RowSort_Sort({Int(0), Bool(true)});
    EXPECT_EQ(view.Grouping_CreateGroupNumsAndCounts("Num", "Cnt"), 2);
    // Sorted, the view shows table rows 1 and 3 (A) before 0 and 2 (B). A becomes group 1 and B
    // group 2, replacing the numbers of the first call.
    EXPECT_EQ(TableColumn(1), (Values{Lng(2), Lng(1), Lng(2), Lng(1)}));  // written at each row's table row
    EXPECT_EQ(TableColumn(2), (Values{Lng(2), Lng(2), Lng(2), Lng(2)}));
    EXPECT_EQ(Reports(), Texts{});
}

TEST_F(ListSelectionGrouping, ANullInAGroupingColumnKeepsTheRowInTheCurrentGroup) {
    Use({"Grp", "Num", "Cnt"}, GroupRows({Txt("A"), kNull, Txt("A"), Txt("B")}));
    view.Grouping_SetupColumns("Grp");
    EXPECT_EQ(view.Grouping_CreateGroupNumsAndCounts("Num", "Cnt"), 2);
    EXPECT_EQ(TableColumn(1), (Values{Lng(1), Lng(1), Lng(1), Lng(2)}));
    EXPECT_EQ(TableColumn(2), (Values{Lng(3), Lng(3), Lng(3), Lng(1)}));
    // The single report shows that the Null row did not become the value compared against. Had it
    // done so, the A after it would have failed in the same way. Group 1 thus covers three rows.
    EXPECT_EQ(Reports(), Texts{"[clListSelection:Grouping_IsAnyGroupBoundary] " + kNullUse});
}

TEST_F(ListSelectionGrouping, WalkingTheViewFindsFirstAndLastRows) {
    Use({"Grp", "Num", "Cnt"}, GroupRows({Txt("A"), Txt("A"), Txt("B")}));
    view.Grouping_SetupColumns("Grp");
    // Records the B of the last row on purpose: position 0 has to count as a first row even when
    // the recorded group is a different one.
    view.Grouping_SetMatchVals(2);
    EXPECT_TRUE(view.Grouping_IsAnyGroupFirstRow(0));  // whatever group is recorded
    std::vector<int> firsts, lasts;
    for (int16_t p = 0; p < 3; ++p) {
        if (view.Grouping_IsAnyGroupFirstRow(p)) {
            // The recorded values must follow the walk. Without this call position 1, an A, would
            // still be compared with the B recorded above and pass for a first row.
            view.Grouping_SetMatchVals(p);
            firsts.push_back(p);
        }
        if (view.Grouping_IsAnyGroupLastRow(p)) lasts.push_back(p);
    }
    EXPECT_EQ(firsts, (std::vector<int>{0, 2}));
    EXPECT_EQ(lasts, (std::vector<int>{1, 2}));
    // Position 2 closes its group only because the view ends there. Passing true takes the end of
    // the view out of the test.
    EXPECT_FALSE(view.Grouping_IsAnyGroupLastRow(2, true));
    EXPECT_EQ(Reports(), Texts{});
}

TEST_F(ListSelectionGrouping, BoundariesByGroupIndexOrName) {
    Use({"Grp", "Sub"}, {{Txt("A"), Txt("x")}, {Txt("A"), Txt("y")}});
    view.Grouping_SetupColumns("grp, SUB");  // set up without regard to case
    // Records (A, x). Row 1 holds (A, y), so group index 1 sees a boundary there and index 0 does
    // not.
    view.Grouping_SetMatchVals(0);
    struct Case {
        Variant argument;
        bool boundary;
        std::string report;
    };
    const std::string boundary = "[clListSelection:Grouping_IsGroupBoundary] ";
    // Two kinds of failure are told apart. An unknown name, a Null and -1 give the "not found"
    // message, while other indexes outside the two groups, such as 2 and -2, raise the subscript
    // error. All of them return false.
    const std::vector<Case> cases = {
        {Txt("1"), true, ""},  // numeric text is a group index
        {Int(0), false, ""},
        {Variant(1.0), true, ""},
        {Txt("Sub"), true, ""},
        {Txt("Grp"), false, ""},
        {Txt("sub"), false, "clListSelection::Grouping_IsGroupBoundary - Column 'sub' not found in clList object !"},
        {kNull, false, "clListSelection::Grouping_IsGroupBoundary - Column '' not found in clList object !"},
        {Int(-1), false, "clListSelection::Grouping_IsGroupBoundary - Column '-1' not found in clList object !"},
        {Int(2), false, boundary + "9 - Subscript out of range"},
        {Int(-2), false, boundary + "9 - Subscript out of range"},
    };
    Texts expected;
    for (const Case& c : cases) {
        EXPECT_EQ(view.Grouping_IsGroupBoundary(1, c.argument), c.boundary) << ::testing::PrintToString(c.argument);
        if (!c.report.empty()) expected.push_back(c.report);
    }
    // The columns were set up as "grp, SUB", yet the lookup goes by the table's own spelling,
    // "Sub".
    EXPECT_EQ(view.Grouping_GroupIndexFromColName("Sub"), 1);
    EXPECT_EQ(view.Grouping_GroupIndexFromColName("sub"), -1);  // found only in its exact case
    EXPECT_EQ(Reports(), expected);
}

TEST_F(ListSelectionGrouping, TheCurrentMatchValueAsATruth) {
    Use({"N", "T", "Z", "W"}, {{Int(3), Txt("abc"), Int(0), Txt("True")}});
    view.Grouping_SetupColumns("N,T,Z,W");
    EXPECT_FALSE(view.Grouping_CurrentMatchVal(Int(0)));  // nothing recorded yet: Empty
    view.Grouping_SetMatchVals(0);
    EXPECT_TRUE(view.Grouping_CurrentMatchVal(Int(0)));
    EXPECT_TRUE(view.Grouping_CurrentMatchVal(Txt("N")));
    EXPECT_FALSE(view.Grouping_CurrentMatchVal(Txt("Z")));
    // Numeric text is taken as a group index, not a value: "3" selects W, whose text "True"
    // converts to true.
    EXPECT_TRUE(view.Grouping_CurrentMatchVal(Txt("3")));
    // "abc" has no truth value, so the conversion fails with a type mismatch and the answer is
    // false.
    EXPECT_FALSE(view.Grouping_CurrentMatchVal(Txt("T")));
    EXPECT_FALSE(view.Grouping_CurrentMatchVal(Txt("nope")));
    EXPECT_EQ(Reports(),
              (Texts{"[clListSelection:Grouping_CurrentMatchVal] 13 - Type mismatch",
                     "clListSelection::Grouping_CurrentMatchVal - Column 'nope' not found in clList object !"}));
}

TEST_F(ListSelectionGrouping, ColumnsTheTableLacksTakePartInNoTest) {
    Use({"Sub", "Grp", "Num"},
        {{Txt("x"), Txt("A"), kEmpty}, {Txt("y"), Txt("A"), kEmpty}, {Txt("y"), Txt("B"), kEmpty}});
    view.Grouping_SetupColumns("Nope");
    // The unknown column was reported at setup but is no refusal here: all the rows fall into one
    // group, and the result is 1 rather than 0.
    EXPECT_EQ(view.Grouping_CreateGroupNumsAndCounts("Num", ""), 1);  // no boundary anywhere
    EXPECT_EQ(TableColumn(2), (Values{Lng(1), Lng(1), Lng(1)}));

    view.Grouping_SetupColumns("Grp");
    view.Grouping_SetupColumns("Grp,Nope,");
    // The comma at the end makes a third, empty item. All three are counted, although Grp is the
    // only one that can start a group.
    EXPECT_EQ(view.GroupingColCount, 3);
    // The unreadable last item is no column at all: column 0 (Sub) does not start groups.
    EXPECT_EQ(view.Grouping_CreateGroupNumsAndCounts("Num", ""), 2);
    // The change from A to B at row 2 is the one boundary. Had Sub taken part, its change from x
    // to y would have started another group at row 1.
    EXPECT_EQ(TableColumn(2), (Values{Lng(1), Lng(1), Lng(2)}));
    EXPECT_EQ(Reports(), (Texts{"clListSelection::Grouping_SetupColumns - Column 'Nope' not found in clList object !",
                                "clListSelection::Grouping_SetupColumns - Column 'Nope' not found in clList object !",
                                "[clListSelection:Grouping_SetupColumns] " + kNullUse}));
}

}  // namespace
}  // namespace ostrel::testing
