/*
 * Shows a bin's fill against its limit and turns one key press into the next step. The caller
 * supplies texts, figures and the action for another line in a BinValidation, so the loop itself
 * knows nothing of weight or percent. A key without a meaning here just redraws the screen and
 * reads again.
 */
#include "stations/intake/bin_validation.h"

#include <string>

#include "foundation/values/report.h"
#include "stations/intake/bin_entry.h"
#include "stations/intake/screens.h"
#include "terminal/text/rfw_global.h"

namespace ostrel::intake {

namespace {

void PrintValidation(rfterm::TerminalIO& terminal, const BinValidation& v, std::optional<rfterm::TonePlayer>& tone) {
    terminal.PrintAt(0, 0, "[Validate Bin]", 5);
    v.printFigures(terminal);
    if (v.limit) {
        // Only an exact match sounds the alarm: with a limit of 100, a fill of 99 is not yet full
        // and 101 is overpacked. The player is created on first need and kept by the caller, so
        // later passes reuse it.
        if (v.fill == *v.limit) {
            terminal.PrintAt(0, 6, v.fullText, 1);
            if (!tone) tone.emplace();
            tone->Play("Alarm3.wav");
        } else {
            terminal.PrintAt(0, 6, v.fill < *v.limit ? "Bin not yet full." : "The bin is overpacked!", 1);
        }
    }
    terminal.PrintAt(0, 8, "Options:", 1);
    terminal.PrintAt(0, 9, "1 - Finalise bin now", 1);
    terminal.PrintAt(0, 10, v.reenterText, 1);
    terminal.PrintAt(0, 11, "3 - Enter another line number", 1);
    terminal.PrintAt(0, 12, ". - Continue scanning...", 1);
}

}  // namespace

bool RunBinValidation(clsPackedBin& objBin, const BinValidation& v) {
    // The false passed here is the result after an error, which sends the operator back to the
    // entry.
    const bool result = Trapped(v.source, false, [&] {
        rfterm::TerminalIO terminal;
        std::optional<rfterm::TonePlayer> tone;
        while (true) {
            PrintValidation(terminal, v, tone);
            const std::string key = terminal.ReadInput();
            terminal.EndTypedText();  // the key is the screen's choice, never typed text
            if (TerminalLost()) return false;
            if (key == "1") {
                objBin.FinaliseBin();
                return true;
            }
            if (key == "2") return false;
            if (key == ".") return true;
            if (key == "\r") {
                // Enter finalises only a bin that is exactly full; at any other fill it leaves the
                // bin open but still counts as done.
                if (v.limit && v.fill == *v.limit) objBin.FinaliseBin();
                return true;
            }
            if (key == "3") {
                // When no line is chosen, nothing changes and the options are shown again. A
                // chosen line is stored in the bin first, because useAnotherLine takes no argument
                // and finds it there.
                if (std::optional<clsLineNumber> line = frmScanLineNumber()) {
                    objBin.LineNumberDetails = *line;
                    return v.useAnotherLine();
                }
            }
        }
    });
    clRFW_Global::Instance().ClearScreen();
    return result;
}

}  // namespace ostrel::intake
