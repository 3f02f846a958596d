// What a field shows is what the program reads from it, whatever input acts on it: text typed
// into a field and not sent with Enter goes to the program ahead of the next input, a scan
// too, and that input follows on the screen it was given on, or is refused aloud. Keys typed
// outside any field go ahead the same way, ended by Enter.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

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

// An input that acts on the screen, and what the program reads of it when it follows what
// went ahead of it.
struct Following {
    const char* what;
    Event input;
    std::string text;
    int type;
};

// The inputs that end what was typed and not sent, and the one kind that also goes ahead.
std::vector<Following> FollowingInputs(Following also) {
    return {{"a function key", Event::FKey("1"), "1", kInputFunctionKey},
            {"a button", Event::TouchNamed("1 - Create"), "", kInputWidget},
            {"a scan", Event::Scan("P01000080"), "P01000080", kInputBarcode},
            std::move(also)};
}

TEST(UnsentFields, GoToTheProgramAheadOfTheInputThatActsOnThem) {
    for (const Following& c : FollowingInputs({"a key", Event::Key("."), ".", kInputKey})) {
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
    // set by the program, or sent, holds no unsent text.
    UseScript({Event::FKey("1"), Event::Touch(2, "C00080"), Event::FillNamed("Date:", "201226"),
               Event::Touch(4, "201226"), Event::Scan("P01000080")});
    FieldScreen screen;
    screen.cons.SetDisplayText("C00003");
    TerminalIO io;
    EXPECT_EQ(io.ReadInput(), "1");
    EXPECT_EQ(io.ReadInput(), "C00080");
    EXPECT_FALSE(io.ReadFieldSentAhead());
    EXPECT_EQ(io.ReadInput(), "201226");
    EXPECT_EQ(io.ReadWidgetID(), screen.date.WidgetID());
    EXPECT_FALSE(io.ReadFieldSentAhead());
    EXPECT_EQ(io.ReadInput(), "P01000080");  // nothing left unsent: the scan goes straight on
    EXPECT_FALSE(io.ReadFieldSentAhead());
}

TEST(UnsentFields, AScanHeldIsRefusedAloudWhereTheFieldOpenedABox) {
    UseScript({Event::FillNamed("Cons:", "C00099"), Event::Scan("P01000080"), Event::Key(".")});
    FieldScreen screen;
    TerminalIO io;
    EXPECT_EQ(io.ReadInput(), "C00099");
    io.SaveScreen("box");
    io.RestoreScreen("box");         // a refusal's box came and went
    EXPECT_EQ(io.ReadInput(), ".");  // the scan was for the screen before it
    EXPECT_TRUE(InTranscript("refused scan CODE_128 \"P01000080\""));
}

// Keys typed at reads where no field takes them, on a screen that takes them as text: the
// text the program holds as typed.
TEST(TypedText, GoesAheadOfTheInputThatFollowsItEndedByEnter) {
    const Following sent{"a field sent", Event::TouchNamed("Cons:", "C00080"), "C00080", kInputWidget};
    for (const Following& c : FollowingInputs(sent)) {
        SCOPED_TRACE(c.what);
        UseScript({Event::Key("P01000131"), Event::Key("9"), Event::Backspace(), c.input});
        FieldScreen screen;
        Device::Instance().SetFocus(screen.create.WidgetID());  // keys are keys: no field has the focus
        TerminalIO io;
        io.TakesTypedText();
        EXPECT_EQ(io.ReadInput(), "P01000131");
        EXPECT_EQ(io.ReadInput(), "9");
        EXPECT_EQ(Device::Instance().TypedText(), "P010001319");
        EXPECT_EQ(io.ReadInput(), "\b");
        EXPECT_EQ(Device::Instance().TypedText(), "P01000131");
        EXPECT_EQ(io.ReadInput(), "\r");  // Enter ends the typed text first
        EXPECT_EQ(io.ReadInputType(), kInputKey);
        EXPECT_TRUE(io.ReadFieldSentAhead());
        EXPECT_EQ(Device::Instance().TypedText(), "");
        EXPECT_EQ(io.ReadInput(), c.text);
        EXPECT_EQ(io.ReadInputType(), c.type);
        EXPECT_FALSE(io.ReadFieldSentAhead());
        EXPECT_TRUE(InTranscript("ahead key \"\\r\" before " + Describe(c.input)));
    }
}

TEST(TypedText, IsEndedByTheOperatorOrTakenAsAChoice) {
    // Enter and Esc are the operator's own end of it; a new screen, a prompt, a menu or the
    // program's word that the keys chose an entry leave nothing typed on what follows.
    struct Case {
        const char* what;
        std::vector<Event> between;    // the inputs after the key
        void (*program)(TerminalIO&);  // what the program does after the key
    };
    const auto read = [](TerminalIO& io) { io.ReadInput(); };
    const Case cases[] = {
        {"Enter", {Event::Enter()}, read},
        {"Esc", {Event::Escape()}, read},
        {"a new screen", {}, [](TerminalIO& io) { io.PrintAt(0, 0, "Menu", kPrintTitle); }},
        {"a choice taken", {}, [](TerminalIO& io) { io.EndTypedText(); }},
        {"a prompt", {Event::Text("1")}, [](TerminalIO& io) { io.PromptInput("", 1, 19, 15, "", 0, 0); }},
        {"a menu", {Event::Key("1")}, [](TerminalIO&) { MenuObject().RunMenu("Choose"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Event> events{Event::Key(".")};
        events.insert(events.end(), c.between.begin(), c.between.end());
        events.push_back(Event::FKey("1"));
        UseScript(events);
        MenuObject menu;
        menu.AddMenuItem("One");
        menu.StoreMenu("Choose");
        TerminalIO io;
        io.TakesTypedText();
        EXPECT_EQ(io.ReadInput(), ".");
        EXPECT_EQ(Device::Instance().TypedText(), ".");
        c.program(io);
        EXPECT_EQ(Device::Instance().TypedText(), "");
        EXPECT_EQ(io.ReadInput(), "1");  // nothing went ahead of the function key
        EXPECT_FALSE(io.ReadFieldSentAhead());
    }
}

// A key a read returns is that read's event: on a screen that takes no typed text, nothing is
// held as typed and nothing goes ahead of the input that follows, so that no read gets an
// Enter the operator never pressed.
TEST(TypedText, AKeyAReadReturnedIsNoTypedText) {
    const Following sent{"a field sent", Event::TouchNamed("Cons:", "C00080"), "C00080", kInputWidget};
    for (const Following& c : FollowingInputs(sent)) {
        SCOPED_TRACE(c.what);
        UseScript({Event::Key("9"), Event::Key("ab"), c.input});
        FieldScreen screen;
        Device::Instance().SetFocus(screen.create.WidgetID());
        TerminalIO io;
        EXPECT_EQ(io.ReadInput(), "9");
        EXPECT_EQ(io.ReadInput(), "ab");
        EXPECT_EQ(Device::Instance().TypedText(), "");
        EXPECT_EQ(io.ReadInput(), c.text);
        EXPECT_EQ(io.ReadInputType(), c.type);
        EXPECT_FALSE(io.ReadFieldSentAhead());
        EXPECT_FALSE(InTranscript("ahead key \"\\r\" before " + Describe(c.input)));
    }
}

// A screen takes typed text until another opens; a saved screen keeps whether it does.
TEST(TypedText, IsTakenOnlyByTheScreenThatSaysSo) {
    UseScript({Event::Key("1"), Event::Key("2"), Event::Key("3"), Event::Key("4")});
    TerminalIO io;
    io.PrintAt(0, 0, "List", kPrintTitle);
    io.TakesTypedText();
    io.SaveScreen("List");
    io.ReadInput();
    EXPECT_EQ(Device::Instance().TypedText(), "1");
    io.PrintAt(0, 0, "Menu", kPrintTitle);  // another screen: its keys are its events
    io.SaveScreen("Menu");
    io.ReadInput();
    EXPECT_EQ(Device::Instance().TypedText(), "");
    io.RestoreScreen("List");
    io.ReadInput();
    EXPECT_EQ(Device::Instance().TypedText(), "3");
    io.RestoreScreen("Menu");
    io.ReadInput();
    EXPECT_EQ(Device::Instance().TypedText(), "");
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
