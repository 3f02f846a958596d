/*
 * Drives a button menu through the test terminal and checks what it prints and what it leaves in
 * the shared event state. Setup cuts a delimited string into groups of four values (event type,
 * key, code, label) and draws a line for each. A test then reads one event into the state and
 * calls ProcessInput, which either replaces the event with the matching option's code and the
 * marker RFW_BUTTONMENU or leaves it for the screen. In navigation mode the menu also holds a
 * selection that the arrow keys move and Enter chooses.
 */
#include "terminal/text/button_menu.h"

#include <gtest/gtest.h>

#include "terminal/text/tests/text_terminal_fixture.h"

namespace ostrel::testing {
namespace {

// A packer's main menu: one option a literal, joined.
const std::string kMainMenu = std::string("KEY,   1,       NEW,          New Pallet,") +
                              "KEY,   2,       ADD,          Add Cartons," + "KEY,   3,       FIN,          Finalise," +
                              "FKEY,  END,     DONE,         Done," + "KEY,   .,       EXIT,         Exit";

class ButtonMenu : public TextTerminalTest {
protected:
    // GoogleTest builds a new fixture object for each test, so no options or selection carry over
    // from one test to the next.
    clRFW_TxtButtonMenu menu;
};

TEST_F(ButtonMenu, DrawsEachOptionAsKeySeparatorAndLabel) {
    menu.Setup(kMainMenu, 1, 2, 10, 0, 0, 0);
    // ListRows is 4 for five options: it is the last option's index, not the count.
    EXPECT_EQ(menu.ListRows, 4);
    // The blanks that pad the definition are trimmed from key and label. Each draw ends with an
    // empty print at column 21, past the 20 columns a row has.
    EXPECT_EQ(Prints(), (Texts{"print 1 2 9 \"1 - New Pallet\"", "print 1 3 9 \"2 - Add Cartons\"",
                               "print 1 4 9 \"3 - Finalise\"", "print 1 5 9 \"END - Done\"", "print 1 6 9 \". - Exit\"",
                               "print 21 0 16 \"\""}));
    EXPECT_EQ(Row(2), " 1 - New Pallet     ");
    EXPECT_EQ(Row(6), " . - Exit           ");
    EXPECT_FALSE(Highlighted(1, 2));
}

TEST_F(ButtonMenu, RowSpacingColumnBreaksAndSeparator) {
    const std::string options = "KEY,1,A,One,KEY,2,B,Two,KEY,3,C,Three,KEY,4,D,Four,KEY,5,E,Five";
    // The row step is 1 plus the spacing of 1, so lines fall on rows 1, 3 and 5. After three
    // options a new column starts at 0 + 10 + 2 = 12.
    menu.Setup(options, 0, 1, 10, 1, 3, 2, false, ",", ":");
    EXPECT_EQ(Prints(), (Texts{"print 0 1 9 \"1:One\"", "print 0 3 9 \"2:Two\"", "print 0 5 9 \"3:Three\"",
                               "print 12 1 9 \"4:Four\"", "print 12 3 9 \"5:Five\"", "print 21 0 16 \"\""}));
    EXPECT_EQ(Row(1), "1:One       4:Four  ");
    EXPECT_EQ(Row(3), "2:Two       5:Five  ");
    EXPECT_EQ(Row(5), "3:Three             ");
}

TEST_F(ButtonMenu, OtherDelimiter) {
    // With a semicolon as delimiter a comma is plain text, so a label may contain one.
    menu.Setup("KEY;1;A;One;KEY;2;B;Two, with comma", 0, 0, 10, 0, 0, 0, false, ";");
    EXPECT_EQ(Row(1), "2 - Two, with comma ");
    ASSERT_TRUE(Read(Event::Key("2")));
    menu.ProcessInput();
    EXPECT_EQ(G().LastInput, "B");
}

struct KeyCase {
    const char* name;
    Event event;
    std::string typeStr;
    std::string input;
};

// GoogleTest prints a failing parameter with this operator, so the report shows the case name.
std::ostream& operator<<(std::ostream& os, const KeyCase& c) { return os << c.name; }

class ButtonMenuKeys : public ButtonMenu, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(ButtonMenuKeys, MatchTypeAndKey) {
    menu.Setup(kMainMenu, 0, 0, 10, 0, 0, 0);
    Send({Event::Key("7")});
    ASSERT_TRUE(G().GetEventDetails());  // a keyed character before the event
    ASSERT_TRUE(Read(GetParam().event));
    // Copied after the read, because the read itself changes the text: a key 2 makes "72" of the
    // "7", while a function key or a scan empties it. The comparison below therefore tests
    // ProcessInput alone.
    const std::string buffer = G().InputBuffer;
    EXPECT_EQ(menu.ProcessInput(), 0);
    EXPECT_EQ(G().LastInputTypeStr, GetParam().typeStr);
    EXPECT_EQ(G().LastInput, GetParam().input);
    EXPECT_EQ(G().InputBuffer, buffer);  // the menu leaves the keyed text alone
    // A taken event also loses its numeric type, widget and symbology, so later code cannot
    // mistake it for the raw input.
    if (GetParam().typeStr == "RFW_BUTTONMENU") {
        EXPECT_EQ(G().LastInputType, -1);
        EXPECT_EQ(G().LastWidgetID, -1);
        EXPECT_EQ(G().LastBarcodeType, -1);
    }
}

// An option needs both its type and its key to match. Function key 26 is decoded to END and
// matches the FKEY option, but the typed text END arrives as a KEY and a scanned 1 as a BARCODE,
// so both stay as they were.
INSTANTIATE_TEST_SUITE_P(MainMenu, ButtonMenuKeys,
                         ::testing::Values(KeyCase{"Key2ChoosesAdd", Event::Key("2"), "RFW_BUTTONMENU", "ADD"},
                                           KeyCase{"PointExits", Event::Key("."), "RFW_BUTTONMENU", "EXIT"},
                                           KeyCase{"FunctionKeyByName", Event::FKey("26"), "RFW_BUTTONMENU", "DONE"},
                                           KeyCase{"Key9IsLeft", Event::Key("9"), "KEY", "9"},
                                           KeyCase{"KeyedTextOfAFunctionKeyIsLeft", Event::Text("END"), "KEY", "END"},
                                           KeyCase{"BarcodeOfAKeyIsLeft", Event::Scan("1"), "BARCODE", "1"},
                                           KeyCase{"NavigationKeysOutsideNavigationMode", Event::FKey("24"), "FKEY",
                                                   "DOWN"},
                                           KeyCase{"EnterOutsideNavigationMode", Event::Enter(), "FKEY", "ENTER"}),
                         [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST_F(ButtonMenu, KeysAndTypesMatchWithoutRegardToCase) {
    menu.Setup("key,x,LOWER,Lower,fkey,down,DN,Down", 0, 0, 10, 0, 0, 0);
    ASSERT_TRUE(Read(Event::Key("X")));
    menu.ProcessInput();
    EXPECT_EQ(G().LastInput, "LOWER");
    ASSERT_TRUE(Read(Event::FKey("24")));
    menu.ProcessInput();
    EXPECT_EQ(G().LastInput, "DN");
}

TEST_F(ButtonMenu, TheFirstMatchingOptionWins) {
    // Two options share key 1; the earlier one in the definition is found first.
    menu.Setup("KEY,1,FIRST,First,KEY,1,SECOND,Second", 0, 0, 10, 0, 0, 0);
    ASSERT_TRUE(Read(Event::Key("1")));
    menu.ProcessInput();
    EXPECT_EQ(G().LastInput, "FIRST");
}

TEST_F(ButtonMenu, NavigationModeMovesTheHighlightAndEnterChoosesIt) {
    menu.Setup("KEY,1,A,One,KEY,2,B,Two,KEY,3,C,Three", 0, 0, 10, 0, 0, 0, true);
    EXPECT_TRUE(Highlighted(0, 0));
    EXPECT_FALSE(Highlighted(0, 1));
    EXPECT_EQ(Prints().front(), "print 0 0 10 \"1 - One\"");

    // Up on the first option changes nothing and draws nothing.
    ASSERT_TRUE(Read(Event::FKey("21")));
    // The mark is taken after Read, because a read prints an empty line of its own that would
    // otherwise be counted here.
    size_t mark = TranscriptMark();
    menu.ProcessInput();
    EXPECT_TRUE(Prints(mark).empty());
    EXPECT_EQ(G().LastInputTypeStr, "FKEY");

    // Down moves the highlight, redraws, and leaves the event to the screen.
    ASSERT_TRUE(Read(Event::FKey("24")));
    mark = TranscriptMark();
    menu.ProcessInput();
    // The whole menu is drawn again, not just the two changed lines; the third number is 10 for
    // the highlighted option and 9 for the others.
    EXPECT_EQ(Prints(mark), (Texts{"print 0 0 9 \"1 - One\"", "print 0 1 10 \"2 - Two\"", "print 0 2 9 \"3 - Three\"",
                                   "print 21 0 16 \"\""}));
    EXPECT_FALSE(Highlighted(0, 0));
    EXPECT_TRUE(Highlighted(0, 1));
    EXPECT_EQ(G().LastInputTypeStr, "FKEY");
    EXPECT_EQ(G().LastInput, "DOWN");

    ASSERT_TRUE(Read(Event::FKey("24")));
    menu.ProcessInput();
    // Down on the last option changes nothing.
    ASSERT_TRUE(Read(Event::FKey("24")));
    mark = TranscriptMark();
    menu.ProcessInput();
    EXPECT_TRUE(Prints(mark).empty());
    EXPECT_TRUE(Highlighted(0, 2));

    ASSERT_TRUE(Read(Event::FKey("21")));
    menu.ProcessInput();
    EXPECT_TRUE(Highlighted(0, 1));

    // Enter chooses the highlighted option although its key is another.
    ASSERT_TRUE(Read(Event::Enter()));
    menu.ProcessInput();
    EXPECT_EQ(G().LastInputTypeStr, "RFW_BUTTONMENU");
    EXPECT_EQ(G().LastInput, "B");
}

TEST_F(ButtonMenu, InNavigationModeAKeyStillChoosesAndMovesTheSelection) {
    menu.Setup("KEY,1,A,One,KEY,2,B,Two,KEY,3,C,Three", 0, 0, 10, 0, 0, 0, true);
    ASSERT_TRUE(Read(Event::Key("3")));
    menu.ProcessInput();
    // Choosing by key also makes option 3 the selection, which the next RenderMenu shows.
    EXPECT_EQ(G().LastInput, "C");
    menu.RenderMenu();
    EXPECT_TRUE(Highlighted(0, 2));
    EXPECT_EQ(menu.ResetSelectedItem(), Variant());
    menu.RenderMenu();
    EXPECT_TRUE(Highlighted(0, 0));
    EXPECT_FALSE(Highlighted(0, 2));
    // Enter now gives A, so the reset moved the selection itself and not just the highlight on the
    // screen.
    ASSERT_TRUE(Read(Event::Enter()));
    menu.ProcessInput();
    EXPECT_EQ(G().LastInput, "A");
}

TEST_F(ButtonMenu, AMenuLoopEndsWithTheSession) {
    menu.Setup(kMainMenu, 0, 0, 10, 0, 0, 0);
    // Neither key belongs to an option, so both events pass through; the third read finds the
    // script at its end, returns false and ends the loop.
    Send({Event::Key("9"), Event::Key("8")});
    int events = 0;
    std::string chosen;
    while (G().GetEventDetails()) {
        ++events;
        menu.ProcessInput();
        if (G().LastInputTypeStr == "RFW_BUTTONMENU") chosen = G().LastInput;
    }
    EXPECT_EQ(events, 2);
    EXPECT_EQ(chosen, "");
}

TEST_F(ButtonMenu, AScreenKeepsItsStateBesideTheMenu) {
    clRFW_TxtScreen screen;
    EXPECT_FALSE(screen.ScreenActive);
    screen.ScrUniqueName = "MainMenu";
    screen.ScreenActive = true;
    screen.ScrRefresh = true;
    EXPECT_EQ(screen.ScrUniqueName, "MainMenu");
    EXPECT_FALSE(screen.ScrSaved || screen.ScrJustSaved);
}

using ButtonMenuLog = DbTextTest;

TEST_F(ButtonMenuLog, AMalformedDefinitionIsReportedAndItsOptionsStillWork) {
    clRFW_TxtButtonMenu menu;
    // Six values make one whole group of four and two left over, which is what gets reported.
    menu.Setup("KEY,1,NEW,New Pallet,KEY,2", 0, 0, 10, 0, 0, 0);
    EXPECT_EQ(LoggedTexts(), (Texts{"JAZ:T:'Incorrect menu formatting string - check commas'"}));
    EXPECT_EQ(menu.ListRows, 1);
    EXPECT_EQ(Row(0), "1 - New Pallet      ");
    ASSERT_TRUE(Read(Event::Key("1")));
    menu.ProcessInput();
    EXPECT_EQ(G().LastInput, "NEW");
}

TEST_F(ButtonMenuLog, AWellFormedDefinitionReportsNothing) {
    clRFW_TxtButtonMenu menu;
    menu.Setup(kMainMenu, 0, 0, 10, 0, 0, 0);
    // An empty definition has no incomplete group, so it is not an error.
    menu.Setup("", 0, 0, 10, 0, 0, 0);
    EXPECT_EQ(LoggedTexts(), Texts{});
}

}  // namespace
}  // namespace ostrel::testing
