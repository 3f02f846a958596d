// rfterm_probe: shows what the terminal layer reads. Each input is echoed on the screen
// with its type, symbology and widget; "." ends the program. Key "p" asks for typed text
// at a prompt, "m" runs a stored menu, "w" shows a few widgets, "r" asks for a prompt's
// length and flags ("3 288") and then runs that prompt, "n" asks for a number of items and
// then runs a menu of that many items. When RFTERM_PROBE_RESULT
// names a file, the last error code is written there at the end (for tests that cannot
// see the screen any more, after a hang-up).

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/rfterm/terminal.h"
#include "platform/rfterm/widgets.h"

namespace {

using namespace ostrel::rfterm;

std::string Visible(const std::string& text) {
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        out += byte < 32 ? "^" + std::string(1, static_cast<char>(byte + 64)) : std::string(1, c);
    }
    return out;
}

void ShowInput(TerminalIO& io, const std::string& text) {
    io.PrintAt(0, 5, "IN  : " + Visible(text), kPrintRow);
    io.PrintAt(0, 6, "TYPE: " + std::to_string(io.ReadInputType()), kPrintRow);
    io.PrintAt(0, 7, "SYMB: " + std::to_string(io.ReadBarcodeType()), kPrintRow);
    io.PrintAt(0, 8, "WID : " + std::to_string(io.ReadWidgetID()), kPrintRowEndUpdate);
}

// Asks for a prompt's length and flags, then runs that prompt on row 10. The rules are
// numbered on row 9, so that a test sees which prompt waits; the rows of the last input
// are blanked meanwhile.
void RunRule(TerminalIO& io, int number) {
    io.PrintAt(0, 10, "Rule:", kPrintRow);
    std::istringstream answer(io.PromptInput("", 9, 6, 10, "", 0, 0));
    int length = 0;
    int flags = 0;
    if (!(answer >> length >> flags)) return;
    for (int row = 5; row <= 8; ++row) io.PrintAt(0, row, "", kPrintRow);
    io.PrintAt(0, 9, "Rule " + std::to_string(number) + ": " + std::to_string(length) + " " + std::to_string(flags),
               kPrintRow);
    io.PrintAt(0, 10, "", kPrintRowEndUpdate);
    ShowInput(io, io.PromptInput("", length, 0, 10, "", 0, flags));
}

// Asks for a number of items, then runs a menu of that many ("Item 1" ...) on rows 10 to
// 12 and shows the item it answered on row 5. The menus are numbered on row 9, as the
// prompt rules are.
void RunMenuRule(TerminalIO& io, int number) {
    io.PrintAt(0, 10, "Items:", kPrintRow);
    std::istringstream answer(io.PromptInput("", 3, 7, 10, "", 0, kPromptNumeric | kPromptWholeNumber));
    int count = 0;
    if (!(answer >> count)) return;
    MenuObject menu;
    menu.ResetMenu();
    for (int item = 1; item <= count; ++item) menu.AddMenuItem("Item " + std::to_string(item));
    menu.SetMenuGeometry(2, 10, 10, 3);
    menu.StoreMenu("Rule");
    for (int row = 5; row <= 8; ++row) io.PrintAt(0, row, "", kPrintRow);
    io.PrintAt(0, 9, "Menu " + std::to_string(number) + ": " + std::to_string(count), kPrintRow);
    io.PrintAt(0, 10, "", kPrintRowEndUpdate);
    const int item = menu.RunMenu("Rule");
    io.PrintAt(0, 5, "ITEM: " + std::to_string(item), kPrintRowEndUpdate);
}

}  // namespace

int main() {
    TerminalIO io;
    TerminalInfo info;
    WidgetFactory factory;
    WidgetCollection widgets;
    MenuObject menu;
    menu.ResetMenu();
    for (const char* item : {"Apples", "Pears", "Plums"}) menu.AddMenuItem(item);
    menu.SetMenuGeometry(2, 10, 10, 3);
    menu.StoreMenu("Fruit");

    io.PrintAt(0, 0, "[rfterm probe]", kPrintTitle);
    io.PrintAt(0, 1, std::to_string(info.Columns()) + "x" + std::to_string(info.Rows()), kPrintText);
    io.PrintAt(0, 2, "p prompt m menu", kPrintText);
    io.PrintAt(0, 3, "w widgets . exit", kPrintText);
    io.PrintAt(0, 4, "r n prompt/menu rule", kPrintTextEndUpdate);
    int rules = 0;
    int menuRules = 0;
    for (;;) {
        const std::string text = io.ReadInput();
        if (io.ReadLastError() != 0) break;
        ShowInput(io, text);
        if (text == ".") break;
        if (text == "p") {
            io.PrintAt(0, 10, "Qty:", kPrintRow);
            const std::string typed = io.PromptInput("", 6, 5, 10, "", 0, kPromptNumeric | kPromptWholeNumber);
            ShowInput(io, typed);
        } else if (text == "m") {
            const int item = menu.RunMenu("Fruit");
            io.PrintAt(0, 10, "ITEM: " + std::to_string(item), kPrintRowEndUpdate);
        } else if (text == "r") {
            RunRule(io, ++rules);
        } else if (text == "n") {
            RunMenuRule(io, ++menuRules);
        } else if (text == "w") {
            widgets.RemoveAll();
            widgets.ClearAll();
            factory.NewLabel(0, 10, 20, 0, "Label here", widgets);
            factory.NewField(0, 11, 10, 1, "", widgets);  // takes the focus as the screen opens
            factory.NewButton(0, 12, 10, 1, "OK", widgets);
            factory.NewPopup(11, 12, 8, 0, "Fruit", 1, widgets);
            widgets.Draw();
        }
    }
    io.PrintAt(0, 0, "[rfterm probe]", kPrintTitle);
    io.PrintAt(0, 2, "Code " + std::to_string(io.ReadLastError()), kPrintTextEndUpdate);
    if (const char* result = std::getenv("RFTERM_PROBE_RESULT")) {
        std::ofstream(result) << "error " << io.ReadLastError() << '\n';
    }
    return 0;
}
