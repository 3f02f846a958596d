// What a field shows is what the program reads from it, whatever input acts on it: text typed
// into a field and not sent with Enter goes to the program ahead of the next input that is no
// scan, and that input follows on the screen it was given on, or is refused aloud.

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/rfterm/device.h"
#include "platform/rfterm/terminal.h"
#include "platform/rfterm/testing.h"
#include "platform/rfterm/widgets.h"

namespace ostrel::rfterm {
namespace {

// A screen of two fields and a button, as New Consignment has: "Cons:" and "Date:" fields
// (widgets 2 and 4) and the button "1 - Create" (widget 5).
struct FieldScreen {
    WidgetCollection collection;
    Widget cons;
    Widget date;
    Widget create;

    FieldScreen() {
        WidgetFactory factory;
        factory.NewLabel(0, 1, 6, 0, "Cons:", collection);
        cons = factory.NewField(6, 1, 8, 1, "C00002", collection);
        factory.NewLabel(0, 2, 6, 0, "Date:", collection);
        date = factory.NewField(6, 2, 8, 1, "171226", collection);
        create = factory.NewButton(0, 4, 12, 1, "1 - Create", collection);
        collection.Draw();
    }
};

bool InTranscript(const std::string& line) {
    const auto& lines = TranscriptLines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(UnsentFields, GoToTheProgramAheadOfTheInputThatActsOnThem) {
    struct Case {
        const char* what;
        Event input;
        std::string text;  // what the program reads of the input when it follows
        int type;
    };
    const Case cases[] = {
        {"a function key", Event::FKey("1"), "1", kInputFunctionKey},
        {"a key", Event::Key("."), ".", kInputKey},
        {"a button", Event::TouchNamed("1 - Create"), "", kInputWidget},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UseScript({Event::FillNamed("Date:", "201226"), Event::FillNamed("Cons:", "C00075"), c.input});
        FieldScreen screen;
        TerminalIO io;
        // Each field that shows unsent text, in the order drawn, then the input itself.
        EXPECT_EQ(io.ReadInput(), "C00075");
        EXPECT_EQ(io.ReadWidgetID(), screen.cons.WidgetID());
        EXPECT_EQ(io.ReadInputType(), kInputWidget);
        EXPECT_TRUE(io.ReadFieldSentAhead());
        EXPECT_EQ(io.ReadInput(), "201226");
        EXPECT_EQ(io.ReadWidgetID(), screen.date.WidgetID());
        EXPECT_TRUE(io.ReadFieldSentAhead());
        EXPECT_EQ(io.ReadInput(), c.text);
        EXPECT_EQ(io.ReadInputType(), c.type);
        EXPECT_FALSE(io.ReadFieldSentAhead());
        EXPECT_EQ(ScreenRow(1), "Cons: C00075        ");
        EXPECT_TRUE(InTranscript("ahead widget \"Cons:\" \"C00075\" before " + Describe(c.input)));
        EXPECT_EQ(CurrentScript().Remaining(), 0u);
    }
}

TEST(UnsentFields, ThoseSentOrNeverTypedStayWhereTheyAre) {
    // Enter in a field sends that field only: it needs no other sent ahead of itself. A field
    // set by the program, or sent, holds no unsent text; nor does a scan act on the fields.
    UseScript({Event::FKey("1"), Event::Touch(2, "C00080"), Event::FillNamed("Date:", "201226"),
               Event::Scan("P01000080"), Event::Touch(4, "201226")});
    FieldScreen screen;
    screen.cons.SetDisplayText("C00003");
    TerminalIO io;
    EXPECT_EQ(io.ReadInput(), "1");
    EXPECT_EQ(io.ReadInput(), "C00080");
    EXPECT_EQ(io.ReadInput(), "P01000080");
    EXPECT_EQ(io.ReadInputType(), kInputBarcode);
    EXPECT_EQ(ScreenRow(2), "Date: 201226        ");  // shown all the same, not yet sent
    EXPECT_EQ(io.ReadInput(), "201226");
    EXPECT_EQ(io.ReadWidgetID(), screen.date.WidgetID());
    EXPECT_FALSE(io.ReadFieldSentAhead());
}

TEST(UnsentFields, AnInputHeldIsRefusedAloudWhereTheFieldOpenedAnotherScreen) {
    UseScript({Event::FillNamed("Cons:", "C00075"), Event::FKey("1"), Event::Key(".")});
    FieldScreen screen;
    TerminalIO io;
    EXPECT_EQ(io.ReadInput(), "C00075");
    io.PrintAt(0, 0, "Consignment menu", kPrintTitle);  // what the field's text opened
    EXPECT_EQ(io.ReadInput(), ".");                     // F1 was for the screen that has gone
    EXPECT_TRUE(InTranscript("refused fkey \"1\""));
}

TEST(UnsentFields, AnInputHeldIsRefusedByAPrompt) {
    UseScript({Event::FillNamed("Cons:", "C00075"), Event::FKey("1"), Event::Text("12")});
    FieldScreen screen;
    TerminalIO io;
    EXPECT_EQ(io.ReadInput(), "C00075");
    EXPECT_EQ(io.PromptInput("", 4, 0, 8, "", 0, 0), "12");
    EXPECT_TRUE(InTranscript("refused fkey \"1\""));
}

TEST(UnsentFields, AScriptFillsAFieldByItsName) {
    const Script script = ParseScript("fill \"Cons:\" C00075\nfill \"Date:\" \"\"\n");
    const std::vector<Event> expected = {Event::FillNamed("Cons:", "C00075"), Event::FillNamed("Date:", "")};
    EXPECT_EQ(script.events, expected);
    EXPECT_EQ(Describe(expected.front()), "fill \"Cons:\" \"C00075\"");
    for (const char* fault : {"fill C00075", "fill \"  \" C00075"}) EXPECT_THROW(ParseScript(fault), ScriptError);
}

TEST(Captions, ShowALiteralAmpersandWrittenTwiceOnce) {
    UseScript();
    WidgetFactory factory;
    WidgetCollection collection;
    Widget button = factory.NewButton(0, 0, 20, 1, "1 - Add && Confirm", collection);
    Widget label = factory.NewLabel(0, 1, 20, 0, "", collection);
    label.SetCaption("A&&B & C");
    collection.Draw();
    EXPECT_EQ(ScreenRow(0), " 1 - Add & Confirm  ");
    EXPECT_EQ(ScreenRow(1), "A&B & C             ");
    EXPECT_EQ(button.Caption(), "1 - Add && Confirm");  // the property reads back as written
}

}  // namespace
}  // namespace ostrel::rfterm
