/*
 * Compares a pallet's carton count with the maximum for it and lets the operator decide what
 * happens next. Each pass of the loop redraws the figures, the fullness message and the options,
 * then acts on one key. The maximum is read once, before the loop, while the count is taken from
 * the pallet on each pass. The result is false for a re-entry of the count; finalising, changing
 * the line or continuing gives true.
 */
#include "domain/batch.h"
#include "domain/packed_pallet.h"
#include "foundation/values/report.h"
#include "foundation/values/variant.h"
#include "platform/rfterm/codes.h"
#include "platform/rfterm/terminal.h"
#include "stations/intake/screens.h"
#include "terminal/text/rfw_global.h"

namespace ostrel::intake {

namespace {

using rfterm::kPrintText;

// The carton type has no limit on file: such a pallet is never full nor overpacked.
constexpr int32_t kNoMaximum = -1;

std::string MaximumText(int32_t maximum) { return maximum <= kNoMaximum ? "-" : Variant(maximum).ToText(); }

// Shows how full the pallet is; true when it holds exactly its maximum (the tone sounds).
bool PrintFullness(rfterm::TerminalIO& terminal, int32_t count, int32_t maximum) {
    // With a maximum of 80, 80 cartons are full, 79 not yet full and 81 overpacked. An overpacked
    // pallet returns false here, so Enter does not finalise it.
    if (maximum > kNoMaximum && count == maximum) {
        terminal.PrintAt(0, 6, "The pallet is full!", kPrintText);
        rfterm::TonePlayer().Play("Alarm3.wav");
        return true;
    }
    const bool over = maximum > kNoMaximum && count > maximum;
    terminal.PrintAt(0, 6, over ? "The pallet is overpacked!" : "Pallet not yet full.", kPrintText);
    return false;
}

void PrintValidation(rfterm::TerminalIO& terminal, const clsPackedPallet& pallet, int32_t maximum) {
    terminal.PrintAt(0, 0, "[Validate Pallet]", rfterm::kPrintTitle);
    terminal.PrintAt(0, 2, "Current Carton Count: " + Variant(pallet.PackedCartonsCount).ToText(), kPrintText);
    terminal.PrintAt(0, 3, "Max. Carton Count:    " + MaximumText(maximum), kPrintText);
    terminal.PrintAt(0, 4, "Current Line Number:  " + pallet.LineNumberDetails.LineNumber, kPrintText);
}

void PrintOptions(rfterm::TerminalIO& terminal) {
    terminal.PrintAt(0, 8, "Options:", kPrintText);
    terminal.PrintAt(0, 9, "1 - Finalise pallet now", kPrintText);
    terminal.PrintAt(0, 10, "2 - Re-enter carton count...", kPrintText);
    terminal.PrintAt(0, 11, "3 - Enter another line number", kPrintText);
    terminal.PrintAt(0, 12, ". - Continue scanning...", kPrintText);
}

}  // namespace

bool frmValidatePallet(clsPackedPallet& objPallet, clsBatch& objBatch) {
    return Trapped("frmValidatePallet", false, [&] {
        rfterm::TerminalIO terminal;
        const int32_t maximum = objPallet.GetMaximumPalletCartonCount();
        bool result = true;
        bool keepGoing = true;
        while (keepGoing) {
            PrintValidation(terminal, objPallet, maximum);
            const bool full = PrintFullness(terminal, objPallet.PackedCartonsCount, maximum);
            PrintOptions(terminal);
            const std::string key = terminal.ReadInput();
            terminal.EndTypedText();  // the key is the screen's choice, never typed text
            // A lost terminal ends the screen as "." does: nothing more is asked or written.
            if (terminal.ReadLastError() != rfterm::kNoError) break;
            // The loop ends unless a branch below sets this again, which redraws the screen for
            // another key.
            keepGoing = false;
            if (key == "1") {
                objPallet.FinalisePallet();
            } else if (key == "2") {
                // The count is not changed here; false leaves asking for it again to the caller.
                result = false;
            } else if (key == "3") {
                std::optional<clsLineNumber> line = frmScanLineNumber();
                // No line number chosen: the pallet keeps its present line and the options are
                // shown again.
                if (!line) {
                    keepGoing = true;
                    continue;
                }
                // The new line must be on the pallet before the quantity screen opens, since that
                // screen is handed this same pallet.
                objPallet.LineNumberDetails = *line;
                frmEnterCartonQuantity(objPallet, objBatch);
            } else if (key == "\r") {
                // Enter finalises a pallet that is exactly full; otherwise it leaves the screen as
                // "." does.
                if (full) objPallet.FinalisePallet();
            } else if (key != ".") {
                keepGoing = true;
            }
        }
        clRFW_Global::Instance().ClearScreen();
        return result;
    });
}

}  // namespace ostrel::intake
