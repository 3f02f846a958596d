#include "foundation/session/error_box.h"

#include <string>

#include "foundation/values/helpers.h"
#include "foundation/values/process_values.h"
#include "platform/os/sleep.h"
#include "platform/rfterm/terminal.h"

namespace ostrel {
namespace {

constexpr int kTitleAttr = rfterm::kPrintTitle;
constexpr int kTextAttr = rfterm::kPrintText;
constexpr int kFooterAttr = rfterm::kPrintTextEndUpdate;
constexpr int kClearAttr = rfterm::kPrintRow;
constexpr int kClearLastAttr = rfterm::kPrintRowEndUpdate;

std::string Centred(const std::string& text) { return PadTrimStr(text, ScreenColCount, "C", " "); }

}  // namespace

void ShowErrorBox(int16_t seconds, const std::vector<Variant>& lines) {
    rfterm::TerminalIO terminal;
    terminal.SaveScreen("TempErr");

    terminal.PrintAt(0, 2, Centred(kErrorBoxTitle), kTitleAttr);
    for (size_t i = 0; i < lines.size(); ++i)
        terminal.PrintAt(0, 4 + static_cast<int>(i), Centred(lines[i].ToText()), kTextAttr);
    terminal.PrintAt(0, static_cast<int>(lines.size()) + 6,
                     Centred(seconds != 0 ? kErrorBoxFooterTimed : kErrorBoxFooterKey), kFooterAttr);
    // The width, not the height: this print falls below the screen and only ends the update.
    terminal.PrintAt(0, ScreenColCount + 2, "", kTextAttr);

    if (seconds != 0)
        os::Sleep(static_cast<int>(seconds) * 1000);  // in 32 bits: long waits do not overflow
    else
        terminal.ReadInput();

    terminal.RestoreScreen("TempErr");
}

void ClearRows(int16_t firstRow, int16_t lastRow) {
    rfterm::TerminalIO terminal;
    for (int row = firstRow; row < lastRow; ++row) terminal.PrintAt(0, row, "", kClearAttr);
    terminal.PrintAt(0, lastRow, "", kClearLastAttr);
}

}  // namespace ostrel
