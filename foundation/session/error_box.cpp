#include "foundation/session/error_box.h"

#include <algorithm>
#include <string>

#include "foundation/session/refused_tone.h"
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

}  // namespace

void ShowErrorBox(int16_t seconds, const std::vector<Variant>& lines) {
    // The width, not the height: the last print falls below the screen and only ends the update.
    ShowErrorBox(seconds, lines, ErrorBoxLayout{ScreenColCount, 0, static_cast<int16_t>(ScreenColCount + 2)});
}

void ShowErrorBox(int16_t seconds, const std::vector<Variant>& lines, const ErrorBoxLayout& layout) {
    rfterm::TerminalIO terminal;
    terminal.SaveScreen("TempErr");
    const auto centred = [&](const std::string& text) { return PadTrimStr(text, layout.width, "C", " "); };
    // A line longer than the box is printed whole: the screen's edge cuts it and shows the cut,
    // so that no message reads as whole when it is not. The frame's rules are cut to the width.
    const auto line = [&](const std::string& text) {
        return CharCount(text) > static_cast<size_t>(std::max<int16_t>(layout.width, 0)) ? text : centred(text);
    };

    terminal.PrintAt(0, 2, centred(kErrorBoxTitle), kTitleAttr);
    for (size_t i = 0; i < lines.size(); ++i)
        terminal.PrintAt(layout.lineCol, 4 + static_cast<int>(i), line(lines[i].ToText()), kTextAttr);
    terminal.PrintAt(0, static_cast<int>(lines.size()) + 6,
                     centred(seconds != 0 ? kErrorBoxFooterTimed : kErrorBoxFooterKey), kFooterAttr);
    terminal.PrintAt(0, layout.endRow, "", kTextAttr);
    PlayRefusedTone();  // the box tells what was not done: it sounds, whoever shows it

    if (seconds != 0)
        os::Sleep(static_cast<int>(seconds) * 1000);  // in 32 bits: long waits do not overflow
    else
        terminal.ReadInput();
    terminal.EndTypedText();  // a key that answered the box is no text typed on the screen beneath

    terminal.RestoreScreen("TempErr");
}

void ClearRows(int16_t firstRow, int16_t lastRow) {
    rfterm::TerminalIO terminal;
    for (int row = firstRow; row < lastRow; ++row) terminal.PrintAt(0, row, "", kClearAttr);
    terminal.PrintAt(0, lastRow, "", kClearLastAttr);
}

}  // namespace ostrel
