/*
 * Fills popup menus from queries and checks both copies of the items: the one the terminal stores
 * by name and the one the popup keeps for reading values. Filling changes the popup's copy, and
 * ConfigureAndStoreMenu or RefreshMenu then passes it to the terminal. After a touch, the popup
 * finds the chosen item through the shared input behind G().
 */
#include "terminal/widgets/popup_menu.h"

#include <gtest/gtest.h>

#include "terminal/widgets/tests/widget_fixture.h"

namespace ostrel::widgets::testing {
namespace {

// Bays numbered from 1; names "Bay 001" ...
std::string Bays(int count) {
    // The first column is the identifier and the second the shown text, padded to three digits: 7
    // becomes "Bay 007".
    return "SELECT g AS BayID, 'Bay ' || lpad(g::text, 3, '0') AS FullBayRef FROM generate_series(1, " +
           std::to_string(count) + ") g ORDER BY g";
}

class PopupMenu : public DbWidgetTest {
protected:
    // The menu the terminal stored under the name.
    const rfterm::StoredMenu* Stored(const std::string& name) const {
        // Asks the terminal device rather than the popup, so a test sees what was really stored.
        // The result is null for an unknown name.
        return rfterm::Device::Instance().FindMenu(name);
    }
    clRFW_PopupMenu popup;
};

TEST_F(PopupMenu, AtMost251ItemsReachTheTerminalAndTheRestStayReadable) {
    popup.ResetAndFillMenuFromSQL(Bays(300), false);
    popup.ConfigureAndStoreMenu("MenuBays");
    ASSERT_NE(Stored("MenuBays"), nullptr);
    EXPECT_EQ(Stored("MenuBays")->items.size(), 251u);
    EXPECT_EQ(Stored("MenuBays")->items.back(), "Bay 251");
    // Item 260 was not sent to the terminal but can still be read from the popup. 301 is past the
    // last row and reads empty.
    EXPECT_EQ(popup.GetMenuVal(260), "Bay 260");
    EXPECT_EQ(popup.GetIDVal(300), "300");
    EXPECT_EQ(popup.GetMenuVal(301), "");
}

TEST_F(PopupMenu, NumberedItemsAndTheKeyboardButton) {
    popup.ResetAndFillMenuFromSQL(Bays(12), true);
    popup.ConfigureAndStoreMenu("MenuBays");
    // Twelve items need two digits, so the first number is padded to "01".
    EXPECT_EQ(popup.NumericIndexWidth, 2);
    EXPECT_EQ(Stored("MenuBays")->items.front(), "01-Bay 001");
    EXPECT_EQ(Stored("MenuBays")->items.back(), "12-Bay 012");
    popup.CreateMenuPopup(1, 5, 10, 1, screen.WidgetColl, 1);
    ASSERT_TRUE(popup.KbdButton);
    // The popup covers columns 1 to 10, and the button stands at 12 with one column left free.
    EXPECT_EQ(popup.KbdButton.X(), 12);
    EXPECT_EQ(popup.KbdButton.Width(), 1);
    EXPECT_EQ(popup.PopupObject.MenuName(), "MenuBays");
}

TEST_F(PopupMenu, TheChosenItemIsReadFromTheEvent) {
    // Identifier 7 occurs twice, so that a choice by position can be told apart from a search by
    // identifier.
    popup.ResetAndFillMenuFromSQL("SELECT * FROM (VALUES (7, 'Cool 1'), (8, 'Cool 2'), (7, 'Cool 1 again')) v(id, t)",
                                  false);
    popup.ConfigureAndStoreMenu("MenuCool");
    popup.CreateMenuPopup(0, 3, 12, 1, screen.WidgetColl, 1);
    clRFW_PopupMenu other;
    other.ResetAndFillMenuFromSQL(Bays(2), false);
    other.ConfigureAndStoreMenu("MenuB");
    other.CreateMenuPopup(0, 5, 12, 1, screen.WidgetColl, 1);
    screen.WidgetColl.Draw();

    // The touch carries the item's position, 3, as its input. Both popups are on the screen, and
    // just the touched one may claim the event.
    ASSERT_TRUE(Read(Event::Touch(popup.PopupObject.WidgetID(), "3")));
    EXPECT_TRUE(popup.InputMatch());
    EXPECT_FALSE(other.InputMatch());
    // -1 stands for the item named by the current input instead of a fixed number.
    EXPECT_EQ(popup.GetMenuVal(-1), "Cool 1 again");
    EXPECT_EQ(popup.GetIDVal(-1), "7");
    EXPECT_EQ(popup.GetSelectedIndex(), 1);  // the first item of that identifier
    EXPECT_EQ(Row(3).substr(0, 12), "Cool 1 again");
}

TEST_F(PopupMenu, NumbersThatNameNoItemReadEmpty) {
    popup.ResetAndFillMenuFromSQL(Bays(12), false);
    EXPECT_EQ(popup.GetMenuVal(13), "");
    EXPECT_EQ(popup.GetMenuVal(0), "");  // never the heading rows
    EXPECT_EQ(popup.GetIDVal(-5), "");
    // Text that is no number, an empty input and a number far beyond the twelve items. Each is put
    // straight into the shared input, which is where -1 looks.
    for (const char* input : {"abc", "", "99999"}) {
        G().LastInput = input;
        EXPECT_EQ(popup.GetMenuVal(-1), "") << input;
        EXPECT_EQ(popup.GetSelectedIndex(), 0) << input;
    }
    // A query without rows leaves no item, so even number 1 reads empty.
    popup.ResetAndFillMenuFromSQL("SELECT 1, 'x' WHERE false", false);
    EXPECT_EQ(popup.GetIDVal(1), "");
}

TEST_F(PopupMenu, AMenuNameOverEightCharactersIsReportedAndStoredWhole) {
    popup.ResetAndFillMenuFromSQL(Bays(2), false);
    ::testing::internal::CaptureStderr();
    popup.ConfigureAndStoreMenu("MenuTooLong");
    const std::string reported = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(reported.find("Design Error: Please use a unique Menu Name of 8 characters or less !"),
              std::string::npos);
    ASSERT_NE(Stored("MenuTooLong"), nullptr);
    EXPECT_EQ(Stored("MenuTooLong")->items.size(), 2u);
    EXPECT_EQ(popup.MenuUniqueName, "MenuTooLong");
    popup.ResetAndFillMenuFromSQL(Bays(3), false);
    // The refresh takes no name. It stores under the one kept from the first call, which therefore
    // has to be the full name.
    popup.RefreshMenu();
    EXPECT_EQ(Stored("MenuTooLong")->items.size(), 3u);
}

TEST_F(PopupMenu, ARefillIsStoredAgainUnderItsName) {
    popup.ResetAndFillMenuFromSQL(Bays(2), false);
    popup.ConfigureAndStoreMenu("MenuBays");
    popup.ResetAndFillMenuFromSQL(Bays(3), false);
    // The refill has reached the popup alone; the terminal keeps its two old items until
    // RefreshMenu runs.
    EXPECT_EQ(Stored("MenuBays")->items.size(), 2u);
    popup.RefreshMenu();
    EXPECT_EQ(Stored("MenuBays")->items.size(), 3u);
}

}  // namespace
}  // namespace ostrel::widgets::testing
