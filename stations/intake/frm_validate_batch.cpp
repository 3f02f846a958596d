/*
 * Lists the bins of a batch on one screen and holds it until a key is pressed. The batch supplies
 * its bins as a single comma-separated string, which is cut into rows; an empty string gets a
 * message and the refused tone instead. Both paths meet at the same key wait and return true, so
 * the result does not tell whether bins were found.
 */
#include "domain/batch.h"
#include "foundation/session/refused_tone.h"
#include "foundation/values/helpers.h"
#include "foundation/values/report.h"
#include "platform/rfterm/terminal.h"
#include "stations/intake/screens.h"
#include "terminal/text/wait_for_any_key_press.h"

namespace ostrel::intake {

namespace {

// Six rows of three bins; bins past the eighteenth do not fit the screen.
constexpr int16_t kBinRows = 6;
constexpr int16_t kBinsPerRow = 3;

// Positions count from 1: for k = 2, last is 6, so bins 4 to 6 go to screen row 3. The rows end at
// 7, just above the prompt on row 8.
void PrintBinList(rfterm::TerminalIO& terminal, const std::string& bins) {
    for (int16_t k = 1; k <= kBinRows; ++k) {
        const int16_t last = static_cast<int16_t>(kBinsPerRow * k);
        terminal.PrintAt(0, k + 1, GroupDelimStr(bins, ",", static_cast<int16_t>(last - kBinsPerRow + 1), last, ","),
                         1);
    }
    terminal.PrintAt(0, 8, "Press any key to continue...", 1);
}

}  // namespace

bool frmValidateBatch(clsBatch& objBatch) {
    return Trapped("frmValidateBatch", false, [&] {
        rfterm::TerminalIO terminal;
        terminal.PrintAt(0, 0, "[Validate Batch - " + objBatch.BatchRef + "]", 5);
        const std::string bins = objBatch.BinRefList(true);
        if (!bins.empty()) {
            PrintBinList(terminal, bins);
        } else {
            terminal.PrintAt(0, 2, "No bins assigned !", 1);
            terminal.PrintAt(0, 5, "Press any key to continue...", 1);
            PlayRefusedTone();
        }
        WaitForAnyKeyPress();
        return true;
    });
}

}  // namespace ostrel::intake
