/*
 * Drives the widget layer through a scripted device and checks it by reading back the screen's
 * rows, the focus and the widgets' own values. Except where no widget is made, a test starts with
 * UseScript, which sets the device up afresh with the events it will deliver. A WidgetFactory then
 * makes widgets into a WidgetCollection, and Draw puts them on the screen. After that, property
 * changes, reads through TerminalIO and restored screens act on the same device, so ScreenRow
 * shows them at once. Expected rows are written out over all 20 columns, blanks included.
 */
#include <gtest/gtest.h>

#include "platform/rfterm/device.h"
#include "platform/rfterm/terminal.h"
#include "platform/rfterm/testing.h"
#include "platform/rfterm/widgets.h"

namespace ostrel::rfterm {
namespace {

// Numbers run in the order of making, from 1 on a fresh device: the label made first is 1, the
// popup made fifth is 5. Tests that script touches rely on this order.
TEST(Widgets, TheFactoryMakesNumberedWidgetsInTheCollection) {
    UseScript();
    WidgetFactory factory;
    WidgetCollection collection;
    const Widget label = factory.NewLabel(0, 1, 20, 0, "MAIN MENU", collection);
    const Widget field = factory.NewField(1, 4, 14, 1, "", collection);
    const Widget button = factory.NewButton(1, 13, 19, 2, ". - Exit", collection);
    const Widget repeater = factory.NewRepeater(18, 3, 2, 0, 4, collection);
    // The popup is made by its menu's name alone. This test stores no such menu and never draws
    // the popup.
    const Widget popup = factory.NewPopup(1, 10, 10, 0, "MenuBays", 1, collection);
    EXPECT_EQ(collection.Count(), 5);
    EXPECT_EQ(label.WidgetID(), 1);
    EXPECT_EQ(popup.WidgetID(), 5);
    const std::pair<Widget, int> types[] = {{label, kWidgetLabel},
                                            {field, kWidgetField},
                                            {button, kWidgetButton},
                                            {repeater, kWidgetRepeater},
                                            {popup, kWidgetPopup}};
    for (const auto& [widget, type] : types) {
        // Item takes the number as text, so it is turned into a string first. A number the
        // collection does not hold throws instead of giving back an empty widget.
        EXPECT_EQ(collection.Item(std::to_string(widget.WidgetID())), widget);
        EXPECT_EQ(widget.WidgetType(), type);
    }
    EXPECT_THROW(collection.Item("6"), std::out_of_range);
    EXPECT_EQ(button.X(), 1);
    EXPECT_EQ(button.Height(), 2);
    EXPECT_EQ(popup.MenuName(), "MenuBays");
    EXPECT_EQ(repeater.Number(), 4);
}

TEST(Widgets, DrawShowsTheWidgetsInTheirCells) {
    UseScript();
    MenuObject menu;
    for (const char* item : {"val4", "val3"}) menu.AddMenuItem(item);
    menu.StoreMenu("testmenu");
    WidgetFactory factory;
    WidgetCollection collection;
    // A height of 0 still gives a widget one row, as this label, the popup and the repeater below
    // show.
    factory.NewLabel(0, 0, 8, 0, "label", collection);
    factory.NewLabel(0, 1, 20, 2, "abcdefghijklmnopqrstuvwxyz", collection);  // runs on to row 2
    Widget right = factory.NewLabel(0, 3, 10, 1, "right", collection);
    // 2 sets the text against the right edge: "right" fills 5 of 10 cells, so it starts in column
    // 5.
    right.SetJustification(2);
    // "OK" leaves 8 of its 10 cells free, 4 on each side, so it starts in column 4.
    factory.NewButton(0, 4, 10, 1, "OK", collection);  // buttons are centred unless told
    factory.NewField(0, 5, 6, 1, "P123", collection);
    // Items count from 1, so choice 2 shows "val3".
    factory.NewPopup(0, 6, 8, 0, "testmenu", 2, collection);
    factory.NewRepeater(10, 6, 2, 0, 3, collection);
    factory.NewLabel(0, 7, 0, 0, "no width", collection);  // shows none of it: its row is marked
    // From column 15 only 5 of the 10 cells lie on the screen: four letters show and the last cell
    // takes the > that marks cut text.
    factory.NewLabel(15, 8, 10, 1, "clipped at edge", collection);
    EXPECT_EQ(ScreenRow(0), "                    ");  // nothing shows before Draw
    collection.Draw();
    const std::vector<std::string> expected = {"label               ", "abcdefghijklmnopqrst", "uvwxyz              ",
                                               "     right          ", "    OK              ", "P123                ",
                                               "val3      ^         ", "                   >", "               clip>"};
    for (int row = 0; row < static_cast<int>(expected.size()); ++row) {
        EXPECT_EQ(ScreenRow(row), expected[static_cast<std::size_t>(row)]) << "row " << row;
    }
    // ScreenRow gives characters only, so the button's reverse style is read from a cell, here the
    // one holding the O of "OK".
    EXPECT_EQ(Device::Instance().screen().At(4, 4).style, Style::Reverse);
}

TEST(Widgets, ChangedPropertiesShowAtOnceOnDrawnWidgets) {
    UseScript();
    MenuObject menu;
    for (const char* item : {"val4", "val3", "val2"}) menu.AddMenuItem(item);
    menu.StoreMenu("testmenu");
    WidgetFactory factory;
    WidgetCollection collection;
    Widget label = factory.NewLabel(10, 2, 10, 0, "Val1", collection);
    Widget field = factory.NewField(10, 3, 10, 1, "Val1", collection);
    Widget popup = factory.NewPopup(10, 5, 10, 0, "testmenu", 1, collection);
    Widget repeater = factory.NewRepeater(0, 6, 2, 0, 4, collection);
    // The returned Widget is a handle to the one in the collection, so a caption set through it is
    // what Draw shows later.
    label.SetCaption("val2");
    EXPECT_EQ(ScreenRow(2), "                    ");  // not drawn yet
    collection.Draw();
    EXPECT_EQ(ScreenRow(2), "          val2      ");
    // Display text replaces the caption on the screen without overwriting it: the row shows "val3"
    // while Caption still gives "val2".
    label.SetDisplayText("val3");
    field.SetDisplayText("P-77");
    popup.SetInitialValue("3");
    repeater.SetState("", 1);  // nothing more to page to
    EXPECT_EQ(ScreenRow(2), "          val3      ");
    EXPECT_EQ(ScreenRow(3), "          P-77      ");
    EXPECT_EQ(ScreenRow(5), "          val2      ");
    EXPECT_EQ(ScreenRow(6), "                    ");
    field.SetCaption("ignored");  // a field has no caption to show
    EXPECT_EQ(ScreenRow(3), "          P-77      ");
    EXPECT_EQ(label.Caption(), "val2");
    EXPECT_EQ(label.DisplayText(), "val3");
    EXPECT_EQ(popup.InitialValue(), "3");
    label.SetState("", 1);  // a disabled label or field is hidden, and comes back when enabled
    field.SetState("", 1);
    EXPECT_EQ(ScreenRow(2), "                    ");
    EXPECT_EQ(ScreenRow(3), "                    ");
    // State 1 disables and 0 enables. The field's display text outlives the time it was hidden, so
    // "P-77" returns without being set again.
    field.SetState("", 0);
    EXPECT_EQ(ScreenRow(3), "          P-77      ");
}

TEST(Widgets, AChangedWidgetStaysUnderTheWidgetsDrawnOverIt) {
    UseScript();
    MenuObject menu;
    for (const char* item : {"first", "second"}) menu.AddMenuItem(item);
    menu.StoreMenu("testmenu");
    WidgetFactory factory;
    WidgetCollection collection;
    Widget popup = factory.NewPopup(1, 2, 12, 4, "testmenu", 1, collection);  // rows 2 to 5
    factory.NewLabel(3, 4, 7, 0, "Copies:", collection);
    factory.NewField(10, 4, 2, 1, "1", collection);
    factory.NewLabel(0, 7, 10, 0, "below", collection);
    collection.Draw();
    // The change draws the popup again, and its height spans row 4, where the label and field
    // stand. If that redraw blanked its whole area or came out on top, "Copies:1" would be lost.
    popup.SetInitialValue("2");
    EXPECT_EQ(ScreenRow(2), " second             ");
    EXPECT_EQ(ScreenRow(4), "   Copies:1         ");
    EXPECT_EQ(ScreenRow(7), "below               ");
}

// A closed popup shows its choice on its first row, cut to its width (and marked); its height is room for
// the list it opens, so what stands in the rows below (a report's "Copies:" under its record
// popup) stays as it is, whichever was drawn first.
TEST(Widgets, AClosedPopupTakesOnlyItsFirstRow) {
    UseScript();
    MenuObject menu;
    for (const char* item : {"(D)C00077-REPAKCO-Harlow", "C00076-HARLOW-Harlow"}) menu.AddMenuItem(item);
    menu.StoreMenu("MenuCons");
    WidgetFactory factory;
    WidgetCollection under;
    // This label has its own collection and is drawn first, so it is already on the screen when
    // the popup arrives above it.
    factory.NewLabel(3, 3, 7, 0, "Copies:", under);
    under.Draw();
    WidgetCollection collection;
    Widget popup = factory.NewPopup(1, 2, 12, 4, "MenuCons", 1, collection);  // its list may take rows 3 to 5
    collection.Draw();
    // The popup has 12 cells from column 1: the first 11 characters of the item, then the mark in
    // the twelfth.
    EXPECT_EQ(ScreenRow(2), " (D)C00077-R>       ");
    EXPECT_EQ(ScreenRow(3), "   Copies:          ");
    EXPECT_EQ(Device::Instance().screen().At(1, 4).style, Style::Plain);
    popup.SetInitialValue("2");
    EXPECT_EQ(ScreenRow(2), " C00076-HARL>       ");
    EXPECT_EQ(ScreenRow(3), "   Copies:          ");
    // Clearing gives back only the row the popup used; the label stays, though it lies within the
    // popup's height.
    collection.Clear();
    EXPECT_EQ(ScreenRow(2), "                    ");
    EXPECT_EQ(ScreenRow(3), "   Copies:          ");
}

TEST(Widgets, ClearRemoveAllAndClearAllTakeWidgetsOffTheScreen) {
    UseScript();
    WidgetFactory factory;
    WidgetCollection first;
    WidgetCollection second;
    factory.NewLabel(0, 0, 10, 0, "first", first);
    factory.NewLabel(0, 1, 10, 0, "second", second);
    first.Draw();
    second.Draw();
    first.Clear();
    EXPECT_EQ(ScreenRow(0), "                    ");
    EXPECT_EQ(ScreenRow(1), "second              ");
    EXPECT_EQ(first.Count(), 1);  // cleared from the screen, still in the collection
    // From here no collection holds the second label although it is still drawn, which is what
    // ClearAll has to cope with below.
    second.RemoveAll();
    EXPECT_EQ(second.Count(), 0);
    EXPECT_EQ(ScreenRow(1), "second              ");  // what is drawn stays until cleared
    first.ClearAll();                                 // clears every widget, whatever collection holds it
    EXPECT_EQ(ScreenRow(1), "                    ");
}

TEST(Widgets, WidgetEventsComeWithTheirWidgetAndType) {
    // The events are queued before the widgets exist and name them by number: 1 the button, 2 the
    // field, 3 the popup. Making another widget ahead of these would send the events elsewhere.
    UseScript({Event::Touch(1), Event::Touch(2, "PAL-9"), Event::Touch(3, "2")});
    MenuObject menu;
    for (const char* item : {"Bay A", "Bay B"}) menu.AddMenuItem(item);
    menu.StoreMenu("MenuBays");
    WidgetFactory factory;
    WidgetCollection collection;
    factory.NewButton(0, 0, 10, 1, "Back", collection);
    const Widget field = factory.NewField(0, 1, 10, 1, "", collection);
    const Widget popup = factory.NewPopup(0, 2, 10, 0, "MenuBays", 1, collection);
    collection.Draw();
    TerminalIO io;
    // One read takes one event, and ReadInputType and ReadWidgetID then describe that latest read,
    // so they must be asked before the next one.
    EXPECT_EQ(io.ReadInput(), "");
    EXPECT_EQ(io.ReadInputType(), kInputWidget);
    EXPECT_EQ(io.ReadWidgetID(), 1);
    EXPECT_EQ(io.ReadInput(), "PAL-9");
    EXPECT_EQ(io.ReadInputType(), kInputWidget);
    EXPECT_EQ(ScreenRow(1), "PAL-9               ");  // the field shows what was entered
    EXPECT_EQ(io.ReadInput(), "2");
    EXPECT_EQ(io.ReadInputType(), kInputPopup);
    EXPECT_EQ(io.ReadWidgetID(), popup.WidgetID());
    EXPECT_EQ(popup.ShownText(), "Bay B");  // the popup shows the chosen item
    EXPECT_EQ(ScreenRow(2), "Bay B               ");
    (void)field;
}

TEST(Widgets, SavedScreensKeepWhatWasDrawn) {
    UseScript();
    WidgetFactory factory;
    WidgetCollection collection;
    Widget info = factory.NewLabel(0, 5, 15, 1, "", collection);
    collection.Draw();
    TerminalIO io;
    io.SaveScreen("Scr2a");
    info.SetCaption("Bay A1");
    EXPECT_EQ(ScreenRow(5), "Bay A1              ");
    io.RestoreScreen("Scr2a");
    EXPECT_EQ(ScreenRow(5), "                    ");  // as saved, not as changed since
    EXPECT_TRUE(info.Visible());
    // The print is on row 0 and the label on row 5, so the label is taken off by the clearing, not
    // by being written over.
    io.PrintAt(0, 0, "[New]", 5);  // a clearing print takes the widgets off too
    EXPECT_FALSE(info.Visible());
}

// A restored screen is the screen as saved through and through: a field that shows blank
// holds nothing, a popup holds the item it shows, and the focus stands where it stood, so
// that a screen opens on each visit as on its first, whatever the last visit left.
TEST(Widgets, ARestoredScreenHoldsWhatItShowsAndOpensWhereItWasSaved) {
    UseScript({Event::Touch(1, "C00075"), Event::Touch(3, "2")});
    MenuObject menu;
    for (const char* item : {"Bay A", "Bay B"}) menu.AddMenuItem(item);
    menu.StoreMenu("MenuBays");
    WidgetFactory factory;
    WidgetCollection collection;
    Widget pallet = factory.NewField(0, 1, 10, 1, "", collection);
    Widget cons = factory.NewField(0, 2, 10, 1, "", collection);
    Widget bays = factory.NewPopup(0, 3, 10, 0, "MenuBays", 1, collection);
    collection.Draw();
    TerminalIO io;
    io.SaveScreen("Scr2d");
    // Draw put the focus on the topmost field. This is checked because it is the focus the restore
    // must bring back.
    ASSERT_EQ(Device::Instance().Focus(), pallet.WidgetID());

    // Moves the focus off the saved field, so that the restore has a change to undo.
    cons.SetFocus();
    io.ReadInput();  // the operator's entries change what the widgets hold
    io.ReadInput();
    // The first field is now changed twice, by a scripted entry and by the program, and the
    // restore must undo both.
    pallet.SetDisplayText("P000080");
    // Stops the test if the choice never reached the popup; otherwise "Bay A" would be found below
    // with nothing restored.
    ASSERT_EQ(bays.ShownText(), "Bay B");

    io.RestoreScreen("Scr2d");
    for (const Widget& field : {pallet, cons}) {
        EXPECT_EQ(field.ShownText(), "");
        EXPECT_EQ(field.DisplayText(), "");
    }
    EXPECT_EQ(bays.ShownText(), "Bay A");
    EXPECT_EQ(ScreenRow(1), "                    ");
    EXPECT_EQ(Device::Instance().Focus(), pallet.WidgetID());
    EXPECT_TRUE(cons.Visible());
}

TEST(Widgets, FontsComeFromTheFactorysDefaultsUntilSet) {
    UseScript();
    WidgetFactory factory;
    WidgetCollection collection;
    const Widget plain = factory.NewLabel(0, 0, 5, 0, "a", collection);
    factory.SetDefaultFontSize(8);
    factory.SetDefaultFontName("Courier New");
    Widget styled = factory.NewLabel(0, 1, 5, 0, "b", collection);
    // A label takes its font when it is made: "b" keeps size 8 and "Courier New" although both
    // defaults are put back before it is checked.
    factory.SetDefaultFontSize(-1);
    factory.SetDefaultFontName("");
    const Widget again = factory.NewLabel(0, 2, 5, 0, "c", collection);
    EXPECT_EQ(plain.FontSize(), 10);
    EXPECT_EQ(styled.FontSize(), 8);
    EXPECT_EQ(styled.FontName(), "Courier New");
    EXPECT_EQ(again.FontName(), plain.FontName());
    styled.SetFontSize(12);
    EXPECT_EQ(styled.FontSize(), 12);
}

// A Widget made without a factory stands for no widget. It tests false, asking its number throws,
// and Add refuses it, so the mistake surfaces at the call and not later at a Draw.
TEST(Widgets, AMissingWidgetRefusesEveryCall) {
    const Widget none;
    EXPECT_FALSE(none);
    EXPECT_THROW(none.WidgetID(), std::logic_error);
    WidgetCollection collection;
    EXPECT_THROW(collection.Add(none), std::logic_error);
}

}  // namespace
}  // namespace ostrel::rfterm
