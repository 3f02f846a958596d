/*
 * Checks a popup menu from filling to reading back the choice. A fill from a delimited list or a
 * query sets the items, ConfigureAndStoreMenu sends them to the terminal under a name with a
 * position and size, and DoMenu waits for the operator and returns the one-based item number, or 0
 * for no choice. DoMenu also records the outcome in the shared event state, and GetMenuVal and
 * GetIDVal then give the chosen item's text and identifier. Operator events are queued before
 * DoMenu, since it finds the session lost when they run out.
 */
#include "terminal/text/popup_menu.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/rfterm/terminal.h"
#include "terminal/text/tests/text_terminal_fixture.h"

namespace ostrel::testing {
namespace {

class PopupMenu : public TextTerminalTest {
protected:
    // The screen as the transcript shows it while the menu waited for the operator.
    static Texts ScreenWhileRunning() {
        const Texts& t = rfterm::TranscriptLines();
        const auto run =
            std::find_if(t.begin(), t.end(), [](const std::string& l) { return l.rfind("runmenu", 0) == 0; });
        // Searches backwards from the first "runmenu" line for the nearest "screen" line. The base
        // of that reverse iterator is the element just after the match, so the copy starts at the
        // first screen row and stops before "runmenu".
        const auto shot = std::find(std::make_reverse_iterator(run), t.rend(), std::string("screen"));
        Texts rows;
        for (auto it = shot.base(); it != run; ++it) rows.push_back(*it);
        return rows;
    }

    clRFW_TxtPopupMenu menu;
};

TEST_F(PopupMenu, ADelimitedListShowsItsItems) {
    // The blanks around Apple and Pear are trimmed before the items are stored.
    menu.ResetAndFillMenuFromDelimList(" Apple, Pear ,Plum");
    EXPECT_EQ(menu.MenuObject.Items(), (Texts{"Apple", "Pear", "Plum"}));
    menu.ConfigureAndStoreMenu("Fruit", 2, 3, 8, 3);
    EXPECT_EQ(menu.MenuUniqueName, "Fruit");
    EXPECT_EQ(rfterm::TranscriptLines().back(), "menu \"Fruit\" 2 3 8 3 \"Apple\" \"Pear\" \"Plum\"");

    Send({Event::Key("2")});
    EXPECT_EQ(menu.DoMenu(), 2);
    const Texts screen = ScreenWhileRunning();
    ASSERT_EQ(screen.size(), 16u);
    // Each transcript row opens with a bar that is not a screen cell. After it come two blank
    // cells, since the menu starts at column 2, and then the item padded to the width of 8: 1 + 2
    // + 8 = 11 characters.
    EXPECT_EQ(screen[3].substr(0, 11), "|  Apple   ");
    EXPECT_EQ(screen[4].substr(0, 11), "|  Pear    ");
    EXPECT_EQ(screen[5].substr(0, 11), "|  Plum    ");
    // Once chosen, the menu is gone again.
    EXPECT_EQ(Row(3), std::string(20, ' '));

    // The choice is left in the shared state as if it were an input of its own kind, with -1 in
    // the fields that describe other inputs.
    EXPECT_EQ(G().LastInputTypeStr, "RFW_POPUPMENU");
    EXPECT_EQ(G().LastInput, "2");
    EXPECT_EQ(G().LastInputType, -1);
    EXPECT_EQ(G().LastWidgetID, -1);
    EXPECT_EQ(G().LastBarcodeType, -1);
    EXPECT_EQ(menu.GetMenuVal(), "Pear");
    // A delimited list carries no identifiers, so the item's text serves as its identifier too.
    EXPECT_EQ(menu.GetIDVal(), "Pear");
    EXPECT_EQ(menu.GetMenuVal(3), "Plum");
}

TEST_F(PopupMenu, AnotherDelimiter) {
    menu.ResetAndFillMenuFromDelimList("Bay 1, north|Bay 2", false, "|");
    EXPECT_EQ(menu.MenuObject.Items(), (Texts{"Bay 1, north", "Bay 2"}));
}

struct NumberingCase {
    int items;
    std::string first;
    std::string last;
};

class PopupNumbering : public PopupMenu, public ::testing::WithParamInterface<NumberingCase> {};

// Numbers are padded with zeros to the digits of the item count: 12 items need two digits, so the
// first becomes "01-Item1", while 9 items need one and give "1-Item1".
TEST_P(PopupNumbering, NumbersHaveTheDigitsOfTheCount) {
    std::string list;
    for (int i = 1; i <= GetParam().items; ++i) list += (i > 1 ? "," : "") + std::string("Item") + std::to_string(i);
    menu.ResetAndFillMenuFromDelimList(list, true);
    EXPECT_EQ(menu.MenuObject.Items().front(), GetParam().first);
    EXPECT_EQ(menu.MenuObject.Items().back(), GetParam().last);
    EXPECT_EQ(menu.NumericIndexWidth, static_cast<int16_t>(std::to_string(GetParam().items).size()));
}

INSTANTIATE_TEST_SUITE_P(
    Counts, PopupNumbering,
    ::testing::Values(NumberingCase{1, "1-Item1", "1-Item1"}, NumberingCase{9, "1-Item1", "9-Item9"},
                      NumberingCase{12, "01-Item1", "12-Item12"}, NumberingCase{100, "001-Item1", "100-Item100"}),
    [](const ::testing::TestParamInfo<NumberingCase>& info) { return "Items" + std::to_string(info.param.items); });

TEST_F(PopupMenu, ARefillReplacesTheItemsAndARefreshStoresThem) {
    menu.ResetAndFillMenuFromDelimList("A,B,C", true);
    menu.ConfigureAndStoreMenu("Pick", 0, 0, 6, 4);
    // This fill asks for no numbers, so the width of 1 left by the first fill must go back to 0.
    // RefreshMenu then stores the new items under the name, position and size given earlier.
    menu.ResetAndFillMenuFromDelimList("D,E");
    EXPECT_EQ(menu.NumericIndexWidth, 0);
    menu.RefreshMenu();
    EXPECT_EQ(rfterm::TranscriptLines().back(), "menu \"Pick\" 0 0 6 4 \"D\" \"E\"");
    Send({Event::Enter()});
    EXPECT_EQ(menu.DoMenu(), 1);
    EXPECT_EQ(menu.GetMenuVal(), "D");
}

// A way to leave the menu without choosing. An empty event list counts as one, because the session
// is lost once the script has run out.
struct LeaveCase {
    const char* name;
    std::vector<Event> events;
};

std::ostream& operator<<(std::ostream& os, const LeaveCase& c) { return os << c.name; }

class PopupLeave : public PopupMenu, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(PopupLeave, NoChoiceGivesZeroAndNoValues) {
    menu.ResetAndFillMenuFromDelimList("Apple,Pear,Plum");
    menu.ConfigureAndStoreMenu("Fruit", 0, 0, 8, 3);
    // The menu covers rows 0 to 2 and columns 0 to 7, so part of this text lies under it and must
    // be back once the menu closes.
    rfterm::TerminalIO().PrintAt(0, 1, "Screen below", 1);
    Send(GetParam().events);
    EXPECT_EQ(menu.DoMenu(), 0);
    EXPECT_EQ(G().LastInputTypeStr, "RFW_POPUPMENU");
    EXPECT_EQ(G().LastInput, "0");
    EXPECT_EQ(menu.GetMenuVal(), "");
    EXPECT_EQ(menu.GetIDVal(), "");
    EXPECT_EQ(Row(1), "Screen below        ");
}

INSTANTIATE_TEST_SUITE_P(Ways, PopupLeave,
                         ::testing::Values(LeaveCase{"Escape", {Event::Escape()}},
                                           LeaveCase{"NumberBeyondTheItems", {Event::Key("7"), Event::Escape()}},
                                           LeaveCase{"SessionLost", {Event::Lost(1)}}, LeaveCase{"ScriptEnded", {}}),
                         [](const ::testing::TestParamInfo<LeaveCase>& info) { return std::string(info.param.name); });

TEST_F(PopupMenu, ALostSessionEndsEveryLaterRunAtOnce) {
    menu.ResetAndFillMenuFromDelimList("Apple,Pear");
    menu.ConfigureAndStoreMenu("Fruit", 0, 0, 8, 2);
    // The limit of five keeps the loop finite should DoMenu ever go on returning a choice. No
    // events are queued, so the first run already meets the lost session.
    int runs = 0;
    while (menu.DoMenu() != 0 && runs < 5) ++runs;
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(menu.DoMenu(), 0);
    EXPECT_NE(rfterm::TerminalIO().ReadLastError(), 0);
}

TEST_F(PopupMenu, ValuesOfItemsOutsideTheMenuAreEmpty) {
    menu.ResetAndFillMenuFromDelimList("Apple,Pear");
    // Items count from 1, so with two items 0 and 3 are the nearest indexes outside the menu. No
    // run is needed before asking for an item by index.
    for (int16_t index : {int16_t{0}, int16_t{3}, int16_t{-2}}) {
        EXPECT_EQ(menu.GetMenuVal(index), "") << index;
        EXPECT_EQ(menu.GetIDVal(index), "") << index;
    }
    EXPECT_EQ(menu.GetMenuVal(2), "Pear");
}

using PopupMenuSql = DbTextTest;

TEST_F(PopupMenuSql, ItemsFromAQueryKeepTheirIdentifiers) {
    clRFW_TxtPopupMenu menu;
    // The first column becomes the identifier and the second the text shown. The number prefix is
    // display only: item 3 shows as "3-Bay C" but reads back as "Bay C" with identifier 15.
    menu.ResetAndFillMenuFromSQL(
        "SELECT id, name FROM (VALUES (11, 'Bay A'), (12, 'Bay B'), (15, 'Bay C')) AS t(id, name) ORDER BY id", true);
    EXPECT_EQ(menu.MenuObject.Items(), (Texts{"1-Bay A", "2-Bay B", "3-Bay C"}));
    menu.ConfigureAndStoreMenu("Bays", 0, 2, 10, 3);
    Send({Event::Key("3")});
    EXPECT_EQ(menu.DoMenu(), 3);
    EXPECT_EQ(menu.GetIDVal(), "15");
    EXPECT_EQ(menu.GetMenuVal(), "Bay C");
    EXPECT_EQ(menu.GetIDVal(1), "11");
    // An index past the last item gives an empty text, and the empty log below shows that this is
    // not reported as an error.
    EXPECT_EQ(menu.GetMenuVal(4), "");
    EXPECT_EQ(LoggedTexts(), Texts{});
}

}  // namespace
}  // namespace ostrel::testing
