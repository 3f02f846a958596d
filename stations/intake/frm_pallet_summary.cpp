/*
 * Shows a pallet's number, carton count and produce lines, and hands RunSummaryList both the lines
 * and the action that finalises or unfinalises the pallet.
 */
#include "domain/packed_pallet.h"
#include "domain/packed_produce.h"
#include "foundation/values/report.h"
#include "foundation/values/variant.h"
#include "platform/rfterm/terminal.h"
#include "stations/intake/container_summary.h"
#include "stations/intake/screens.h"

namespace ostrel::intake {

void frmPalletSummary(clsPackedPallet& objPallet) {
    Trapped("frmPalletSummary", [&] {
        rfterm::TerminalIO terminal;
        terminal.PrintAt(0, 0, "[Pallet Summary - " + objPallet.PalletNumber + "]", 5);
        terminal.PrintAt(0, 1, "Carton Count: " + std::to_string(objPallet.PackedCartonsCount), 1);
        // The caption offers the opposite of the pallet's present state and must agree with the
        // branch in the callback below: a finalised pallet is offered "Unfinalise", and
        // UnfinalisePallet is what runs.
        terminal.PrintAt(0, 3, objPallet.IsFinalised ? "1 - Unfinalise Pallet" : "1 - Finalise Pallet", 1);
        terminal.PrintAt(0, 4, "OR press '.' to continue...", 1);
        const std::string lines = SummaryLines(
            objPallet.PackedProduce, [](clsPackedProduce& line) { return Variant(line.SummaryQty).ToText(); });
        // IsFinalised is read when the callback runs, not when the caption is printed.
        RunSummaryList(lines, [&] {
            // The outcome is not shown: the summary returns to the scan screen either way.
            if (objPallet.IsFinalised)
                objPallet.UnfinalisePallet();
            else
                objPallet.FinalisePallet();
        });
    });
}

}  // namespace ostrel::intake
