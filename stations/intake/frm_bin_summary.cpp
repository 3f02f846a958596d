/*
 * Shows a bin's total and its produce lines, and lets the operator finalise or unfinalise it with
 * "1". The measuring mode picks the figures, and the shared summary loop does the listing and
 * waiting.
 */
#include "domain/packed_bin.h"
#include "domain/packed_produce.h"
#include "foundation/values/report.h"
#include "foundation/values/variant.h"
#include "platform/rfterm/terminal.h"
#include "stations/intake/container_summary.h"
#include "stations/intake/screens.h"
#include "stations/intake/station_state.h"

namespace ostrel::intake {

void frmBinSummary(clsPackedBin& objBin) {
    Trapped("frmBinSummary", [&] {
        // Read once and captured by value below, so the total and every line use the same unit
        // even if the mode changes meanwhile.
        const bool percent = MeasuresPercentFull();
        rfterm::TerminalIO terminal;
        terminal.PrintAt(0, 0, "[Bin Summary - " + objBin.BinNumber + "]", 5);
        terminal.PrintAt(0, 1,
                         percent ? "Current % Full: " + std::to_string(objBin.PackedPctFull) + "%"
                                 : "Bin Weight:     " + std::to_string(objBin.PackedWeight),
                         1);
        terminal.PrintAt(0, 3, objBin.IsFinalised ? "1 - Unfinalise Bin" : "1 - Finalise Bin", 1);
        terminal.PrintAt(0, 4, "OR press '.' to continue...", 1);
        const std::string lines = SummaryLines(objBin.PackedProduce, [percent](clsPackedProduce& line) {
            return percent ? std::to_string(line.PercentageFull()) + "%" : Variant(line.ProduceWeight).ToText();
        });
        // The state is looked at when "1" is pressed, not when the option was printed. The loop
        // leaves after the toggle, so the option text needs no redraw.
        RunSummaryList(lines, [&] {
            if (objBin.IsFinalised)
                objBin.UnfinaliseBin();
            else
                objBin.FinaliseBin();
        });
    });
}

}  // namespace ostrel::intake
