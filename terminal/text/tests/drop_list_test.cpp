/*
 * Drives the scrolling drop list from delimited text and from SQL queries, checking the printed
 * window, the selection and the event state. Setup loads the rows and prints the window; after
 * that each event is read into the shared state and offered to ProcessInput. The list moves its
 * selection on arrow keys but leaves those events to the screen. It takes Enter, a complete row
 * number or the cancel trigger, sets the marker RFW_MULTILIST and puts the row's zero-based index,
 * or -1 for a cancel, in LastInput. The chosen row's values can be read until the next event that
 * the list does not take.
 */
#include "terminal/text/drop_list.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "foundation/values/helpers.h"
#include "platform/rfterm/terminal.h"
#include "terminal/text/list_columns.h"
#include "terminal/text/tests/text_terminal_fixture.h"

namespace ostrel::testing {
namespace {

constexpr int kTop = 2;     // the window's first screen row
constexpr int kWindow = 5;  // rows in the window

// "10,Row01,20,Row02,...": an identifier and a name a row.
std::string Rows(int count) {
    // Identifiers are ten times the row number so that number, index and identifier cannot be
    // confused: row 3 is typed as 3, has index 2 and identifier 30. A count of 0 gives an empty
    // string and so an empty list.
    std::string text;
    for (int i = 1; i <= count; ++i) {
        if (!text.empty()) text += ",";
        text += std::to_string(i * 10) + ",Row" + ZeroPadNumber(static_cast<int16_t>(i), 2);
    }
    return text;
}

// Takes a zero-based index, so 0 gives "Row01 ". The last blank fills the name column, which is
// six wide for five characters.
std::string Shown(int row) { return "Row" + ZeroPadNumber(static_cast<int16_t>(row + 1), 2) + " "; }

// Width 0 hides the identifier column; its value can still be read with GetListIDVal.
const std::vector<Variant> kIdHidden = {Variant(short{0}), Variant(short{6})};

class DropList : public TextTerminalTest {
protected:
    void SetUpList(int rows, bool numbering = false, const std::string& cancel = "KEY:.", bool frame = false,
                   bool noSelection = false) {
        // The text is used because the query is empty. The false after the cancel trigger switches
        // off the updating of bound labels, which has tests of its own below.
        list.Setup("", Rows(rows), noSelection, 0, kTop, kWindow, numbering, cancel, false, frame, kIdHidden);
    }
    // Offers one event to the list, as a screen loop does.
    void Offer(const Event& event) {
        // A failed ASSERT leaves this helper but not the calling test, so the test runs on without
        // the list having seen the event.
        ASSERT_TRUE(Read(event));
        list.ProcessInput();
    }
    void OfferKeys(const std::vector<std::string>& fkeys) {
        for (const std::string& key : fkeys) Offer(Event::FKey(key));
    }
    // The marker stands for a cancel too, so LastInput must be looked at to tell a choice from a
    // cancel.
    bool Taken() const { return G().LastInputTypeStr == "RFW_MULTILIST"; }

    clRFW_TxtMultiDropList list;
};

TEST_F(DropList, SetupPrintsTheWindowWithTheFirstRowHighlighted) {
    SetUpList(20);
    // Each row is an empty print followed by its text, both with 2 as the third number for the
    // highlighted row and 1 for the others.
    EXPECT_EQ(Prints(),
              (Texts{"print 0 2 2 \"\"", "print 0 2 2 \"Row01 \"", "print 0 3 1 \"\"", "print 0 3 1 \"Row02 \"",
                     "print 0 4 1 \"\"", "print 0 4 1 \"Row03 \"", "print 0 5 1 \"\"", "print 0 5 1 \"Row04 \"",
                     "print 0 6 1 \"\"", "print 0 6 1 \"Row05 \"", "print 21 0 16 \"\""}));
    EXPECT_EQ(Cells(0, 2, 6), "Row01 ");
    EXPECT_TRUE(Highlighted(0, 2));
    EXPECT_FALSE(Highlighted(0, 3));
    // The window covers rows 2 to 6, so row 7 is the first below it and must stay blank.
    EXPECT_EQ(Row(7), std::string(20, ' '));
    EXPECT_EQ(list.CurrentTopIndex, 0);
    EXPECT_EQ(list.SelectedIndex, 0);
}

struct PagingCase {
    const char* name;
    int rows;
    std::vector<std::string> keys;  // function-key texts: 21 up, 22 left, 23 right, 24 down
    int16_t selected;
    int16_t top;
    bool changed;  // by the last key
};

std::ostream& operator<<(std::ostream& os, const PagingCase& c) { return os << c.name; }

class DropListPaging : public DropList, public ::testing::WithParamInterface<PagingCase> {};

TEST_P(DropListPaging, MovesSelectionAndWindow) {
    const PagingCase& c = GetParam();
    SetUpList(c.rows);
    OfferKeys(c.keys);
    EXPECT_EQ(list.SelectedIndex, c.selected);
    EXPECT_EQ(list.CurrentTopIndex, c.top);
    EXPECT_EQ(list.IndexJustChanged, c.changed);
    EXPECT_EQ(G().LastInputTypeStr, "FKEY");  // arrow keys are never taken
    // What the operator sees: the window from the top row, the selection highlighted.
    for (int i = 0; i < kWindow; ++i) {
        // The list index that belongs on window line i, given the expected top row.
        const int r = c.top + i;
        if (r >= c.rows) {
            EXPECT_EQ(Row(kTop + i), std::string(20, ' ')) << i;
            continue;
        }
        EXPECT_EQ(Cells(0, kTop + i, 6), Shown(r)) << i;
        // Checked on each filled line, so a highlight left behind on the previously selected row
        // fails the test too.
        EXPECT_EQ(Highlighted(0, kTop + i), r == c.selected) << i;
    }
}

// A page is the five rows of the window, and selection and top move together: two pages down give
// 10 and 10. Near an end they are held back: from 15 a page down would reach 20, so the selection
// stops at 19 and the top stays at 15. Seven steps down give selection 7 and top 3; a page up then
// gives selection 2, and the top comes to 2 as well. A key that cannot move the selection leaves
// IndexJustChanged false.
INSTANTIATE_TEST_SUITE_P(
    Keys, DropListPaging,
    ::testing::Values(PagingCase{"PageDownOnAShortList", 3, {"23"}, 2, 0, true},
                      PagingCase{"DownBelowTheWindow", 20, {"24", "24", "24", "24", "24"}, 5, 1, true},
                      PagingCase{"PageUpFromRow7", 20, {"24", "24", "24", "24", "24", "24", "24", "22"}, 2, 2, true},
                      PagingCase{"PageUpFromRow3", 20, {"24", "24", "24", "22"}, 0, 0, true},
                      PagingCase{"UpOnTheFirstRow", 20, {"21"}, 0, 0, false},
                      PagingCase{"DownOnTheLastRow", 3, {"24", "24", "24"}, 2, 0, false},
                      PagingCase{"PageDownTwice", 20, {"23", "23"}, 10, 10, true},
                      PagingCase{"PageDownToTheEnd", 20, {"23", "23", "23", "23"}, 19, 15, true},
                      PagingCase{"PageDownOnTheLastRow", 20, {"23", "23", "23", "23", "23"}, 19, 15, false},
                      PagingCase{"PageUpFromTheEnd", 20, {"23", "23", "23", "23", "22"}, 14, 10, true},
                      PagingCase{"PageDownNearTheEnd",
                                 20,
                                 {"24", "24", "24", "24", "24", "24", "24", "24", "24", "24", "24", "24", "24", "23"},
                                 18,
                                 14,
                                 true},
                      PagingCase{"UpAboveTheWindow", 20, {"23", "21"}, 4, 4, true},
                      PagingCase{"PageUpOnTheFirstRow", 20, {"22"}, 0, 0, false}),
    [](const ::testing::TestParamInfo<PagingCase>& info) { return std::string(info.param.name); });

TEST_F(DropList, NumbersRowsAndShiftsTheColumnsPastThem) {
    SetUpList(25, true);
    // The numbers are as wide as the row count: 25 rows need two digits, so "01-" takes three
    // places and the name starts at column 3.
    EXPECT_EQ(Cells(0, 2, 9), "01-Row01 ");
    EXPECT_EQ(Cells(0, 6, 9), "05-Row05 ");
    EXPECT_TRUE(Highlighted(0, 2));
    EXPECT_TRUE(Highlighted(3, 2));
    // Four pages bring index 20 to the top. The fifth stops the selection at the last index, 24,
    // and the window stays on rows 21 to 25.
    OfferKeys({"23", "23", "23", "23", "23"});
    EXPECT_EQ(Cells(0, 2, 9), "21-Row21 ");
    EXPECT_EQ(Cells(0, 6, 9), "25-Row25 ");
}

TEST_F(DropList, ANumberOfOneDigitHasOnePlace) {
    SetUpList(9, true);
    EXPECT_EQ(Cells(0, 2, 8), "1-Row01 ");
}

// A window row past the list's end has no frame mark: an empty "+" row would read as a row.
TEST_F(DropList, TheFrameStandsLeftOfEveryRowOfTheListShown) {
    SetUpList(3, true, "KEY:.", true);
    EXPECT_EQ(Cells(0, 2, 9), "+1-Row01 ");
    EXPECT_EQ(Cells(0, 4, 9), "+3-Row03 ");
    EXPECT_EQ(Row(5), std::string(20, ' '));
    EXPECT_EQ(Row(6), std::string(20, ' '));
    // The highlight starts after the frame mark, at the row number in column 1.
    EXPECT_FALSE(Highlighted(0, 2));
    EXPECT_TRUE(Highlighted(1, 2));
}

// The window is the list's: a row it does not fill shows nothing of the text that stood there
// (a barcode line under the frame mark, the rows of a longer list before a requery).
TEST_F(DropList, RowsPastTheEndShowNothingOfWhatStoodThere) {
    rfterm::TerminalIO terminal;
    for (int i = 0; i < kWindow; ++i) terminal.PrintAt(0, kTop + i, " BC(C018200009011)", 9);
    SetUpList(2, false, "KEY:.", true);
    EXPECT_EQ(Cells(0, kTop + 1, 7), "+Row02 ");
    for (int i = 2; i < kWindow; ++i) EXPECT_EQ(Row(kTop + i), std::string(20, ' ')) << i;

    // The one row replaces the two, so the second window line must be blanked when the list is
    // printed again.
    list.ListContents.AddDelimList(Rows(1), 2, false, ",");
    list.DisplayVals();
    EXPECT_EQ(Row(kTop + 1), std::string(20, ' '));
}

TEST_F(DropList, WithoutSelectionNothingIsHighlighted) {
    SetUpList(4, false, "KEY:.", false, true);
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(Highlighted(0, kTop + i)) << i;
}

TEST_F(DropList, ColumnsArePaddedCutOrHidden) {
    // The comma at the end gives the second row an empty third value, so both rows have the three
    // values that the widths call for. The list starts at column 1, which leaves column 0 blank.
    list.Setup("", "7,Granny Smith,Gala,8,Fuji,", false, 1, 0, 3, false, "", false, false,
               {Variant(short{0}), Variant(short{6}), Variant(short{5})});
    // A value cut by its column shows so, and never runs into the next column's value.
    EXPECT_EQ(Row(0), " Grann>Gala         ");
    // Fuji is padded to its six places and the empty value to five blanks.
    EXPECT_EQ(Row(1), " Fuji               ");
}

struct NumberCase {
    const char* name;
    int rows;
    std::vector<Event> before;  // events that move the window first
    std::vector<std::string> typed;
    bool taken;
    std::string chosen;  // LastInput when taken
    std::string name_shown;
};

std::ostream& operator<<(std::ostream& os, const NumberCase& c) { return os << c.name; }

class DropListNumbers : public DropList, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(DropListNumbers, ATypedNumberChoosesTheRowShownWithIt) {
    const NumberCase& c = GetParam();
    SetUpList(c.rows, true);
    for (const Event& e : c.before) Offer(e);
    for (size_t i = 0; i < c.typed.size(); ++i) {
        Offer(Event::Key(c.typed[i]));
        // Before the last key the number is still incomplete, so the list must not have chosen a
        // row yet.
        if (i + 1 < c.typed.size()) {
            EXPECT_FALSE(Taken()) << "after " << c.typed[i];
        }
    }
    EXPECT_EQ(Taken(), c.taken);
    if (c.taken) {
        EXPECT_EQ(G().LastInput, c.chosen);
        // Taking the number empties the keyed text, so its digits do not count towards the next
        // entry.
        EXPECT_EQ(G().InputBuffer, "");
        EXPECT_EQ(G().LastInputType, -1);
        EXPECT_EQ(list.GetListVal(1), c.name_shown);
        // The operator saw that number beside that name.
        bool seen = false;
        for (int r = 0; r < 16; ++r) seen = seen || Row(r).find(c.name_shown) != std::string::npos;
        EXPECT_TRUE(seen);
    } else {
        // With nothing taken there is no chosen row, and reading the identifier gives an empty
        // string.
        EXPECT_EQ(list.GetListIDVal(), "");
    }
}

// LastInput is the typed number less one: 03 gives "2". With 25 rows two digits are needed, so a
// lone 4 waits for another, and 00 and 26 name no row. Escape empties the keyed text, so after 9
// and Escape the keys 0 and 4 are read as 04 and not as 90.
INSTANTIATE_TEST_SUITE_P(
    Typed, DropListNumbers,
    ::testing::Values(
        NumberCase{"ZeroThree", 25, {}, {"0", "3"}, true, "2", "Row03"},
        NumberCase{"TheLastRow",
                   25,
                   {Event::FKey("23"), Event::FKey("23"), Event::FKey("23"), Event::FKey("23")},
                   {"2", "5"},
                   true,
                   "24",
                   "Row25"},
        NumberCase{"InAScrolledWindow", 25, {Event::FKey("23"), Event::FKey("23")}, {"1", "2"}, true, "11", "Row12"},
        NumberCase{"OneDigit", 9, {}, {"3"}, true, "2", "Row03"},
        NumberCase{"BeyondTheList", 25, {}, {"2", "6"}, false, "", ""},
        NumberCase{"Zero", 25, {}, {"0", "0"}, false, "", ""},
        NumberCase{"NotANumber", 25, {}, {"1", "a"}, false, "", ""},
        NumberCase{"OneDigitOfTwo", 25, {}, {"4"}, false, "", ""},
        NumberCase{"AfterEscapeStartsAgain", 25, {Event::Key("9"), Event::Escape()}, {"0", "4"}, true, "3", "Row04"}),
    [](const ::testing::TestParamInfo<NumberCase>& info) { return std::string(info.param.name); });

TEST_F(DropList, WithoutNumberingDigitsAreNotTaken) {
    SetUpList(9);
    Offer(Event::Key("3"));
    EXPECT_FALSE(Taken());
    // The digit stays in the keyed text, where the screen can use it.
    EXPECT_EQ(G().InputBuffer, "3");
}

TEST_F(DropList, EnterChoosesTheHighlightedRow) {
    SetUpList(20);
    // The arrow keys that follow empty the keyed text, so the 7 does not make the list refuse
    // Enter.
    Offer(Event::Key("7"));
    OfferKeys({"24", "24"});
    Offer(Event::Enter());
    EXPECT_TRUE(Taken());
    EXPECT_EQ(G().LastInput, "2");
    EXPECT_EQ(G().LastInputType, -1);
    EXPECT_EQ(G().LastWidgetID, -1);
    EXPECT_EQ(G().LastBarcodeType, -1);
    EXPECT_EQ(list.GetListIDVal(), "30");
    EXPECT_EQ(list.GetListVal(1), "Row03");
    // A row has the values 0 and 1 here; a column outside that range gives an empty string.
    EXPECT_EQ(list.GetListVal(2), "");
    EXPECT_EQ(list.GetListVal(-1), "");
    EXPECT_TRUE(Highlighted(0, kTop + 2));
}

// Keyed text that no row number took is no choice: Enter sounds the refusal tone, drops the
// text and picks nothing, never the highlighted row; the next Enter picks that row.
TEST_F(DropList, EnterAfterKeyedTextIsRefusedAndPicksNothing) {
    struct Case {
        const char* name;
        bool numbering;
        std::vector<std::string> keys;
    };
    const Case cases[] = {
        {"a pallet's number", false, {"P", "0", "3"}},
        {"a number beyond the list", true, {"2", "6"}},
        {"one digit of two", true, {"4"}},
    };
    for (const Case& c : cases) {
        // Setting the list up again puts the selection back on the first row, which is why each
        // case ends with identifier 10.
        SetUpList(25, c.numbering);
        for (const std::string& key : c.keys) Offer(Event::Key(key));
        // Taken after the keys, so that only a tone sounded from the Enter on is counted.
        const size_t mark = TranscriptMark();
        Offer(Event::Enter());
        EXPECT_FALSE(Taken()) << c.name;
        EXPECT_EQ(list.GetListIDVal(), "") << c.name;
        EXPECT_EQ(G().InputBuffer, "") << c.name;
        const Texts& lines = rfterm::TranscriptLines();
        EXPECT_EQ(std::count(lines.begin() + static_cast<std::ptrdiff_t>(mark), lines.end(), "tone \"ringout.wav\""), 1)
            << c.name;
        // The refusal emptied the keyed text, so this Enter counts as a choice.
        Offer(Event::Enter());
        EXPECT_TRUE(Taken()) << c.name;
        EXPECT_EQ(list.GetListIDVal(), "10") << c.name;
    }
}

// Keys typed before the list was shown (the menu's choice that opened it) are none of its.
TEST_F(DropList, KeysTypedBeforeTheListAreNotItsText) {
    Read(Event::Key("2"));
    ASSERT_EQ(G().InputBuffer, "2");
    SetUpList(5);
    EXPECT_EQ(G().InputBuffer, "");
    // Were the 2 still in the keyed text, this Enter would be refused and no row chosen.
    Offer(Event::Enter());
    EXPECT_EQ(list.GetListIDVal(), "10");
}

// A screen that takes scans takes Enter after keyed text as a scan of the text, before the
// list sees it; any other event stays as it was.
TEST_F(DropList, TypedEntryTakenAsAScan) {
    SetUpList(5);
    for (const char* key : {"P", "0", "3"}) {
        ASSERT_TRUE(Read(Event::Key(key)));
        // The call belongs between the read and ProcessInput: it may turn the event into a scan,
        // and the list must see the result.
        EXPECT_FALSE(TakeTypedEntryAsScan());
        list.ProcessInput();
    }
    ASSERT_TRUE(Read(Event::Enter()));
    EXPECT_TRUE(TakeTypedEntryAsScan());
    // The event is now a barcode, which the list leaves to the screen, so no row is chosen
    // although Enter was pressed.
    list.ProcessInput();
    EXPECT_EQ(G().LastInputTypeStr, "BARCODE");
    EXPECT_EQ(G().LastInput, "P03");
    EXPECT_EQ(G().InputBuffer, "");
    EXPECT_EQ(list.GetListIDVal(), "");

    ASSERT_TRUE(Read(Event::Enter()));
    EXPECT_FALSE(TakeTypedEntryAsScan()) << "Enter alone is the list's";
    list.ProcessInput();
    EXPECT_EQ(list.GetListIDVal(), "10");
}

TEST_F(DropList, ValuesAreReadOnlyAfterTheListTookTheEvent) {
    SetUpList(5);
    Offer(Event::Enter());
    ASSERT_EQ(list.GetListIDVal(), "10");
    // The list does not take this key, so the row chosen before can no longer be read.
    Offer(Event::Key("x"));
    EXPECT_EQ(list.GetListIDVal(), "");
}

TEST_F(DropList, EnterOnAnEmptyListIsTakenAndChoosesNoRow) {
    SetUpList(0);
    for (int i = 0; i < kWindow; ++i) EXPECT_EQ(Row(kTop + i), std::string(20, ' ')) << i;
    Offer(Event::Enter());
    EXPECT_TRUE(Taken());
    // The index is "0", as for a choice of the first row; the empty identifier shows that no row
    // was chosen.
    EXPECT_EQ(G().LastInput, "0");
    EXPECT_EQ(list.GetListIDVal(), "");
    EXPECT_EQ(list.GetListVal(1), "");
    OfferKeys({"21", "24", "22", "23"});
    EXPECT_FALSE(list.IndexJustChanged);
    // The cancel trigger works without rows too, so the operator can leave an empty list.
    Offer(Event::Key("."));
    EXPECT_TRUE(Taken());
    EXPECT_EQ(G().LastInput, "-1");
}

struct CancelCase {
    const char* name;
    std::string trigger;
    Event event;
    bool taken;
};

std::ostream& operator<<(std::ostream& os, const CancelCase& c) { return os << c.name; }

class DropListCancel : public DropList, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(DropListCancel, TheTriggerCancels) {
    SetUpList(5, false, GetParam().trigger);
    Offer(GetParam().event);
    EXPECT_EQ(Taken(), GetParam().taken);
    // A cancel is taken like a choice but has the index -1, and no row's values can be read after
    // it.
    if (GetParam().taken) {
        EXPECT_EQ(G().LastInput, "-1");
        EXPECT_EQ(G().InputBuffer, "");
        EXPECT_EQ(list.GetListIDVal(), "");
        EXPECT_EQ(list.GetListVal(1), "");
    }
    EXPECT_TRUE(Highlighted(0, kTop));
}

// A trigger is a type and a text joined by a colon. Both must match the decoded event, without
// regard to case, so FKEY:END answers to function key 26. A trigger that is empty or lacks its
// text matches nothing here.
INSTANTIATE_TEST_SUITE_P(Triggers, DropListCancel,
                         ::testing::Values(CancelCase{"Point", "KEY:.", Event::Key("."), true},
                                           CancelCase{"OtherKey", "KEY:.", Event::Key(","), false},
                                           CancelCase{"LetterCaseIgnored", "key:X", Event::Key("x"), true},
                                           CancelCase{"FunctionKey", "FKEY:END", Event::FKey("26"), true},
                                           CancelCase{"EmptyTrigger", "", Event::Key("."), false},
                                           CancelCase{"TypeOnly", "KEY", Event::Key("."), false},
                                           CancelCase{"TextMissing", "KEY:", Event::Key("."), false}),
                         [](const ::testing::TestParamInfo<CancelCase>& info) { return std::string(info.param.name); });

TEST_F(DropList, ArrowKeysUpdateTheBoundLabelsAndEnterDoesNot) {
    list.Setup("", "1,Apple,Orchard A,2,Pear,Orchard B,3,Plum,Orchard C", false, 0, 0, 3, false, "KEY:.", true, false,
               {Variant(short{0}), Variant(short{6}), Variant(short{0})});
    // Rows from delimited text bring no column names, so the hidden third column is named before
    // the binder looks it up. The lookup ignores case: "orchard" finds "Orchard".
    list.ListContents.SetFieldName(2, Variant("Orchard"));
    list.ListBinder.SetupBinding(list.ListContents,
                                 {Variant("orchard"), Variant(short{0}), Variant(short{10}), Variant(short{9})});
    list.ListBinder.UpdateLabels(0);  // the screen shows the first row's details
    EXPECT_EQ(Cells(0, 10, 9), "Orchard A");
    OfferKeys({"24"});
    EXPECT_EQ(Cells(0, 10, 9), "Orchard B");
    ASSERT_TRUE(Read(Event::Enter()));
    // Taken after the read, whose own empty print would otherwise be counted as the list's.
    const size_t mark = TranscriptMark();
    list.ProcessInput();
    EXPECT_TRUE(Taken());
    EXPECT_TRUE(Prints(mark).empty());
    OfferKeys({"21"});  // moves: updated
    EXPECT_EQ(Cells(0, 10, 9), "Orchard A");
    OfferKeys({"21"});  // does not move: not updated
    EXPECT_FALSE(list.IndexJustChanged);
}

TEST_F(DropList, WithoutTheFlagTheLabelsStay) {
    list.Setup("", "1,Apple,Orchard A,2,Pear,Orchard B", false, 0, 0, 3, false, "KEY:.", false, false,
               {Variant(short{0}), Variant(short{6}), Variant(short{0})});
    list.ListContents.SetFieldName(2, Variant("Orchard"));
    list.ListBinder.SetupBinding(list.ListContents,
                                 {Variant("Orchard"), Variant(short{0}), Variant(short{10}), Variant(short{9})});
    // The selection moves, but the flag is off and the test does not call UpdateLabels, so the
    // label's row stays blank.
    OfferKeys({"24"});
    EXPECT_EQ(Row(10), std::string(20, ' '));
}

using DropListSql = DbTextTest;

TEST_F(DropListSql, RowsComeFromTheQueryAndARequeryStartsAgain) {
    clRFW_TxtMultiDropList list;
    list.Setup("SELECT id, name FROM (VALUES (4, 'Apple'), (9, 'Pear')) AS t(id, name) ORDER BY id", "", false, 0, 1, 4,
               true, "KEY:.", false, false, {Variant(short{0}), Variant(short{8})});
    // Two rows need one digit, so the number and its dash take two places.
    EXPECT_EQ(Cells(0, 1, 11), "1-Apple    ");
    EXPECT_EQ(Cells(0, 2, 11), "2-Pear     ");
    ASSERT_TRUE(Read(Event::FKey("24")));
    list.ProcessInput();
    ASSERT_TRUE(Read(Event::Enter()));
    list.ProcessInput();
    EXPECT_EQ(list.GetListIDVal(), "9");
    EXPECT_EQ(list.GetListVal(1), "Pear");

    const size_t mark = TranscriptMark();
    // The new query replaces the rows and puts selection and top back to 0, although the selection
    // stood on the second row.
    list.RequerySQL("SELECT g AS id, 'Item' || g AS name FROM generate_series(1, 12) AS g ORDER BY g");
    EXPECT_TRUE(Prints(mark).empty());  // the caller prints again
    EXPECT_EQ(list.SelectedIndex, 0);
    EXPECT_EQ(list.CurrentTopIndex, 0);
    list.DisplayVals();
    // The number width follows the new count: 12 rows need two digits.
    EXPECT_EQ(Cells(0, 1, 12), "01-Item1    ");
    EXPECT_EQ(Cells(0, 4, 12), "04-Item4    ");
    EXPECT_TRUE(Highlighted(0, 1));
    // Row 12 is below the four rows shown, so a typed number reaches the whole list. The 1 alone
    // is not taken, because two digits are needed.
    for (const char* key : {"1", "2"}) {
        ASSERT_TRUE(Read(Event::Key(key)));
        list.ProcessInput();
    }
    EXPECT_EQ(G().LastInputTypeStr, "RFW_MULTILIST");
    EXPECT_EQ(list.GetListIDVal(), "12");
    EXPECT_EQ(list.GetListVal(1), "Item12");

    list.RequerySQL();  // the same query again
    // The count is still 12 and not 24, so the rows are replaced and not added to.
    EXPECT_EQ(list.ListContents.GetTotalCount(), 12);
    EXPECT_EQ(LoggedTexts(), Texts{});
}

// The column that names the rows widens to its longest value, for the rows of a requery too;
// the other columns keep their widths, and a heading over the list follows the columns.
TEST_F(DropListSql, AFittedColumnShowsEveryValueWhole) {
    const std::string sql =
        "SELECT id, ref, n FROM (VALUES (9, 'RCV00009', 1), (3, 'RCV00003', 12)) AS t(id, ref, n) ORDER BY id DESC";
    clRFW_TxtMultiDropList list;
    // The last argument lists the columns to fit, here column 1. Its given width of 6 grows to 9,
    // the eight characters of RCV00009 and a blank between it and the next column.
    list.Setup(sql, "", false, 0, 1, 4, false, "KEY:.", false, true,
               {Variant(short{0}), Variant(short{6}), Variant(short{4})}, {1});
    EXPECT_EQ(Row(1), "+RCV00009 1         ");
    EXPECT_EQ(Row(2), "+RCV00003 12        ");
    // The heading is made from the fitted widths 9 and 4 and skips the hidden column. It has no
    // place for the frame mark, so its text starts with the first shown column.
    EXPECT_EQ(ListHeadings({"", "Rcv", "Qty"}, list.ShownWidths()), "Rcv      Qty ");
    list.RequerySQL("SELECT 1, 'RCV0012345', 7");
    list.DisplayVals();
    // The longest value now has ten characters, so the column takes eleven.
    EXPECT_EQ(Row(1), "+RCV0012345 7       ");
}

}  // namespace
}  // namespace ostrel::testing
