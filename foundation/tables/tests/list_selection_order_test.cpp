// The list selection view: row order, filter, pattern rules, display columns, hidden repeats.

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "foundation/tables/list_selection.h"
#include "foundation/tables/list_selection_like.h"
#include "foundation/tables/tests/list_selection_fixture.h"
#include "foundation/values/error.h"

namespace ostrel::testing {
namespace {

// Number and description of the error that several tests expect. Each expected report puts its own
// bracketed source in front, so a subscript error raised by the view can be told from the same
// error raised by the table's ReadVal.
const std::string kSubscript = "9 - Subscript out of range";

// ---- row order

using ListSelectionSort = ListSelectionTest;

// One sort key over seven distinct values. Exact comparison puts the capitals A and B before a and
// b, because their character codes are lower.
TEST_F(ListSelectionSort, NullsFirstAscendingLastDescendingNumbersBeforeTextsCaseCounts) {
    // 10 and 2.5 tell numeric from textual order: compared as texts, "10" would come before "2.5".
    const Values values = {Txt("b"), Txt("B"), Txt("a"), kNull, Int(10), Variant(2.5), Txt("A")};
    std::vector<std::vector<Variant>> rows;
    // The second cell belongs to the order column. Sorting records row numbers there, so its
    // starting content does not matter.
    for (const Variant& v : values) rows.push_back({v, kEmpty});
    UseSorted({"V", "Ord"}, rows, "Ord");

    // Arguments come in pairs of column index and direction, where true means ascending.
    view.RowSort_Sort({Int(0), Bool(true)});
    EXPECT_EQ(Shown(0), (Values{kNull, Variant(2.5), Int(10), Txt("A"), Txt("B"), Txt("a"), Txt("b")}));
    // No two values compare equal here, so descending must be the exact reverse of the ascending
    // result, with Null moving from first to last.
    view.RowSort_Sort({Int(0), Bool(false)});
    EXPECT_EQ(Shown(0), (Values{Txt("b"), Txt("a"), Txt("B"), Txt("A"), Int(10), Variant(2.5), kNull}));
    EXPECT_EQ(TableColumn(0), values);  // the rows themselves never move
    EXPECT_EQ(Reports(), Texts{});
}

// The same three texts go through the view's sort and the table's own sort. The view ranks B (66)
// before a (97). The table treats b and B as equal, and they come out in the order they went in.
TEST_F(ListSelectionSort, TheViewComparesExactlyWhileTheTableIgnoresCase) {
    UseSorted({"V", "Ord"}, {{Txt("b"), kEmpty}, {Txt("B"), kEmpty}, {Txt("a"), kEmpty}}, "Ord");
    view.RowSort_Sort({Int(0), Bool(true)});
    EXPECT_EQ(Shown(0), (Values{Txt("B"), Txt("a"), Txt("b")}));

    clList plain = MakeList({"V"}, {{Txt("b")}, {Txt("B")}, {Txt("a")}});
    plain.SortListOnFields(0);
    EXPECT_EQ(Records(plain), (std::vector<Values>{{Txt("a")}, {Txt("b")}, {Txt("B")}}));
}

// Table order is B1 A2 B3 A1 B2. No two rows agree in both Grp and N, so a case that names both
// columns has exactly one right answer.
TEST_F(ListSelectionSort, LaterPairsSettleTheTiesOfTheFirst) {
    UseSorted({"Grp", "N", "Ord"},
              {{Txt("B"), Int(1), kEmpty},
               {Txt("A"), Int(2), kEmpty},
               {Txt("B"), Int(3), kEmpty},
               {Txt("A"), Int(1), kEmpty},
               {Txt("B"), Int(2), kEmpty}},
              "Ord");
    struct Case {
        Values pairs;
        std::string expected;
    };
    // In the last case N descends first: 3 gives B3, 2 is shared by A2 and B2, and 1 by A1 and B1.
    // The second pair, given as the texts "0" and "True", then puts A before B in both ties. A
    // column of -1 is skipped together with its direction, but that holds for a later pair; as the
    // first pair it is refused, as RefusedSortsLeaveTheOrderAsItWas shows.
    const std::vector<Case> cases = {
        {{Int(0), Bool(true), Int(1), Bool(true)}, "A1 A2 B1 B2 B3"},
        {{Int(0), Bool(true), Int(1), Bool(false)}, "A2 A1 B3 B2 B1"},
        {{Int(0), Bool(false), Int(1), Bool(true)}, "B1 B2 B3 A1 A2"},
        {{Int(0), Bool(true), Int(-1), Bool(false), Int(1), Bool(true)}, "A1 A2 B1 B2 B3"},  // -1 is skipped
        {{Int(1), Bool(false), Txt("0"), Txt("True")}, "B3 A2 B2 A1 B1"},  // pairs read as numbers and truths
    };
    for (const Case& c : cases) {
        // Without an argument this goes back to table order in the order column already chosen, so
        // no case starts from the result of the one before it.
        view.InitMode_RowSort();
        view.RowSort_Sort(c.pairs);
        std::string shown;
        for (int16_t p = 0; p < 5; ++p) {
            shown += (p ? " " : "") + view.Filter_ReadFilteredVal(p, 0).ToText() +
                     view.Filter_ReadFilteredVal(p, 1).ToText();
        }
        EXPECT_EQ(shown, c.expected);
    }
    EXPECT_EQ(Reports(), Texts{});
}

// Many rows with many ties: the order must be the one a plain stable sort gives on the keys.
TEST_F(ListSelectionSort, ALargeViewWithManyTiesEndsInKeyOrder) {
    std::vector<std::vector<Variant>> rows;
    // A fixed seed builds the same 300 rows on each run, so a failure can be reproduced.
    uint32_t seed = 12345;
    // A small linear congruential generator. The unsigned arithmetic wraps modulo 2^32 by
    // definition, and the result is taken from the upper 16 bits because the low bits of such a
    // generator repeat after short periods. The state is captured by reference, so each call moves
    // it on; the answer lies in 0 to n - 1.
    auto next = [&seed](uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    const Values texts = {Txt("a"), Txt("B"), Txt("b"), Txt("A")};
    for (int i = 0; i < 300; ++i) {
        // Six outcomes: 0 to 4 become numbers and 5 becomes Null. With four texts for K2 there are
        // 24 combinations of the first two keys, so among 300 rows at least one combination occurs
        // 13 times or more, and K3 has real ties to settle.
        const uint32_t k1 = next(6);
        rows.push_back({k1 == 5 ? kNull : Variant(static_cast<int>(k1)), texts[next(4)],
                        Variant(static_cast<int>(next(50))), kEmpty});
    }
    UseSorted({"K1", "K2", "K3", "Ord"}, rows, "Ord");
    view.RowSort_Sort({Int(0), Bool(true), Int(1), Bool(false), Int(2), Bool(true)});

    // The expected order is built with the exact comparison, the one the view uses. Ignoring case
    // would make a and A equal in K2 and give a different order.
    auto compare = [](const Variant& a, const Variant& b) { return CompareVariants(a, b, TextCompare::Exact); };
    // The reference sorts row numbers and leaves the rows in place, as the view does with its
    // order column.
    std::vector<size_t> expected(rows.size());
    std::iota(expected.begin(), expected.end(), 0);
    // Mirrors the three pairs given to RowSort_Sort: K1 ascending, K2 descending (hence c > 0) and
    // K3 ascending. A nonzero comparison settles the order at once; zero falls through to the next
    // key.
    std::stable_sort(expected.begin(), expected.end(), [&](size_t x, size_t y) {
        if (int c = compare(rows[x][0], rows[y][0])) return c < 0;
        if (int c = compare(rows[x][1], rows[y][1])) return c > 0;
        return compare(rows[x][2], rows[y][2]) < 0;
    });
    for (int16_t p = 0; p < 300; ++p) {
        for (int16_t k = 0; k < 3; ++k) {
            // Key values are compared, not row numbers. Rows that agree in all three keys may
            // therefore stand in either order without failing the test.
            ASSERT_EQ(view.Filter_ReadFilteredVal(p, k), rows[expected[static_cast<size_t>(p)]][static_cast<size_t>(k)])
                << "position " << p << " key " << k;
        }
    }
    // The order column holds a permutation of the table rows.
    Values order = TableColumn(3);
    // Equal keys would hide a row that is listed twice while its twin is lost. Sorting the order
    // entries and comparing them with 0 to 299 rules that out, since each number must then occur
    // exactly once.
    std::vector<int> seen;
    for (const Variant& v : order) seen.push_back(v.ToInteger());
    std::sort(seen.begin(), seen.end());
    for (int i = 0; i < 300; ++i) ASSERT_EQ(seen[static_cast<size_t>(i)], i);
    EXPECT_EQ(Reports(), Texts{});
}

// A view over more rows than 16 bits number sorts, filters and reads every one by its place.
TEST_F(ListSelectionSort, AViewPastSixteenBitsSortsAndFiltersEveryRow) {
    // More than 32767, the largest signed 16-bit value, so a row number or position held in an
    // int16_t anywhere along the way would overflow.
    constexpr int kRows = 40000;
    std::vector<std::vector<Variant>> rows;
    // N equals the table row number, and Flag is 0 in the first 100 rows and 1 in the other 39900.
    for (int i = 0; i < kRows; ++i) rows.push_back({Variant(i), Variant(i >= 100 ? 1 : 0), kEmpty, kEmpty});
    UseSorted({"N", "Flag", "Ord", "Pass"}, rows, "Ord");
    // Descending on N puts value 39999 - p at position p, which makes each expected value easy to
    // derive.
    view.RowSort_Sort({Int(0), Bool(false)});
    EXPECT_EQ(view.Filter_ReadFilteredVal(0, 0), Variant(kRows - 1));
    EXPECT_EQ(view.Filter_ReadFilteredVal(kRows - 1, 0), Variant(0));
    // The first position that no longer fits a signed 16-bit number. It must show 39999 - 32768 =
    // 7231.
    EXPECT_EQ(view.Filter_ReadFilteredVal(32768, 0), Variant(kRows - 1 - 32768));

    // Filter mode is switched on after the sort and must keep the descending order while it
    // narrows the rows.
    view.InitMode_Filter("Pass");
    view.Filter_FilterByCriteria(false, false, {Txt("Flag"), Int(1)});
    EXPECT_EQ(view.Filter_FilteredRowCount(), kRows - 100);
    // The 39900 passing rows run from 39999 down to 100, so the last filtered position is 39899
    // and shows 100.
    EXPECT_EQ(view.Filter_ReadFilteredVal(kRows - 101, 0), Variant(100));
    EXPECT_EQ(Reports(), Texts{});
}

// A refused sort must be all or nothing. The table starts as b, a, so a single ascending sort on V
// that slipped through would swap the rows and show up in the final check.
TEST_F(ListSelectionSort, RefusedSortsLeaveTheOrderAsItWas) {
    const std::string sortList = "[clListSelection:SortList] ";
    const std::string pairs =
        sortList + "1 - clListSelectionExt::RowSort_Sort() : error -  must have at least one pair of paired parameters";
    struct Case {
        Values pairs;
        std::string report;
    };
    // The first three lists are empty or have a column without its direction. Column 9 in a second
    // pair is refused although V alone would settle both rows, so the whole list is checked and
    // the valid first pair is not applied either. A column name is no substitute for an index: "V"
    // cannot be read as a number.
    const std::vector<Case> cases = {
        {{Int(0)}, pairs},
        {{}, pairs},
        {{Int(0), Bool(true), Int(1)}, pairs},
        {{Int(5), Bool(true)}, sortList + kSubscript},  // the first column must be a column
        {{Int(-1), Bool(true)}, sortList + kSubscript},
        {{Int(0), Bool(true), Int(9), Bool(true)}, sortList + kSubscript},
        {{Txt("V"), Bool(true)}, sortList + "13 - Type mismatch"},
    };
    UseSorted({"V", "Ord"}, {{Txt("b"), kEmpty}, {Txt("a"), kEmpty}}, "Ord");
    for (const Case& c : cases) view.RowSort_Sort(c.pairs);
    EXPECT_EQ(Shown(0), (Values{Txt("b"), Txt("a")}));
    // One report per case, in the order of the calls, so a case that stayed silent or reported
    // twice would fail the comparison.
    Texts expected;
    for (const Case& c : cases) expected.push_back(c.report);
    EXPECT_EQ(Reports(), expected);
}

// With one row or none there is nothing to order, and the row count is looked at before the
// arguments. The same incomplete lists that are reported for a table of two rows pass silently
// here.
TEST_F(ListSelectionSort, TablesOfFewerThanTwoRowsAreLeftAloneWhateverTheArguments) {
    UseSorted({"V", "Ord"}, {{Txt("b"), kEmpty}}, "Ord");
    view.RowSort_Sort({Int(0)});
    view.RowSort_Sort({});
    Use({"V", "Ord"}, {});
    view.RowSort_Sort({Int(0)});
    EXPECT_EQ(Reports(), Texts{});
}

// In a new view the index of the order column is 0, which is also a real column. Without the check
// on the mode, row numbers would be written over the 5 and 9 of column 0.
TEST_F(ListSelectionSort, SortingWithoutRowSortModeIsRefusedAndTouchesNoColumn) {
    Use({"V", "W"}, {{Int(5), Txt("b")}, {Int(9), Txt("a")}});
    view.RowSort_Sort({Int(1), Bool(true)});
    EXPECT_EQ(TableColumn(0), (Values{Int(5), Int(9)}));
    EXPECT_EQ(Reports(), Texts{"[clListSelection:SortList] 5 - Row sorting is not switched on"});
}

// The order column is ordinary table data that other code can overwrite, so each entry is checked
// when it is read. A bad entry gives Empty and a report; falling back to row 0 would show "first"
// in the wrong place.
TEST_F(ListSelectionSort, APositionWithoutAValidOrderEntryIsReportedNotReadAsRowZero) {
    UseSorted({"V", "Ord"}, {{Txt("first"), kEmpty}, {Txt("second"), kEmpty}, {Txt("third"), kEmpty}}, "Ord");
    // Position 1 gets a Null entry and position 2 points to row 7 of a table with three rows. The
    // two faults are reported differently, as error 94 and error 9.
    table->SetVal(1, 1, kNull);
    table->SetVal(2, 1, Int(7));
    EXPECT_EQ(view.Filter_ReadFilteredVal(0, 0), Txt("first"));
    EXPECT_EQ(view.Filter_ReadFilteredVal(1, 0), kEmpty);
    EXPECT_EQ(view.Filter_ReadFilteredVal(2, 0), kEmpty);
    EXPECT_EQ(view.Filter_ReadFilteredVal(3, 0), kEmpty);  // beyond the view
    EXPECT_EQ(Reports(), (Texts{"[clListSelection:Filter_ReadFilteredVal] 94 - Invalid use of Null",
                                "[clListSelection:Filter_ReadFilteredVal] " + kSubscript,
                                "[clListSelection:Filter_ReadFilteredVal] " + kSubscript}));
}

// ---- pattern rules

TEST(ListSelectionPattern, EachRuleOfThePatterns) {
    struct Case {
        const char* text;
        const char* pattern;
        bool matches;
    };
    // A hyphen at either end of a list stands for itself, and so does an exclamation mark outside
    // a list or after its first place. Wildcards inside a list lose their meaning. An empty list
    // takes up no character, so a[]b matches ab. In *a*b against aaab the first star must be able
    // to give up or take on characters until the rest fits. The bytes C3 A9 are one accented
    // letter in UTF-8.
    const std::vector<Case> cases = {
        {"Hello", "*ell*", true},
        {"Bell", "*ell*", true},
        {"ELL", "*ell*", false},  // case counts
        {"abc", "abc", true},
        {"abc", "ABC", false},
        {"abc", "ab", false},  // the whole text
        {"", "*", true},
        {"", "**", true},
        {"", "?", false},
        {"abc", "a?c", true},
        {"ac", "a?c", false},
        {"aXYc", "a*c", true},
        {"a1c", "a#c", true},
        {"abc", "a#c", false},
        {"b", "[a-c]", true},
        {"d", "[a-c]", false},
        {"B", "[a-c]", false},
        {"d", "[!a-c]", true},
        {"b", "[!a-c]", false},
        {"x", "[abx]", true},
        {"-", "[a-]", true},
        {"-", "[-a]", true},
        {"!", "!", true},
        {"a!", "a[b!]", true},
        {"x*y", "x[*]y", true},
        {"xzy", "x[*]y", false},
        {"a?", "a[?]", true},
        {"a#", "a[#]", true},
        {"[", "[[]", true},
        {"a]", "a]", true},
        {"ab", "a[]b", true},
        {"\xC3\xA9", "?", true},
        {"\xC3\xA9t\xC3\xA9", "?t?", true},  // one character, not one byte
        {"aaab", "*a*b", true},
        {"ab", "*a*b*c", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MatchesLikePattern(c.text, c.pattern), c.matches) << c.text << " like " << c.pattern;
    }
}

// A malformed pattern raises an error and is not treated as a plain mismatch. The filter passes
// the same error 93 on as a report.
TEST(ListSelectionPattern, AnUnfinishedListOrABackwardRangeIsAnInvalidPattern) {
    // The text abc lets the matcher reach the faulty list in each case; in a[bc the leading a
    // matches first.
    for (const char* pattern : {"[", "a[bc", "[c-a]"}) {
        try {
            MatchesLikePattern("abc", pattern);
            // Reached only if the call returned normally. The failure names the pattern and the
            // loop goes on with the next one.
            ADD_FAILURE() << pattern;
        } catch (const AppError& e) {
            EXPECT_EQ(e.number(), 93);
            EXPECT_EQ(e.description(), "Invalid pattern string");
        }
    }
}

// ---- filter

class ListSelectionFilter : public ListSelectionTest {
protected:
    // This override replaces the base set-up, so the base version has to be called explicitly.
    void SetUp() override {
        ListSelectionTest::SetUp();
        Use({"Id", "Name", "Pass"}, {{Int(0), Txt("Hello"), kEmpty},
                                     {Int(1), Txt("Bell"), kEmpty},
                                     {Int(2), Txt("ELL"), kEmpty},
                                     {Int(3), kNull, kEmpty},
                                     {Int(4), Txt(""), kEmpty},
                                     {Int(5), kEmpty, kEmpty},
                                     {Int(6), Txt("a1c"), kEmpty},
                                     {Int(7), Txt("%%NULL%%"), kEmpty},
                                     {Int(8), Int(3), kEmpty},
                                     {Int(9), Txt("[x]"), kEmpty},
                                     {Int(10), Txt("3"), kEmpty}});
        view.InitMode_Filter("Pass");
        // Leaves Pass out of the display, so display columns 0 and 1 are Id and Name and display
        // column 2 does not exist, although table column 2 does.
        view.Display_SetupColumns("Id,Name");
    }

    // Reads display column 0 of the filtered rows, which is Id as long as a test keeps the display
    // columns of SetUp.
    std::vector<int> Passing() {
        std::vector<int> ids;
        for (const Variant& v : Shown(0)) ids.push_back(v.ToInteger());
        return ids;
    }
};

using ListSelectionFilterOwnTable = ListSelectionTest;

// Criteria come in pairs of column and value, and a row passes when each pair matches. A pattern
// search looks for the value anywhere in the text, while equality also compares the type. Rows
// that fail are not reported.
TEST_F(ListSelectionFilter, EachCriterionRule) {
    const std::vector<int> all = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    struct Case {
        bool omitIfEmpty, useLike;
        Values criteria;
        std::vector<int> passing;
    };
    const std::vector<Case> cases = {
        {false, true, {Txt("Name"), Txt("ell")}, {0, 1}},  // containment, case counts
        {false, true, {Txt("Name"), Txt("ELL")}, {2}},
        {false, true, {Txt("Name"), Txt("a#c")}, {6}},  // the value keeps the pattern rules
        {false, true, {Txt("Name"), Txt("?")}, {0, 1, 2, 3, 6, 7, 8, 9, 10}},
        {false, true, {Txt("Name"), Txt("[!a-zA-Z%]")}, {6, 8, 9, 10}},
        {false, true, {Txt("Name"), Txt("[[]")}, {9}},
        {false, false, {Txt("Name"), Txt("ELL")}, {2}},  // equality, case counts
        {false, false, {Txt("Name"), Txt("ell")}, {}},
        {false, false, {Txt("Name"), Int(3)}, {8}},  // a number never equals a text
        {false, false, {Txt("Name"), Txt("3")}, {10}},
        {false, false, {Txt("Name"), kNull}, {3, 7}},  // Null and its stand-in
        {false, true, {Txt("Name"), kNull}, {3, 7}},
        {false, false, {Txt("Name"), Txt("")}, {4, 5}},  // Empty counts as the empty text
        {false, true, {Txt("Name"), Txt("")}, all},
        {true, false, {Txt("Name"), Txt("")}, all},  // an empty criterion is left out
        {true, true, {Txt("Name"), kNull}, all},
        {true, false, {Txt("-Name"), Txt("3")}, all},  // marked 0-4 counts as empty
        {false, false, {Txt("-Name"), Txt("3")}, {10}},
        {true, false, {Int(-1), Int(3)}, all},  // a negative number marks column 1
        {false, false, {Int(-1), Int(3)}, {8}},
        {true, false, {Txt("Name"), Txt("3")}, {10}},  // unmarked, 3 is a value
        {true, false, {Txt("-Name"), Txt("5")}, {}},
        {false, false, {kNull, Int(4)}, {4}},                           // a Null column element is column 0
        {false, true, {Txt("name"), Txt("ell"), Int(0), Int(1)}, {1}},  // every criterion must match
        {false, true, {Txt("Name"), Txt("ell"), Txt("Id"), Txt("")}, {0, 1}},
    };
    for (const Case& c : cases) {
        // A Null criterion is shown by its type name alone, because asking a Null for its text
        // raises an error.
        SCOPED_TRACE(c.criteria[1].TypeName() + " " + (c.criteria[1].IsNull() ? "" : c.criteria[1].ToText()));
        // Nothing is reset between cases: each filtering starts again from the full table and does
        // not narrow the result before it.
        view.Filter_FilterByCriteria(c.omitIfEmpty, c.useLike, c.criteria);
        EXPECT_EQ(Passing(), c.passing);
    }
    EXPECT_EQ(Reports(), Texts{});
}

// Rows that fail must be written too. InitMode_Filter has set the whole column to true, so a row
// left unwritten would still count as passing.
TEST_F(ListSelectionFilter, TheOutcomeOfEachRowIsWrittenIntoTheFilterColumn) {
    view.Filter_FilterByCriteria(false, false, {Txt("Id"), Int(1)});
    Values expected(11, Bool(false));
    expected[1] = Bool(true);
    EXPECT_EQ(TableColumn(2), expected);
    EXPECT_EQ(view.Filter_FilteredRowCount(), 1);
}

// The criterion is the empty text on purpose. Empty counts as the empty text, so a missing column
// that was simply read as Empty would let both rows through. The table reports the failed read
// once for each row.
TEST_F(ListSelectionFilterOwnTable, ACriterionOnAColumnTheTableLacksMatchesNothing) {
    Use({"Id", "Pass"}, {{Int(0), kEmpty}, {Int(1), kEmpty}});
    view.InitMode_Filter("Pass");
    view.Filter_FilterByCriteria(false, false, {Txt("Nowhere"), Txt("")});
    EXPECT_EQ(view.Filter_FilteredRowCount(), 0);
    EXPECT_EQ(Reports(), (Texts{"[clList:ReadVal] " + kSubscript, "[clList:ReadVal] " + kSubscript}));
}

// After a failed filtering no filtered position is valid: reads report instead of answering
// with view position 0.
TEST_F(ListSelectionFilter, AReadAfterAFailedFilteringIsReported) {
    // Starts from a good result of two rows, so that the failures below have something old they
    // could wrongly show.
    view.Filter_FilterByCriteria(false, true, {Txt("Name"), Txt("ell")});
    ASSERT_EQ(view.Filter_FilteredRowCount(), 2);
    const std::string read = "[clListSelection:Filter_ReadFilteredVal] " + kSubscript;

    view.Filter_FilterByCriteria(false, true, {Txt("Name")});  // before the row pass
    EXPECT_EQ(view.Filter_FilteredRowCount(), 2);              // the count stays as it was
    EXPECT_EQ(view.Filter_ReadFilteredVal(0, 1), kEmpty);
    // The pattern is looked at when a row is compared, so this failure comes after the old result
    // has been given up, and the count is 0. In the failure above the count was still 2, so a
    // count above 0 does not prove that positions can be read.
    view.Filter_FilterByCriteria(false, true, {Txt("Name"), Txt("[")});  // during the row pass
    EXPECT_EQ(view.Filter_FilteredRowCount(), 0);
    EXPECT_EQ(view.Filter_ReadFilteredVal(0, 1), kEmpty);
    EXPECT_EQ(Reports(),
              (Texts{"[clListSelection:SetSelectedUsingCriteria] 1 - clListSelection::SetSelectedUsingCriteria() "
                     ": error -  must have at least one pair of paired parameters",
                     read, "[clListSelection:SetSelectedUsingCriteria] 93 - Invalid pattern string", read}));

    // The failures leave no lasting damage: the next valid filtering makes the positions readable
    // again.
    view.Filter_FilterByCriteria(false, true, {Txt("Name"), Txt("ell")});
    EXPECT_EQ(Shown(1), (Values{Txt("Hello"), Txt("Bell")}));
}

// Two rows pass, so positions 0 and 1 are valid. FilterSelectCount can be written from outside, so
// reads are checked against the list itself and not against that number.
TEST_F(ListSelectionFilter, EveryFilteredPositionIsChecked) {
    view.Filter_FilterByCriteria(false, true, {Txt("Name"), Txt("ell")});
    view.FilterSelectCount = 11;  // a caller's count does not widen the list
    const std::string read = "[clListSelection:Filter_ReadFilteredVal] " + kSubscript;
    EXPECT_EQ(view.Filter_ReadFilteredVal(1, 1), Txt("Bell"));
    EXPECT_EQ(view.Filter_ReadFilteredVal(2, 1), kEmpty);
    EXPECT_EQ(view.Filter_ReadFilteredVal(-1, 1), kEmpty);
    EXPECT_EQ(view.Filter_ReadFilteredVal(0, 2), kEmpty);  // beyond the display columns
    EXPECT_EQ(Reports(), (Texts{read, read, read}));
}

// The index of the filter column is 0 before the mode is switched on. Without the check, the
// failed match of row 0 would put false over its Id of 5.
TEST_F(ListSelectionFilterOwnTable, FilteringWithoutFilterModeIsRefusedAndTouchesNoColumn) {
    Use({"Id", "Name"}, {{Int(5), Txt("a")}});
    view.Filter_FilterByCriteria(false, false, {Txt("Name"), Txt("b")});
    EXPECT_EQ(TableColumn(0), (Values{Int(5)}));
    EXPECT_EQ(Reports(), Texts{"[clListSelection:SetSelectedUsingCriteria] 5 - Filter mode is not switched on"});
}

// Row x never matches [abc], so it must stay out whatever the order. The other three are listed in
// the current view order, which is still table order before the first sort.
TEST_F(ListSelectionFilterOwnTable, TheFilteredListFollowsTheViewOrder) {
    Use({"Id", "Name", "Pass", "Ord"}, {{Int(0), Txt("b"), kEmpty, kEmpty},
                                        {Int(1), Txt("x"), kEmpty, kEmpty},
                                        {Int(2), Txt("a"), kEmpty, kEmpty},
                                        {Int(3), Txt("c"), kEmpty, kEmpty}});
    view.InitMode_Filter("Pass");
    view.InitMode_RowSort("Ord");
    view.Filter_FilterByCriteria(false, true, {Txt("Name"), Txt("[abc]")});
    EXPECT_EQ(Shown(1), (Values{Txt("b"), Txt("a"), Txt("c")}));
    // No new filtering follows the sort, so the sort itself has to bring the filtered list into
    // the new order.
    view.RowSort_Sort({Int(1), Bool(true)});
    EXPECT_EQ(Shown(1), (Values{Txt("a"), Txt("b"), Txt("c")}));
    view.RowSort_Sort({Int(1), Bool(false)});
    EXPECT_EQ(Shown(1), (Values{Txt("c"), Txt("b"), Txt("a")}));
    EXPECT_EQ(Reports(), Texts{});
}

// The two zeros mean different things: the view counts no passing row, while the table finds hello
// in column 1 at row 0, which holds Hello.
TEST_F(ListSelectionFilter, TheViewFiltersExactlyWhileTheTableSearchesWithoutRegardToCase) {
    view.Filter_FilterByCriteria(false, false, {Txt("Name"), Txt("hello")});
    EXPECT_EQ(view.Filter_FilteredRowCount(), 0);
    EXPECT_EQ(view.ListObject().LocateVal({Txt("hello"), Int(1)}), 0);
}

// ---- display columns and hidden repeats

using ListSelectionDisplay = ListSelectionTest;

TEST_F(ListSelectionDisplay, ColumnsChosenAndNamed) {
    // The quoted names keep their mixed case, which the exact checks on field names below depend
    // on.
    view.AddRecordSet(false, "SELECT * FROM (VALUES ('Ann', 'C1', 4)) AS t(\"Name\", \"Code\", \"Qty\")");
    // Each part is a field name with an optional display name after the separator; blanks around
    // both are dropped, so " Qty as Amount " gives Qty and Amount.
    view.Display_SetupColumns("Name AS Grower name,Code, Qty as Amount ");
    EXPECT_EQ(view.Display_ColCount(), 3);
    EXPECT_EQ(view.Display_ColDisplayName(0), "Grower name");
    EXPECT_EQ(view.Display_ColDisplayName(1), "Code");
    EXPECT_EQ(view.Display_ColDisplayName(2), "Amount");  // the separator in lower case splits too
    EXPECT_EQ(view.ListObject().ReadDisplayName(0), "Grower name");
    // The second argument asks for the name in square brackets; without it the plain name comes
    // back.
    EXPECT_EQ(view.Display_ColFieldName(0, true), Txt("[Name]"));
    EXPECT_EQ(view.Display_ColFieldName(2), Txt("Qty"));
    EXPECT_EQ(view.Filter_ReadFilteredVal(0, 2), Variant(4));

    // A new list replaces the old one completely: one display column remains, and position 0 now
    // stands for table column 2.
    view.Display_SetupColumns("Qty");
    EXPECT_EQ(view.Display_ColCount(), 1);
    EXPECT_EQ(view.Display_ColDisplayName(0), "Qty");
    EXPECT_EQ(view.ListObject().ReadDisplayName(0), "Grower name");  // a column not named keeps its name
    // Index 1 was valid before the shorter list and is now just past its end. These lookups answer
    // with "-1", Null or an empty text and report nothing, unlike reads of values.
    for (int16_t field : {int16_t{-1}, int16_t{1}, int16_t{50}}) {
        EXPECT_EQ(view.Display_ColBaseListIndex(field), "-1");
        EXPECT_EQ(view.Display_ColFieldName(field), kNull);
        EXPECT_EQ(view.Display_ColDisplayName(field), "");
    }
    EXPECT_EQ(view.Display_ColBaseListIndex(0), "2");
    EXPECT_EQ(Reports(), Texts{});
}

TEST_F(ListSelectionDisplay, ColumnsTheTableLacksAndAnUnfinishedList) {
    Use({"Name", "Code"}, {{Txt("Ann"), Txt("C1")}});
    // Splits into four parts: Code, Bogus and two empty ones. Bogus is reported and passed over.
    // The first empty part is reported as well, but then the work stops with error 94, so the
    // fourth part is never looked up and '' appears in one report only. The column count is still
    // 4.
    view.Display_SetupColumns("Code,Bogus,,");
    EXPECT_EQ(view.Display_ColCount(), 4);
    EXPECT_EQ(view.Display_ColBaseListIndex(0), "1");
    EXPECT_EQ(view.Display_ColBaseListIndex(1), "-1");
    EXPECT_EQ(view.Display_ColBaseListIndex(2), "-1");
    EXPECT_EQ(view.Display_ColBaseListIndex(3), "-1");  // never read: no column, not column 0
    // The display column exists, so the view's own check lets it through; the table then refuses
    // column -1 and reports it.
    EXPECT_EQ(view.Filter_ReadFilteredVal(0, 3), kEmpty);
    EXPECT_EQ(Reports(),
              (Texts{"clListSelection::SetColDisplayNames - Column 'Bogus' not found in clList object !",
                     "clListSelection::SetColDisplayNames - Column '' not found in clList object !",
                     "[clListSelection:SetColDisplay] 94 - Invalid use of Null", "[clList:ReadVal] " + kSubscript}));
}

TEST_F(ListSelectionDisplay, DisplayColumnsAreFoundByExactName) {
    view.AddRecordSet(false, "SELECT 1 AS \"Id\", 'C1' AS \"Code\"");
    EXPECT_EQ(view.Display_ColIndexFromFieldName("Code"), "1");
    EXPECT_EQ(view.Display_ColIndexFromFieldName("code"), "-1");
    EXPECT_EQ(view.ListObject().FieldRefFromFieldName("code"), 1);  // the table ignores case
    EXPECT_EQ(Reports(), Texts{});
    // The second argument switches on the report for a name that is not found; the lookup of
    // "code" above left it off and stayed silent. The apostrophe is doubled in the message.
    EXPECT_EQ(view.Display_ColIndexFromFieldName("O'Brien", true), "-1");
    EXPECT_EQ(view.Filter_ReadFilteredValByColName(0, "Code"), Txt("C1"));
    // Two reports result: one for the unknown name, and one for the read, which still goes ahead
    // with the index of -1.
    EXPECT_EQ(view.Filter_ReadFilteredValByColName(0, "code"), kEmpty);
    EXPECT_EQ(Reports(), (Texts{"Field 'O''Brien' could not be found !", "Field 'code' could not be found !",
                                "[clListSelection:Filter_ReadFilteredVal] " + kSubscript}));
}

// Three runs of the key have two rows each: A, B and Null. The small a starts a run of its own
// because keys are compared exactly, and two Nulls in a row count as a repeat. A hidden value
// shows as the empty text, which keeps it apart from a real Null.
TEST_F(ListSelectionDisplay, HiddenRepeatsShowAValueOnlyOnTheFirstRowOfARunOfTheKey) {
    view.AddRecordSet(
        false,
        "SELECT * FROM (VALUES ('A', 'x', true), ('A', 'y', true), ('a', 'q', true), ('B', 'z', true),"
        " ('B', 'z', true), (NULL, 'v', true), (NULL, 'u', true)) AS t(\"Grower\", \"Variety\", \"Pass\")");
    // The first argument lists the columns that hide repeats, the second names the key. Nowhere is
    // ignored without a report.
    view.Display_SetupHideRepeatColumns("Grower, Nowhere", "Grower");
    EXPECT_EQ(Shown(0, false), (Values{Txt("A"), Txt(""), Txt("a"), Txt("B"), Txt(""), kNull, Txt("")}));
    EXPECT_EQ(Shown(1, false), (Values{Txt("x"), Txt("y"), Txt("q"), Txt("z"), Txt("z"), Txt("v"), Txt("u")}));
    // With true, the values come back as stored, and nothing is hidden.
    EXPECT_EQ(Shown(0, true), TableColumn(0));

    // The key decides, not the value shown: y and u disappear although they differ from the x and
    // v above them, because their Grower repeats.
    view.Display_SetupHideRepeatColumns("Variety", "Grower");  // flags add up; the key is replaced
    EXPECT_EQ(Shown(1, false), (Values{Txt("x"), Txt(""), Txt("q"), Txt("z"), Txt(""), Txt("v"), Txt("")}));

    // Repeats are judged in filtered order: without row 1, row 2 follows row 0.
    view.InitMode_Filter("Pass");
    // Looks for a character other than y in Variety, so only row 1 drops out.
    view.Filter_FilterByCriteria(false, true, {Txt("Variety"), Txt("[!y]")});
    EXPECT_EQ(Shown(0, false), (Values{Txt("A"), Txt("a"), Txt("B"), Txt(""), kNull, Txt("")}));

    // Grower and Variety are still marked as hiding repeats, but without a key no row can count as
    // a repeat.
    view.Display_SetupHideRepeatColumns("Grower", "Nowhere");  // no key column: nothing is hidden
    EXPECT_EQ(Shown(0, false), (Values{Txt("A"), Txt("a"), Txt("B"), Txt("B"), kNull, kNull}));
    EXPECT_EQ(Reports(), Texts{});
}

}  // namespace
}  // namespace ostrel::testing
