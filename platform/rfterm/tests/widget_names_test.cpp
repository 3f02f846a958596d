#include <gtest/gtest.h>

#include "platform/rfterm/terminal.h"
#include "platform/rfterm/testing.h"
#include "platform/rfterm/widgets.h"

namespace ostrel::rfterm {
namespace {

// A screen laid out as the stock screens are: labels beside and above fields, popups with
// their keyboard buttons, a button menu and a list's repeaters.
struct StockScreen {
    WidgetFactory factory;
    WidgetCollection w;
    Widget copies, sent, palletRef, popup, popupButton, create, back, up, down, heading, pallets;

    StockScreen() {
        MenuObject menu;
        for (const char* item : {"HARLOW", "KESTON"}) menu.AddMenuItem(item);
        menu.StoreMenu("MenuCons");
        heading = factory.NewLabel(0, 0, 30, 0, "  PRINT REPORT ", w);
        factory.NewLabel(3, 2, 8, 0, "Copies:", w);
        copies = factory.NewField(10, 2, 2, 1, "1", w);
        factory.NewLabel(0, 3, 16, 0, "Sent Date:", w);
        sent = factory.NewField(16, 3, 7, 1, "", w);
        factory.NewLabel(0, 4, 30, 0, " Scan/Enter a Pallet Ref:", w);
        palletRef = factory.NewField(1, 5, 14, 1, "", w);
        factory.NewLabel(0, 6, 3, 0, "Deliv:", w);  // narrower than its caption
        popup = factory.NewPopup(6, 6, 14, 0, "MenuCons", 1, w);
        popupButton = factory.NewButton(21, 6, 1, 1, " ", w);  // the popup stands between
        create = factory.NewButton(1, 8, 13, 1, "1 - Create", w);
        back = factory.NewButton(15, 8, 13, 1, ". - Back", w);
        up = factory.NewRepeater(28, 9, 2, 0, 3, w);
        down = factory.NewRepeater(28, 12, 2, 0, 4, w);
        factory.NewLabel(0, 13, 20, 0, "BULK BIN", w);
        pallets = factory.NewField(20, 13, 0, 1, "8", w);  // no cells at the edge of 20 columns
        w.Draw();
    }
};

int Named(const std::string& name) {
    UseScript({Event::TouchNamed(name, "x")});
    StockScreen screen;
    TerminalIO().ReadInput();
    return TerminalIO().ReadWidgetID();
}

TEST(WidgetNames, AScriptNamesAWidgetAsAPersonFindsItOnTheScreen) {
    UseScript();
    StockScreen ids;  // numbered alike on every fresh device
    const struct {
        const char* name;
        int id;
    } cases[] = {
        {"Copies:", ids.copies.WidgetID()},                      // the label to its left
        {"  copies:  ", ids.copies.WidgetID()},                  // blanks at the ends and case do not count
        {"Sent Date:", ids.sent.WidgetID()},                     //
        {"Scan/Enter a Pallet Ref:", ids.palletRef.WidgetID()},  // the label above
        {"Deliv:", ids.popup.WidgetID()},                        // the whole caption, not what shows
        {"1 - Create", ids.create.WidgetID()},                   // a button's caption
        {". - Back", ids.back.WidgetID()},                       //
        {"^", ids.up.WidgetID()},                                // repeaters
        {"v", ids.down.WidgetID()},                              //
        {"PRINT REPORT", ids.heading.WidgetID()},                // a label, as no other widget has its name
        {"BULK BIN", ids.pallets.WidgetID()},                    // a field without cells: its row is marked
    };
    for (const auto& c : cases) EXPECT_EQ(Named(c.name), c.id) << c.name;
}

TEST(WidgetNames, AnUnknownOrAmbiguousNameStopsTheScriptAsAFault) {
    const struct {
        const char* name;
        const char* message;
    } cases[] = {
        {"Copies", "no widget named \"Copies\" on the screen"},  // no half names
        {"Pallet", "no widget named \"Pallet\""},
        {"Continue", "its widgets: \"Copies:\", \"Sent Date:\""},
    };
    for (const auto& c : cases) EXPECT_EXIT(Named(c.name), testing::ExitedWithCode(2), c.message) << c.name;

    EXPECT_EXIT(
        {
            UseScript({Event::TouchNamed("OK")});
            WidgetFactory factory;
            WidgetCollection w;
            factory.NewButton(0, 0, 5, 1, "OK", w);
            factory.NewButton(0, 1, 5, 1, "ok", w);
            w.Draw();
            TerminalIO().ReadInput();
        },
        testing::ExitedWithCode(2), "more than one widget named \"OK\"");
}

TEST(WidgetNames, ADisabledOrClearedWidgetHasNoName) {
    EXPECT_EXIT(
        {
            UseScript({Event::TouchNamed("Copies:", "2")});
            StockScreen screen;
            screen.copies.SetState("", 1);
            TerminalIO().ReadInput();
        },
        testing::ExitedWithCode(2), "no widget named \"Copies:\"");
    EXPECT_EXIT(
        {
            UseScript({Event::TouchNamed(". - Back")});
            StockScreen screen;
            screen.w.Clear();
            TerminalIO().ReadInput();
        },
        testing::ExitedWithCode(2), "its widgets: none");
}

TEST(WidgetNames, TheTranscriptWritesANamedInputByItsName) {
    ScriptBackend& script = UseScript({Event::TouchNamed("Copies:", "2")});
    (void)script;
    StockScreen screen;
    TerminalIO io;
    EXPECT_EQ(io.ReadInput(), "2");
    EXPECT_EQ(io.ReadWidgetID(), screen.copies.WidgetID());
    EXPECT_EQ(screen.copies.ShownText(), "2");
    EXPECT_EQ(TranscriptLines().back(), "-> widget \"Copies:\" \"2\"");
}

TEST(WidgetFocus, AScreenOfWidgetsOpensOnItsFirstField) {
    UseScript();
    WidgetFactory factory;
    WidgetCollection w;
    factory.NewButton(0, 0, 10, 1, "Continue", w);
    const Widget lower = factory.NewField(2, 5, 10, 1, "", w);
    Widget right = factory.NewField(12, 3, 5, 1, "", w);
    Widget first = factory.NewField(1, 3, 5, 1, "", w);  // made last, first on the screen
    w.Draw();
    EXPECT_EQ(Device::Instance().Focus(), first.WidgetID());
    (void)lower;

    right.SetFocus();  // the program's own choice holds
    w.Draw();
    EXPECT_EQ(Device::Instance().Focus(), right.WidgetID());

    TerminalIO io;
    io.SaveScreen("form");
    io.PrintAt(0, 0, "", 20);  // another screen ...
    first.SetFocus();          // left with the focus elsewhere ...
    io.RestoreScreen("form");  // ... and back: it opens where it stood when saved
    EXPECT_EQ(Device::Instance().Focus(), right.WidgetID());
}

TEST(WidgetFocus, AScreenWithoutFieldsLeavesTheFocusAlone) {
    UseScript({Event::Key("x")});
    WidgetFactory factory;
    WidgetCollection w;
    factory.NewLabel(0, 0, 10, 1, "Bay Notation", w);
    factory.NewButton(1, 12, 18, 2, "Continue", w);
    w.Draw();
    EXPECT_EQ(Device::Instance().Focus(), -1);
    TerminalIO io;
    EXPECT_EQ(io.ReadInput(), "x");
    EXPECT_EQ(io.ReadInputType(), kInputKey);
}

// Typed text at a read goes where a person's typing goes: into the focused field, sent by
// Enter. Keys stay keys, as on the tty once Esc has left the field.
TEST(WidgetFocus, TypedTextFillsTheFocusedFieldAndIsItsEvent) {
    UseScript({Event::Text("PACK42"), Event::Key("."), Event::Text("")});
    WidgetFactory factory;
    WidgetCollection w;
    factory.NewLabel(0, 13, 10, 0, " Password: ", w);
    const Widget password = factory.NewField(10, 13, 10, 1, "", w);
    w.Draw();
    TerminalIO io;
    EXPECT_EQ(io.ReadInput(), "PACK42");
    EXPECT_EQ(io.ReadInputType(), kInputWidget);
    EXPECT_EQ(io.ReadWidgetID(), password.WidgetID());
    EXPECT_EQ(password.ShownText(), "PACK42");
    EXPECT_EQ(TranscriptLines().back(), "-> widget \"Password:\" \"PACK42\"");
    EXPECT_EQ(io.ReadInput(), ".");
    EXPECT_EQ(io.ReadInputType(), kInputKey);
    EXPECT_EQ(io.ReadInput(), "");  // Enter on the empty field: the key before it was its read's event
    EXPECT_FALSE(io.ReadFieldSentAhead());
    EXPECT_EQ(io.ReadWidgetID(), password.WidgetID());
}

TEST(WidgetFocus, TypedTextWithoutAFieldOrAtAPromptIsTypedText) {
    UseScript({Event::Text("12"), Event::Text("34")});
    WidgetFactory factory;
    WidgetCollection w;
    factory.NewButton(0, 0, 10, 1, "Continue", w);
    w.Draw();
    TerminalIO io;
    EXPECT_EQ(io.ReadInput(), "12");
    EXPECT_EQ(io.ReadWidgetID(), -1);

    factory.NewField(0, 2, 10, 1, "", w);
    w.Draw();
    EXPECT_EQ(io.PromptInput("", 4, 0, 5, "", 0, 0), "34");  // a prompt takes it, not the field
    EXPECT_EQ(io.ReadInputType(), kInputKey);
}

}  // namespace
}  // namespace ostrel::rfterm
