// The session's line and block code, given by scanning or typing their labels.

#include "domain/barcode.h"
#include "foundation/session/error_box.h"
#include "foundation/session/refused_tone.h"
#include "foundation/values/helpers.h"
#include "foundation/values/report.h"
#include "platform/rfterm/terminal.h"
#include "stations/session_run/session_run.h"
#include "stations/session_run/session_state.h"
#include "terminal/text/rfw_global.h"

namespace ostrel::session_run {

namespace {

bool Is(const std::string& text, const char* value) { return TextEquals(text, value, TextCompare::IgnoreCase); }

std::string OrDash(const std::string& code) { return code.empty() ? "-" : code; }

void PrintCodes(rfterm::TerminalIO& terminal, int startRow) {
    terminal.PrintAt(0, startRow, "Line code: " + OrDash(SessionLineCode), 9);
    terminal.PrintAt(0, startRow + 1, "Block code: " + OrDash(SessionBlockCode), 9);
    terminal.PrintAt(0, startRow + 2, "scan new codes", 9);
    terminal.PrintAt(0, startRow + 3, "1 - manual entry", 9);
    terminal.PrintAt(0, startRow + 4, ". - finished", 25);
}

// A typed code label is taken as a scan of it; Enter alone is nothing.
void TypeLabel(rfterm::TerminalIO& terminal, clRFW_Global& rfw, int startRow) {
    terminal.PrintAt(0, startRow + 3, "->", 25);
    rfw.LastInput = terminal.PromptInput("", 18, 3, startRow + 3, "", 0, 17);
    if (rfw.LastInput != "\r") rfw.LastInputTypeStr = "BARCODE";
}

// A line-code or block-code label sets its code; any other is refused with the tone.
void TakeLabel(const std::string& text) {
    clsBarcode label;
    label.ParseBarcode(text);
    if (label.IsValid && label.BarcodeCategory == kBcCatPackedLineCode) {
        SessionLineCode = label.GetPartValue("LineNumber");
    } else if (label.IsValid && label.BarcodeCategory == kBcCatRawBlockCode) {
        SessionBlockCode = label.GetPartValue("Block");
    } else {
        PlayRefusedTone();
    }
}

}  // namespace

void GetLineAndBlockCode(int startRow) {
    Trapped("GetLineAndBlockCode", [&] {
        clRFW_Global& rfw = clRFW_Global::Instance();
        rfterm::TerminalIO terminal;
        bool sessionOK = true;  // this screen's own: the menu learns of a loss on its next read
        bool finished = false;
        while (sessionOK && !finished) {
            PrintCodes(terminal, startRow);
            sessionOK = rfw.GetEventDetails();
            if (!sessionOK) break;
            const bool key = Is(rfw.LastInputTypeStr, "KEY");
            if (key && Is(rfw.LastInput, "1")) {
                TypeLabel(terminal, rfw, startRow);  // Enter alone leaves the entry
            } else if (key && Is(rfw.LastInput, ".")) {
                finished = true;
            } else if (!Is(rfw.LastInputTypeStr, "BARCODE")) {
                PlayRefusedTone();  // a key the screen does not offer
            }
            if (Is(rfw.LastInputTypeStr, "BARCODE")) TakeLabel(rfw.LastInput);
        }
        ClearRows(static_cast<int16_t>(startRow), static_cast<int16_t>(startRow + 4));
        rfw.LastInput.clear();
    });
}

bool LineAndBlockCodeReady(int startRow) {
    GetLineAndBlockCode(startRow);
    const bool ready = !SessionLineCode.empty() && !SessionBlockCode.empty();
    // Finished with a code missing: the packing screen is not opened, and that is said aloud.
    if (!ready && rfterm::TerminalIO().ReadLastError() == 0) PlayRefusedTone();
    return ready;
}

}  // namespace ostrel::session_run
