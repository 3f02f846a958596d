/*
 * Shows how a terminal lays out labels, buttons, fonts and printed text, and plays a tone. Each
 * screen function fills the one shared widget collection, draws it, waits for a single event,
 * empties the collection and returns false when the read ended in an error. The list at the end
 * sets the running order. The collection and the factory's default fonts outlive a screen, so each
 * screen must undo its changes before the next one starts.
 */
#include "tools/termprobe/test_screens.h"

#include <string>

#include "foundation/values/helpers.h"
#include "platform/rfterm/terminal.h"
#include "tools/termprobe/probe_message_box.h"

namespace ostrel::termprobe {

namespace {

using rfterm::Widget;

// With 26 letters, a label of 20 columns and one row is always six short, which makes the terminal
// show how it cuts or wraps.
const std::string T = "abcdefghijklmnopqrstuvwxyz";
const std::string U = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// Adds the label to the shared collection; it shows at the next Draw. The text comes first here,
// but after the sizes in the factory's call.
Widget Label(const std::string& text, int x, int y, int width, int height) {
    return rfterm::WidgetFactory().NewLabel(x, y, width, height, text, TestCollection());
}

// A font size of 0 leaves the button with the font the factory gave it.
Widget Button(const std::string& text, int x, int y, int width, int height, int fontSize = 0) {
    Widget button = rfterm::WidgetFactory().NewButton(x, y, width, height, text, TestCollection());
    if (fontSize != 0) button.SetFontSize(fontSize);
    return button;
}

// The heading's font, as the terminal reports it, on the line below it.
void FontLine(const Widget& heading) {
    Label("Font:" + heading.FontName() + " Size:" + std::to_string(heading.FontSize()), 1, 2, 20, 1);
}

// The alphabet twice, lower and upper case, at (1, row) and (1, row + 1) in a font.
void Alphabets(int row, int fontSize, const std::string& fontName = "") {
    for (const std::string& text : {T, U}) {
        Widget label = Label(text, 1, row++, 20, 1);
        // Size 0 and an empty name leave the label's font alone. The default-font screens rely on
        // this to show the factory's defaults.
        if (fontSize != 0) label.SetFontSize(fontSize);
        if (!fontName.empty()) label.SetFontName(fontName);
    }
}

bool WaitForAnEvent() {
    rfterm::TerminalIO terminal;
    terminal.ReadInput();
    terminal.EndTypedText();  // the key ended the screen: no text typed on the next
    // The input itself is not looked at: any event moves on, and only an error from the read gives
    // false.
    return terminal.ReadLastError() == 0;
}

// The common ending: draw, one event, clear.
bool EndScreen() {
    TestCollection().Draw();
    // Kept in a variable so that the widgets are removed after a failed read too.
    const bool good = WaitForAnEvent();
    TestCollection().RemoveAll();
    TestCollection().ClearAll();
    return good;
}

// The ending of the default-font screens: the factory's defaults go back to the terminal's own.
bool EndDefaultFontScreen() {
    TestCollection().Draw();
    const bool good = WaitForAnEvent();
    // Not the factory object that the screen used: the defaults hold across factories, as they
    // must for Label, which makes a new one per widget.
    rfterm::WidgetFactory factory;
    factory.SetDefaultFontName("");
    factory.SetDefaultFontSize(-1);
    TestCollection().RemoveAll();
    TestCollection().ClearAll();
    return good;
}

bool StartScreen() {
    Label("ZEM Test", 0, 1, 20, 2);
    Label("--------", 0, 3, 20, 2);
    Label("H:" + std::to_string(TermH), 0, 5, 20, 2);
    Label("V:" + std::to_string(TermV), 0, 7, 20, 2);
    return EndScreen();
}

bool RowsScreen() {
    Label("ZEM Test - Row", 0, 1, 20, 2);
    Label("-Single Row", 0, 3, 20, 2);
    // One row holds 20 of the 26 letters; the same text further down gets two rows, room for 40.
    Label(T, 0, 5, 20, 1);
    Label(U, 0, 6, 20, 1);
    Label("-Double Row", 0, 8, 20, 2);
    Label(T, 0, 10, 20, 2);
    Label(U, 0, 12, 20, 2);
    return EndScreen();
}

bool OffScreenScreen() {
    Label("ZEM Test - Off Screen", 0, 1, 20, 2);
    Label("-On Screen", 0, 3, 20, 2);
    Label(T, 0, 5, 20, 2);
    Label("-Beyond Row", 0, 8, 20, 2);
    // The label is declared 50 columns wide, so on a terminal of 20 columns it runs past the right
    // edge.
    Label(T, 0, 10, 50, 2);
    return EndScreen();
}

// The number takes the place of "kl", so each letter keeps its column: row 3 gives
// "abcdefghij03mnop...". The text has 52 characters, more than the widest label that uses it.
std::string NumberedRowText(int row) {
    return "abcdefghij" + ZeroPadNumber(static_cast<int16_t>(row), 2) + "mnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz";
}

bool LabelWidthsScreen() {
    Label("ZEM Test - Label Widths", 0, 1, 20, 2);
    // Sixteen widths from row 3 on fill rows 3 to 18, so a terminal of 16 rows has no place for
    // the last three.
    const int widths[] = {19, 20, 21, 23, 24, 26, 28, 30, 31, 32, 33, 34, 35, 36, 37, 38};
    int row = 3;
    for (int width : widths) {
        Label(NumberedRowText(row), 0, row, width, 1);
        ++row;
    }
    return EndScreen();
}

bool EmbeddedSpacesScreen() {
    Label("ZEM Test - Embedded Spaces", 0, 1, 20, 2);
    // The first text has no break near the number; the others set spaces or punctuation beside it,
    // to show which characters the terminal breaks a line at. In the third, the word from "m" to
    // "w" lies across column 20.
    const std::string texts[] = {NumberedRowText(3),
                                 "abcdefghij04 mnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz",
                                 "abcdefghij05 mnopqrstuvw xyzabcdefghijklmnopqrstuvwxyz",
                                 "abcdefghij-06-mnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz",
                                 "abcdefghij_07_mnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz",
                                 "abcdefghij.08.mnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz",
                                 "abcdefghij,09,mnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz",
                                 "abcdefghij;10;mnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz"};
    int row = 3;
    for (const std::string& text : texts) Label(text, 0, row++, 20, 1);
    return EndScreen();
}

bool ButtonWidthScreen() {
    Label("ZEM Test - Button Width", 0, 1, 20, 2);
    // Each caption has 26 characters, more than its button is wide, and names the width and font
    // being tried.
    Button("abc-10 button-opqrstuvwxyz", 0, 3, 10, 2);
    Button("abc-20 button-opqrstuvwxyz", 0, 5, 20, 2);
    Button("abc-20 bt font 8-rstuvwxyz", 0, 7, 20, 2, 8);
    Button("abc-20 bt font10-rstuvwxyz", 0, 9, 20, 2, 10);
    Button("abc-20 bt font 8-rstuvwxyz", 0, 11, 20, 1, 8);
    Button("abc-20 bt font10-rstuvwxyz", 0, 12, 20, 1, 10);
    return EndScreen();
}

bool FontSizeScreen() {
    FontLine(Label("ZEM Test - Font Size", 0, 1, 20, 2));
    Label("Font 8", 0, 3, 20, 1);
    // Fills rows 4 and 5; row 6 stays free before the next caption.
    Alphabets(4, 8);
    Label("Font 10", 0, 7, 20, 1);
    Alphabets(8, 10);
    Label("Font 12", 0, 11, 20, 1);
    Alphabets(12, 12);
    return EndScreen();
}

bool FontTypeScreen() {
    FontLine(Label("ZEM Test - Font Type", 0, 1, 20, 2));
    Label("Font Arial", 0, 3, 20, 1);
    Alphabets(4, 0, "Arial");
    Label("Font Courier New", 0, 7, 20, 1);
    Alphabets(8, 0, "Courier New");
    Label("Font Terminal", 0, 11, 20, 1);
    Alphabets(12, 0, "Terminal");
    return EndScreen();
}

// A label whose next row another widget takes: it keeps to its own row, so that no word of
// it wraps in beside that widget; a text longer than the row shows the cut mark instead.
Widget RowLabel(const std::string& text, int x, int y) { return Label(text, x, y, 20, 1); }

bool DefaultFontSizeScreen() {
    rfterm::WidgetFactory factory;
    FontLine(RowLabel("ZEM Test - Def Font Size", 0, 1));
    RowLabel("Default Font 8", 0, 3);
    // A default reaches only widgets made after it is set. The heading and the first caption above
    // keep the terminal's own font, and the "Default Font 10" caption is still made under size 8.
    factory.SetDefaultFontSize(8);
    Alphabets(4, 0);
    Label("Default Font 10", 0, 7, 20, 1);
    factory.SetDefaultFontSize(10);
    Alphabets(8, 0);
    return EndDefaultFontScreen();
}

bool DefaultFontNameScreen() {
    rfterm::WidgetFactory factory;
    FontLine(RowLabel("ZEM Test - Def Name", 0, 1));
    RowLabel("Default Font: Courier New", 0, 3);
    // Set after the heading and its font line, which therefore report the font in force before the
    // change.
    factory.SetDefaultFontName("Courier New");
    Alphabets(4, 0);
    Label("Default Font: Arial", 0, 7, 20, 1);
    factory.SetDefaultFontName("Arial");
    Alphabets(8, 0);
    return EndDefaultFontScreen();
}

bool ToneScreen() {
    Label("ZEM Test - Tone", 0, 1, 20, 2);
    Label("Test Tone", 0, 3, 20, 2);
    TestCollection().Draw();
    // The common ending does not fit here, because the tone is played between the event and the
    // clearing.
    const bool good = WaitForAnEvent();
    rfterm::TonePlayer player;
    player.Play("CHIMES.WAV");
    player.Silence();
    TestCollection().RemoveAll();
    TestCollection().ClearAll();
    return good;
}

bool TextRowsScreen() {
    Label("ZEM Test - DOS Text", 0, 1, 20, 2);
    TestCollection().Draw();
    rfterm::TerminalIO terminal;
    for (int row = 3; row <= 20; ++row) {
        // Row 3 gets attribute 5, rows 4 to 14 get 1 and rows 15 to 20 get 9.
        const int attribute = row == 3 ? 5 : row <= 14 ? 1 : 9;
        // Each digit outside the row number is the last digit of its column: the 4 after the
        // second space stands in column 14. The place where a row is cut can be read off directly.
        terminal.PrintAt(0, row, "0123456789 " + ZeroPadNumber(static_cast<int16_t>(row), 2) + " 45678901234567890",
                         attribute);
    }
    // Row 3's attribute opens a new screen, which takes the title off: it is drawn again over
    // the rows printed.
    TestCollection().Draw();
    const bool good = WaitForAnEvent();
    terminal.PrintAt(0, 9, "", 4);
    TestCollection().RemoveAll();
    TestCollection().ClearAll();
    return good;
}

}  // namespace

rfterm::WidgetCollection& TestCollection() {
    // Built at the first call and shared with the caller, which clears it before the first screen
    // and reuses it for the key test.
    static rfterm::WidgetCollection collection;
    return collection;
}

const std::vector<TestScreen>& TestScreens() {
    // A screen runs only if it is listed here, and in this order.
    static const std::vector<TestScreen> screens = {StartScreen,           RowsScreen,           OffScreenScreen,
                                                    LabelWidthsScreen,     EmbeddedSpacesScreen, ButtonWidthScreen,
                                                    FontSizeScreen,        FontTypeScreen,       DefaultFontSizeScreen,
                                                    DefaultFontNameScreen, ToneScreen,           TextRowsScreen};
    return screens;
}

}  // namespace ostrel::termprobe
