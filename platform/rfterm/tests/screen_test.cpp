#include <gtest/gtest.h>

#include "platform/rfterm/terminal.h"
#include "platform/rfterm/testing.h"
#include "platform/rfterm/widgets.h"

namespace ostrel::rfterm {
namespace {

constexpr DeviceSetup kTenColumns{10, 4, {}};

TEST(CutRows, ARowWhoseTextRunsPastTheRightEdgeShowsTheMarkInItsLastCell) {
    struct Print {
        int col;
        const char* text;
        int attribute;
    };
    const struct {
        const char* what;
        std::vector<Print> prints;
        const char* row;  // row 0 as shown
    } cases[] = {
        {"ends in the last cell", {{4, "123456", 1}}, "    123456"},
        {"one digit past the edge", {{4, "1234567", 1}}, "    12345>"},
        {"a title past the edge", {{0, "[A Long Title]", 5}}, "[A Long T>"},
        {"only blanks past the edge", {{4, "123456    ", 1}}, "    123456"},
        {"text after blanks past the edge", {{8, "ab    x", 1}}, "        a>"},
        {"wholly past the edge", {{10, "12", 1}}, "         >"},
        {"cut at the left edge only", {{-3, "abcdef", 1}}, "def       "},
        {"the last cell written again", {{0, "0123456789AB", 1}, {9, "z", 1}}, "012345678>"},
        {"the row cleared from before the edge", {{0, "0123456789AB", 1}, {0, "short", 9}}, "short     "},
        {"the row cleared from the edge", {{0, "0123456789AB", 1}, {10, "", 9}}, "0123456789"},
        {"the row cleared after the cut text", {{0, "0123456789AB", 1}, {12, "", 9}}, "012345678>"},
        {"blanks over all the cut text", {{0, "0123456789AB", 1}, {10, "  ", 1}}, "0123456789"},
        {"blanks over part of it", {{0, "0123456789AB", 1}, {10, " ", 1}}, "012345678>"},
        {"a shorter print over the start", {{0, "0123456789AB", 1}, {0, "ab", 1}}, "ab2345678>"},
        {"cut again after a clear", {{0, "0123456789AB", 1}, {0, "x", 9}, {5, "abcdef", 1}}, "x    abcd>"},
        {"the screen cleared", {{0, "0123456789AB", 1}, {0, "", 20}}, "          "},
    };
    for (const auto& one : cases) {
        SCOPED_TRACE(one.what);
        UseScript({}, kTenColumns);
        TerminalIO io;
        for (const Print& print : one.prints) io.PrintAt(print.col, 0, print.text, print.attribute);
        EXPECT_EQ(ScreenRow(0), one.row);
        const bool marked = ScreenRow(0).back() == kCutMark;
        EXPECT_EQ(Device::Instance().screen().Cut(0), marked);
        EXPECT_EQ(Device::Instance().screen().At(9, 0).style == Style::Cut, marked);
        EXPECT_EQ(ScreenRow(1), "          ");  // the other rows are untouched
    }
}

TEST(CutRows, PromptsMenusAndWidgetsMarkTheRowsTheyCut) {
    UseScript({Event::Text("1185"), Event::Escape()}, kTenColumns);
    TerminalIO io;
    io.PrintAt(0, 0, "Weight:", 1);
    EXPECT_EQ(io.PromptInput("", 5, 10, 0, "", 0, 0), "1185");  // a field past the edge, typed blind
    EXPECT_EQ(ScreenRow(0), "Weight:  >");

    MenuObject menu;
    for (const char* item : {"1 - Receive", "2 - Bins"}) menu.AddMenuItem(item);
    menu.SetMenuGeometry(2, 1, 0, 2);
    menu.StoreMenu("Intake");
    EXPECT_EQ(menu.RunMenu("Intake"), 0);
    const auto& lines = TranscriptLines();
    const auto run = std::find(lines.begin(), lines.end(), R"(runmenu "Intake")");
    ASSERT_NE(run, lines.end());
    EXPECT_EQ(*(run - 4 + 1), "|  1 - Rec>|");  // the menu's rows as the operator saw them
    EXPECT_EQ(*(run - 4 + 2), "|  2 - Bins|");
    EXPECT_EQ(ScreenRow(1), "          ");  // gone with the menu

    WidgetFactory factory;
    WidgetCollection collection;
    Widget label = factory.NewLabel(4, 2, 12, 2, "Total Bin Weight: 1185", collection);  // runs on to row 3
    collection.Draw();
    EXPECT_EQ(ScreenRow(2), "    Total>");
    EXPECT_EQ(ScreenRow(3), "    ight:>");
    label.SetCaption("Total");  // the widget's blanks past the edge need no mark
    EXPECT_EQ(ScreenRow(2), "    Total ");
    EXPECT_EQ(ScreenRow(3), "          ");
    label.SetCaption("Total Bin");
    io.SaveScreen("Cut");
    collection.Clear();
    EXPECT_EQ(ScreenRow(2), "          ");
    io.RestoreScreen("Cut");  // a saved screen keeps what was cut
    EXPECT_EQ(ScreenRow(2), "    Total>");
    EXPECT_EQ(ScreenRow(0), "Weight:  >");
}

TEST(CutRows, AWidgetThatReachesTheRightEdgeMarksTheTextItsBoxCannotHold) {
    UseScript({}, kTenColumns);
    WidgetFactory factory;
    WidgetCollection collection;
    Widget edge = factory.NewButton(5, 0, 5, 1, "Harlow", collection);  // its box ends at the edge
    factory.NewButton(0, 1, 5, 1, "Harlow", collection);                // its box ends inside
    factory.NewLabel(0, 2, 10, 0, "C00075 (Bracken) !", collection);
    collection.Draw();
    EXPECT_EQ(ScreenRow(0), "     Harl>");
    EXPECT_EQ(ScreenRow(1), "Harlo     ");  // a box cut inside the screen is the layout's
    EXPECT_EQ(ScreenRow(2), "C00075 (B>");
    edge.SetCaption("Harl");  // what the longer text left past the edge goes with it
    EXPECT_EQ(ScreenRow(0), "     Harl ");
    edge.SetCaption("Harlow");
    collection.Clear();
    EXPECT_EQ(ScreenRows(), std::vector<std::string>(4, "          "));
}

}  // namespace
}  // namespace ostrel::rfterm
