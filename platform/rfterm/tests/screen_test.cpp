#include <gtest/gtest.h>

#include "platform/rfterm/terminal.h"
#include "platform/rfterm/testing.h"
#include "platform/rfterm/widgets.h"

namespace ostrel::rfterm {
namespace {

constexpr DeviceSetup kTenColumns{10, 4, {}};

struct Print {
    int col;
    const char* text;
    int attribute;
};

// Prints on row 0, in this order, and the row as shown then.
struct PrintedRow {
    const char* what;
    std::vector<Print> prints;
    const char* row;
};

// Each case on a fresh screen: its row shows as written, marked where (and only where) the
// screen says it is cut, and the other rows stay blank.
void ExpectPrintedRows(const std::vector<PrintedRow>& cases, const DeviceSetup& setup) {
    for (const PrintedRow& one : cases) {
        SCOPED_TRACE(one.what);
        UseScript({}, setup);
        TerminalIO io;
        for (const Print& print : one.prints) io.PrintAt(print.col, 0, print.text, print.attribute);
        EXPECT_EQ(ScreenRow(0), one.row);
        const bool marked = ScreenRow(0).back() == kCutMark;
        EXPECT_EQ(Device::Instance().screen().Cut(0), marked);
        EXPECT_EQ(Device::Instance().screen().At(setup.cols - 1, 0).style == Style::Cut, marked);
        EXPECT_EQ(ScreenRow(1), std::string(static_cast<std::size_t>(setup.cols), ' '));
    }
}

TEST(CutRows, ARowWhoseTextRunsPastTheRightEdgeShowsTheMarkInItsLastCell) {
    ExpectPrintedRows(
        {
            {"ends in the last cell", {{4, "123456", 1}}, "    123456"},
            {"one digit past the edge", {{4, "1234567", 1}}, "    12345>"},
            {"a title past the edge", {{0, "[A Long Title]", 5}}, "[A Long T>"},
            {"only blanks past the edge", {{4, "123456    ", 1}}, "    123456"},
            {"text after blanks past the edge", {{8, "ab    x", 1}}, "        a>"},
            {"wholly past the edge", {{10, "12", 1}}, "         >"},
            {"cut at the left edge only", {{-3, "abcdef", 1}}, "def       "},
            {"the last cell written again: the print takes the cut text's place",
             {{0, "0123456789AB", 1}, {9, "z", 1}},
             "         z"},
            {"a blank last cell written again", {{0, "012345678 AB", 1}, {9, "z", 1}}, "012345678>"},
            {"the row cleared from before the edge", {{0, "0123456789AB", 1}, {0, "short", 9}}, "short     "},
            {"the row cleared from the edge", {{0, "0123456789AB", 1}, {10, "", 9}}, "0123456789"},
            {"the row cleared after the cut text", {{0, "0123456789AB", 1}, {12, "", 9}}, "012345678>"},
            {"blanks over all the cut text", {{0, "0123456789AB", 1}, {10, "  ", 1}}, "0123456789"},
            {"blanks over part of it", {{0, "0123456789AB", 1}, {10, " ", 1}}, "012345678>"},
            {"a shorter print over the start", {{0, "0123456789AB", 1}, {0, "ab", 1}}, "ab        "},
            {"cut again after a clear", {{0, "0123456789AB", 1}, {0, "x", 9}, {5, "abcdef", 1}}, "x    abcd>"},
            {"the screen cleared", {{0, "0123456789AB", 1}, {0, "", 20}}, "          "},
        },
        kTenColumns);
}

// A message printed over earlier text leaves nothing of that text readable beside it; a row
// built from several prints side by side, or a value printed into a label's blanks, keeps
// each of them.
TEST(Prints, APrintTakesThePlaceOfThePrintsItCovers) {
    ExpectPrintedRows(
        {
            {"a shorter message over a longer text",
             {{0, "Bin Number: 000299", 1}, {0, "Bin not found", 17}},
             "Bin not found       "},
            {"a message over a label and its value",
             {{0, "Bin Number: ", 1}, {12, "000299", 1}, {0, "Bin not found", 17}},
             "Bin not found       "},
            {"a message over a cut text: its mark goes with it",
             {{0, "1 - manual barcode entry", 9}, {0, "Bin not found", 17}},
             "Bin not found       "},
            {"a message printed inside a longer text",
             {{0, "Conf Check ?", 17}, {1, "009001", 1}},
             " 009001             "},
            {"a longer message over a shorter text",
             {{0, "Finish", 1}, {0, "Conf Finalise?", 17}},
             "Conf Finalise?      "},
            {"a value beside its label", {{0, "Qty:", 1}, {5, "12", 1}}, "Qty: 12             "},
            {"a value printed into a label's blanks", {{0, "Qty:      Wt:", 1}, {5, "12", 1}}, "Qty: 12   Wt:       "},
            {"a shorter value over a longer one",
             {{0, "Qty: ", 1}, {5, "1185", 1}, {5, "12", 1}},
             "Qty: 12             "},
            {"the same text again", {{0, " 021 Boxes ", 1}, {0, " 023 Boxes ", 17}}, " 023 Boxes          "},
            {"an empty print", {{0, "Bin Number: 000299", 1}, {0, "", 16}}, "Bin Number: 000299  "},
            {"a print that clears the row from its column keeps what stands before it",
             {{0, "Hello World", 1}, {5, "X", 9}},
             "HelloX              "},
            {"a message over text past the edge only", {{20, "123", 1}, {19, "x", 1}}, "                   >"},
        },
        DeviceSetup{20, 2, {}});
}

// Widgets are values of their own: a print over one (a marker on a widget screen) takes
// nothing else of it, and a widget drawn over a print takes only the cells it covers.
TEST(Prints, WidgetsAndPrintsOverEachOther) {
    UseScript({}, DeviceSetup{20, 2, {}});
    TerminalIO io;
    WidgetCollection collection;
    WidgetFactory().NewLabel(0, 0, 8, 0, "Pallet#", collection);
    collection.Draw();
    io.PrintAt(3, 0, "*", 1);
    EXPECT_EQ(ScreenRow(0), "Pal*et#             ");
    io.PrintAt(0, 1, "Stock Control Centre", 1);
    WidgetCollection over;
    WidgetFactory().NewLabel(0, 1, 6, 0, "Stock", over);
    over.Draw();
    EXPECT_EQ(ScreenRow(1), "Stock Control Centre");
}

// A mark says that the text beside it goes on past the edge: once other text covers all
// that the row shows of it, nothing of it is seen, and the mark goes too.
TEST(CutRows, ARowsMarkGoesWithTheTextItMarks) {
    UseScript({}, DeviceSetup{20, 4, {}});
    TerminalIO io;
    io.PrintAt(0, 0, "Rev 202  widget terminals", 1);
    io.PrintAt(0, 1, "Rev 202  widget terminals", 1);
    io.PrintAt(0, 2, "Rev 202  widget terminals", 1);
    WidgetCollection labels;
    WidgetFactory().NewLabel(0, 0, 20, 0, " Rev 2.0", labels);  // covers all the row shows of it
    WidgetFactory().NewLabel(0, 1, 10, 0, " Rev 2.0", labels);  // covers part of it
    labels.Draw();
    EXPECT_EQ(ScreenRow(0), " Rev 2.0            ");
    EXPECT_FALSE(Device::Instance().screen().Cut(0));
    EXPECT_EQ(ScreenRow(1), " Rev 2.0  idget ter>");
    labels.Clear();  // erased: the cells it covered are blank, and the print shows nowhere on row 0
    EXPECT_EQ(ScreenRow(0), "                    ");
    EXPECT_EQ(ScreenRow(1), "          idget ter>");

    // A prompt's field over all of it, then a menu's rows.
    UseScript({Event::Text("1"), Event::Escape()}, DeviceSetup{20, 4, {}});
    io.PrintAt(0, 0, "Rev 202  widget terminals", 1);
    io.PrintAt(0, 1, "Rev 202  widget terminals", 1);
    EXPECT_EQ(io.PromptInput("", 20, 0, 0, "", 0, 0), "1");
    EXPECT_EQ(ScreenRow(0), "1                   ");
    MenuObject menu;
    menu.AddMenuItem("1 - Receive");
    menu.SetMenuGeometry(0, 1, 20, 1);
    menu.StoreMenu("One");
    EXPECT_EQ(menu.RunMenu("One"), 0);
    EXPECT_EQ(ScreenRow(1), "Rev 202  widget ter>");  // the screen beneath the menu comes back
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
    // runs on to row 3, from the start of a word
    Widget label = factory.NewLabel(4, 2, 12, 2, "Total Bin Weight: 1185", collection);
    collection.Draw();
    EXPECT_EQ(ScreenRow(2), "    Total>");
    EXPECT_EQ(ScreenRow(3), "    Weigh>");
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

// A widget to draw: where, how large, what it shows.
struct Drawn {
    int type;
    int x, y, width, height;
    const char* text;
    int justification = 0;
};

Widget Make(const Drawn& d, const WidgetCollection& collection) {
    WidgetFactory factory;
    Widget widget;
    switch (d.type) {
        case kWidgetButton: widget = factory.NewButton(d.x, d.y, d.width, d.height, d.text, collection); break;
        case kWidgetField: widget = factory.NewField(d.x, d.y, d.width, d.height, d.text, collection); break;
        case kWidgetRepeater: widget = factory.NewRepeater(d.x, d.y, d.width, d.height, 3, collection); break;
        default: widget = factory.NewLabel(d.x, d.y, d.width, d.height, d.text, collection); break;
    }
    if (d.justification != 0) widget.SetJustification(d.justification);
    return widget;
}

TEST(CutRows, AWidgetWhoseTextItsBoxOrTheEdgeCutsShowsTheMarkInItsLastShownCell) {
    const struct {
        const char* what;
        std::vector<Drawn> widgets;  // drawn in this order
        std::vector<const char*> rows;
    } cases[] = {
        {"its box ends at the edge", {{kWidgetButton, 5, 0, 5, 1, "Harlow"}}, {"     Harl>"}},
        {"its box runs past the edge", {{kWidgetLabel, 0, 0, 20, 0, "C00075 (Bracken) !"}}, {"C00075 (B>"}},
        {"only blanks past the edge", {{kWidgetLabel, 4, 0, 12, 0, "Total     "}}, {"    Total "}},
        {"its box ends inside: the value is cut by its own column",
         {{kWidgetField, 7, 0, 2, 1, "99999"}},
         {"       9> "}},
        {"a box that holds the text", {{kWidgetField, 7, 0, 2, 1, "99"}}, {"       99 "}},
        {"only blanks beyond the box", {{kWidgetLabel, 0, 0, 3, 0, "Qty   "}}, {"Qty       "}},
        {"right-justified, cut", {{kWidgetLabel, 2, 0, 4, 0, "123456", 2}}, {"  123>    "}},
        {"the text runs on over its rows, then is cut",
         {{kWidgetLabel, 0, 0, 4, 2, "Total 1185"}},
         {"Tota      ", "l 1>      "}},
        {"the text runs on and fits", {{kWidgetLabel, 0, 0, 4, 2, "Total 11"}}, {"Tota      ", "l 11      "}},
        {"a caption runs on from a word's start",
         {{kWidgetLabel, 0, 0, 10, 2, "1 - Refresh"}},
         {"1 -       ", "Refresh   "}},
        {"a button's caption too, each row centred",
         {{kWidgetButton, 0, 0, 6, 2, "2 - Back"}},
         {" 2 -      ", " Back     "}},
        {"a caption cut on its last row", {{kWidgetLabel, 0, 0, 6, 2, "1 - CONFIRM"}}, {"1 -       ", "CONFI>    "}},
        {"a field's text runs on cell by cell", {{kWidgetField, 0, 0, 4, 2, "ab cdef"}}, {"ab c      ", "def       "}},
        {"no width, holding text", {{kWidgetLabel, 0, 0, 0, 0, "Cons:  To:  Send: "}}, {"         >"}},
        {"no width at the edge, holding a count",
         {{kWidgetLabel, 0, 0, 10, 0, "PALLET"}, {kWidgetField, 10, 0, 0, 1, "8"}},
         {"PALLET   >"}},
        {"no width, holding blanks", {{kWidgetField, 3, 0, 0, 1, "  "}}, {"          "}},
        {"wholly past the edge", {{kWidgetButton, 12, 0, 3, 1, "Go"}}, {"         >"}},
        {"cut at the left edge only", {{kWidgetLabel, -2, 0, 6, 0, "abcdef"}}, {"cdef      "}},
        {"a page arrow drawn over a cut row's last cell",
         {{kWidgetLabel, 0, 0, 10, 0, "C00075 Bracken 12/3"}, {kWidgetRepeater, 9, 0, 1, 0, ""}},
         {"C00075 Br>"}},
        {"an empty button drawn after at the edge",
         {{kWidgetButton, 5, 0, 5, 1, "Brackenvale", 1}, {kWidgetButton, 9, 0, 1, 1, ""}},
         {"     Brac>"}},
        {"a count past the edge, then a widget reaching the edge",
         {{kWidgetField, 10, 0, 0, 1, "8"}, {kWidgetButton, 8, 0, 2, 1, ""}},
         {"         >"}},
        {"two values on a row, each cut by its column",
         {{kWidgetLabel, 0, 0, 4, 0, "GALA"},
          {kWidgetLabel, 4, 0, 4, 0, "CARTONEXTRA"},
          {kWidgetLabel, 8, 0, 4, 0, "120"}},
         {"GALACAR>1>"}},
    };
    for (const auto& one : cases) {
        SCOPED_TRACE(one.what);
        UseScript({}, kTenColumns);
        WidgetCollection collection;
        for (const Drawn& d : one.widgets) Make(d, collection);
        collection.Draw();
        for (std::size_t r = 0; r < one.rows.size(); ++r) {
            EXPECT_EQ(ScreenRow(static_cast<int>(r)), one.rows[r]) << "row " << r;
            const std::string row = ScreenRow(static_cast<int>(r));
            const auto mark = row.find(kCutMark);
            EXPECT_EQ(Device::Instance().screen().Cut(static_cast<int>(r)), mark != std::string::npos);
            if (mark != std::string::npos) {
                EXPECT_EQ(Device::Instance().screen().At(static_cast<int>(mark), static_cast<int>(r)).style,
                          Style::Cut);
            }
        }
    }
}

TEST(CutRows, AWidgetsMarkGoesWithItsCutText) {
    UseScript({}, kTenColumns);
    TerminalIO io;
    WidgetCollection collection;
    Widget edge = Make({kWidgetButton, 5, 0, 5, 1, "Harlow"}, collection);
    Widget copies = Make({kWidgetField, 2, 1, 2, 1, "1"}, collection);
    Widget count = Make({kWidgetField, 10, 2, 0, 1, "-"}, collection);
    collection.Draw();
    EXPECT_EQ(ScreenRows(), (std::vector<std::string>{"     Harl>", "  1       ", "         >", "          "}));

    edge.SetCaption("Harl");  // shorter: what was cut goes, and the mark with it
    copies.SetDisplayText("99999");
    count.SetState("", 1);  // disabled: not shown, so nothing of it is cut
    EXPECT_EQ(ScreenRows(), (std::vector<std::string>{"     Harl ", "  9>      ", "          ", "          "}));

    count.SetState("", 0);
    io.SaveScreen("Cut");
    collection.Clear();  // erased: their marks go
    EXPECT_EQ(ScreenRows(), std::vector<std::string>(4, "          "));
    io.RestoreScreen("Cut");  // a saved screen keeps them
    EXPECT_EQ(ScreenRows(), (std::vector<std::string>{"     Harl ", "  9>      ", "         >", "          "}));

    io.PrintAt(5, 1, "x", 1);  // a print over the mark's cell does not take it
    EXPECT_EQ(ScreenRow(1), "  9> x    ");
    io.PrintAt(0, 1, "", 9);  // the row cleared from before the widget: the widget is gone from it
    io.PrintAt(4, 2, "", 9);  // cleared from before the count past the edge
    EXPECT_EQ(ScreenRow(1), "          ");
    EXPECT_EQ(ScreenRow(2), "          ");
}

TEST(CutRows, AMenuItemLongerThanItsMenuShowsTheMark) {
    UseScript({Event::Escape()}, kTenColumns);
    MenuObject menu;
    for (const char* item : {"Bay B12 North", "B2", "Bay B3      "}) menu.AddMenuItem(item);
    menu.SetMenuGeometry(1, 0, 6, 3);
    menu.StoreMenu("Bays");
    EXPECT_EQ(menu.RunMenu("Bays"), 0);
    const auto& lines = TranscriptLines();
    const auto run = std::find(lines.begin(), lines.end(), R"(runmenu "Bays")");
    ASSERT_NE(run, lines.end());
    EXPECT_EQ(*(run - 4), "| Bay B>   |");
    EXPECT_EQ(*(run - 3), "| B2       |");
    EXPECT_EQ(*(run - 2), "| Bay B3   |");  // only blanks beyond the menu
}

}  // namespace
}  // namespace ostrel::rfterm
