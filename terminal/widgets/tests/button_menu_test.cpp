/*
 * Checks how a button menu is built from a delimited text and how it answers events. Each menu row
 * takes four fields: event type, key, code and label. The layout tests compare button places,
 * captions and reports, also for texts with surplus or missing fields. The choice tests read an
 * event into the shared event state, call ProcessInput and look at what the menu left there. The
 * last test changes labels after the menu is built.
 */
#include "terminal/widgets/button_menu.h"

#include <gtest/gtest.h>

#include <optional>

#include "foundation/values/report.h"
#include "terminal/widgets/display_settings.h"
#include "terminal/widgets/tests/widget_fixture.h"
#include "tests/support/captured_reports.h"

namespace ostrel::widgets::testing {
namespace {

// The stock-control main menu: seven rows.
const std::string kMainMenu =
    "KEY,   1,       FIND,       Find Pallet,"
    "KEY,   2,       MOVE,       Move Pallet,"
    "KEY,   3,       NEWCON,     New Consignment,"
    "KEY,   4,       SELCON,     Select Cons,"
    "KEY,   5,       SELTRF,     Select Transfer,"
    "KEY,   6,       REPORT,     Cons Reports,"
    "KEY,   .,       EXIT,       Exit";

// Holds one menu on the fixture's screen and collects what is reported while a test runs.
class ButtonMenu : public WidgetTest {
protected:
    // What the menu reports, in place of the logger that the set-up installs.
    void SetUp() override {
        WidgetTest::SetUp();
        // Comes after the base set-up, which installs the logger that the capture stands in for.
        reports.emplace();
    }
    void TearDown() override {
        // The capture ends before the base tear-down, in the reverse order of the set-up.
        reports.reset();
        WidgetTest::TearDown();
    }
    static const Texts& Reported() { return ostrel::testing::CapturedReports::Texts(); }
    // Places the menu at column 1, row 2, with buttons nine cells wide and one high, and draws it
    // so that tests can compare the terminal's rows too.
    void Setup(const std::string& text, int16_t colBreak = 0, const std::string& just = "L") {
        menu.Setup(text, screen.WidgetColl, 1, 2, 9, 1, 0, colBreak, 1, ",", just, " - ");
        screen.WidgetColl.Draw();
    }
    // Each button's place as (x, y).
    std::vector<std::pair<int, int>> Places() const {
        std::vector<std::pair<int, int>> places;
        for (const rfterm::Widget& b : menu.Buttons()) places.emplace_back(b.X(), b.Y());
        return places;
    }
    clRFW_ButtonMenu menu;
    // Optional, so that SetUp and TearDown decide when the capture begins and ends, not the
    // fixture's construction.
    std::optional<ostrel::testing::CapturedReports> reports;
};

TEST_F(ButtonMenu, OneColumnOfButtonsCaptionedWithKeyAndLabel) {
    Setup(kMainMenu);
    // ListRows is the index of the last row, not a count: seven buttons give 6.
    EXPECT_EQ(menu.ListRows, 6);
    EXPECT_EQ(Places(), (std::vector<std::pair<int, int>>{{1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7}, {1, 8}}));
    EXPECT_EQ(menu.Buttons()[0].Caption(), "1 - Find Pallet");
    EXPECT_EQ(menu.Buttons()[0].Justification(), 1);
    EXPECT_EQ(Row(2), " 1 - Find>          ");  // "1 - Find Pallet" cut by its 9 cells, and marked
    EXPECT_EQ(Row(8), " . - Exit           ");
    EXPECT_TRUE(Reported().empty());
}

TEST_F(ButtonMenu, ColumnsBreakAfterTheCount) {
    Setup(kMainMenu, 3);
    // With a break after three, the second column starts at 1 + 9 + 1 = 11. The third would start
    // at 21, beyond the last cell 19 of a 20-cell row, and is expected at 19 instead.
    EXPECT_EQ(Places(), (std::vector<std::pair<int, int>>{{1, 2}, {1, 3}, {1, 4}, {11, 2}, {11, 3}, {11, 4}, {19, 2}}));
    EXPECT_EQ(menu.Buttons()[6].Width(), 1);  // the third column runs off the terminal's edge
}

TEST_F(ButtonMenu, ATrailingDelimiterMakesNoPhantomButton) {
    // Seven rows make 28 fields, and the added comma makes an empty 29th, which must not start an
    // eighth row.
    Setup(kMainMenu + ",");
    EXPECT_EQ(menu.ListRows, 6);
    EXPECT_EQ(menu.Buttons().size(), 7u);
    // Two blank fields are surplus this time. The same menu is set up again, so an unchanged
    // ListRows also shows that rows do not add up over calls.
    Setup(kMainMenu + ", ,");
    EXPECT_EQ(menu.ListRows, 6);
    EXPECT_TRUE(Reported().empty());
}

// Here the empty field at the end is the fourth of its row and so belongs to it, unlike the
// surplus fields of the test before.
TEST_F(ButtonMenu, ALastRowWithAnEmptyLabelKeepsItsLabel) {
    struct Case {
        std::string text;
        int16_t lastRow;
        std::string lastCaption;
    };
    // The last text has 12 fields: two rows, the second with an empty label, and four blank fields
    // that would form a third row but make no button.
    const Case cases[] = {
        {"FKEY,ENTER,OK,", 0, "ENTER - "},
        {"KEY,1,FIND,Find Pallet,FKEY,ENTER,OK,", 1, "ENTER - "},
        {"KEY,1,FIND,Find Pallet,FKEY,ENTER,OK, ,", 1, "ENTER - "},
        {"KEY,1,FIND,Find Pallet,FKEY,ENTER,OK,,,,,", 1, "ENTER - "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Setup(c.text);
        EXPECT_EQ(menu.ListRows, c.lastRow);
        // Stops the test on a wrong count, because back() on an empty list is undefined.
        ASSERT_EQ(menu.Buttons().size(), static_cast<size_t>(c.lastRow + 1));
        EXPECT_EQ(menu.Buttons().back().Caption(), c.lastCaption);
    }
    EXPECT_TRUE(Reported().empty());
}

TEST_F(ButtonMenu, AFieldMissingIsReportedAndTheRowsKept) {
    // Seven fields: the second row lacks its label, so one report is expected and the row stays
    // with an empty one.
    Setup("KEY,1,FIND,Find Pallet,KEY,2,MOVE");
    EXPECT_EQ(Reported(), (Texts{"Incorrect menu formatting string - check commas"}));
    EXPECT_EQ(menu.ListRows, 1);
    EXPECT_EQ(menu.Buttons()[1].Caption(), "2 - ");
}

// An event to read, with the type name and input expected once the menu has processed it.
struct Choice {
    const char* name;
    Event event;
    std::string typeStr;
    std::string input;
};

// GoogleTest prints a parameter through this operator; without it a failure would show the raw
// bytes of the struct.
std::ostream& operator<<(std::ostream& os, const Choice& c) { return os << c.name; }

// Two rows share KEY 1 to test the order, and FKEY 1 has the same key under another type to test
// that the type counts.
const std::string kKeysMenu = "KEY,a,LOWER,Lower,KEY,1,FIRST,First,KEY,1,SECOND,Second,FKEY,ENTER,GO,Go,FKEY,1,F1,Act";

class ButtonMenuChoice : public ButtonMenu, public ::testing::WithParamInterface<Choice> {};

TEST_P(ButtonMenuChoice, MatchesByTypeAndKey) {
    Setup(kKeysMenu);
    ASSERT_TRUE(Read(GetParam().event));
    menu.ProcessInput();
    EXPECT_EQ(G().LastInputTypeStr, GetParam().typeStr);
    EXPECT_EQ(G().LastInput, GetParam().input);
    // The numeric fields become -1 only when the menu takes the event, so they are not checked for
    // events it leaves.
    if (GetParam().typeStr == "RFW_BUTTONMENU") {
        EXPECT_EQ(G().LastInputType, -1);
        EXPECT_EQ(G().LastWidgetID, -1);
        EXPECT_EQ(G().LastBarcodeType, -1);
    }
}

// F1 must reach the fifth row although two KEY rows with the key 1 come earlier, and a scanned "1"
// must choose none of them. The names become parts of the test names, so they have to be unique
// and free of spaces.
INSTANTIATE_TEST_SUITE_P(Keys, ButtonMenuChoice,
                         ::testing::Values(Choice{"KeyIgnoringCase", Event::Key("A"), "RFW_BUTTONMENU", "LOWER"},
                                           Choice{"TheFirstOfTwoRowsWins", Event::Key("1"), "RFW_BUTTONMENU", "FIRST"},
                                           Choice{"ControlKeyAsFKey", Event::Enter(), "RFW_BUTTONMENU", "GO"},
                                           Choice{"FunctionKeyByNumber", Event::FKey("1"), "RFW_BUTTONMENU", "F1"},
                                           Choice{"OtherKeyLeft", Event::Key("9"), "KEY", "9"},
                                           Choice{"ScanOfAKeyLeft", Event::Scan("1"), "BARCODE", "1"}),
                         [](const ::testing::TestParamInfo<Choice>& info) { return std::string(info.param.name); });

TEST_F(ButtonMenu, ATouchChoosesItsRowAndAnotherMenusButtonIsLeft) {
    Setup(kMainMenu);
    clRFW_ButtonMenu other;
    // Shares the screen's collection with the first menu, so only the widget ID tells whose button
    // was touched.
    other.Setup("KEY,9,OTHER,Other", screen.WidgetColl, 12, 12, 5, 1, 0, 0, 0, ",", "", "-");
    ASSERT_TRUE(Read(Event::Touch(menu.Buttons()[1].WidgetID())));
    menu.ProcessInput();
    EXPECT_EQ(G().LastInputTypeStr, "RFW_BUTTONMENU");
    EXPECT_EQ(G().LastInput, "MOVE");
    other.ProcessInput();  // the event is taken: the second menu leaves it
    EXPECT_EQ(G().LastInput, "MOVE");

    ASSERT_TRUE(Read(Event::Touch(other.Buttons()[0].WidgetID())));
    menu.ProcessInput();
    // Still the plain widget name: the first menu found no button of its own and marked nothing.
    EXPECT_EQ(G().LastInputTypeStr, "BUTTON");
}

TEST_F(ButtonMenu, RelabelsEveryRowOfTheCodeAsGiven) {
    Display.JAZ_CapitaliseAll = true;
    // Two rows carry the same code under different types, so one call must change both.
    Setup("KEY,1,ACTION,Update,FKEY,1,ACTION,Update,KEY,.,BACK,Back");
    EXPECT_EQ(menu.Buttons()[0].Caption(), "1 - UPDATE");
    // The lower-case code still finds "ACTION". The new label keeps its own case although capitals
    // are switched on, and the key in front of it stays.
    menu.UpdateButtonLabel("action", "Refresh");
    EXPECT_EQ(menu.Buttons()[0].Caption(), "1 - Refresh");
    EXPECT_EQ(menu.Buttons()[1].Caption(), "1 - Refresh");
    EXPECT_EQ(menu.Buttons()[2].Caption(), ". - BACK");
    // A code that no row has changes nothing.
    menu.UpdateButtonLabel("NONE", "x");
    EXPECT_EQ(menu.Buttons()[2].Caption(), ". - BACK");
}

}  // namespace
}  // namespace ostrel::widgets::testing
