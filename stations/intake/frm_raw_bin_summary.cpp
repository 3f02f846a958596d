/*
 * Shows the details of one raw bin on a single screen and holds them there until "." is pressed or
 * the terminal session is lost.
 */
#include "domain/raw_bin.h"
#include "foundation/values/report.h"
#include "foundation/values/variant.h"
#include "platform/rfterm/terminal.h"
#include "stations/intake/screens.h"
#include "stations/intake/station_state.h"
#include "terminal/text/rfw_global.h"

namespace ostrel::intake {

void frmRawBinSummary(clsRawBin& objBin) {
    // Logged under the pallet summary's name, as the station always has.
    Trapped("frmPalletSummary", [&] {
        rfterm::TerminalIO terminal;
        terminal.PrintAt(0, 0, "[Bin Summary - " + objBin.BinNumber + "]", 5);
        terminal.PrintAt(0, 1, "Bay: " + ContainerLocation(objBin.BinItemID), 1);
        terminal.PrintAt(0, 2, objBin.ProduceTypeRef, 1);
        terminal.PrintAt(0, 3, objBin.VarietyRef, 1);
        terminal.PrintAt(0, 4, objBin.ItemTypeRef, 1);
        terminal.PrintAt(0, 5, objBin.x_of_y + ": " + Variant(objBin.BinWeight).ToText(), 1);
        terminal.PrintAt(0, 6, objBin.GrowerRef, 1);
        terminal.PrintAt(0, 7, "Batch: " + objBin.BatchRef, 1);
        clRFW_Global& rfw = clRFW_Global::Instance();
        // The rows are printed once, before the loop, so other input just leads to another wait.
        // With the session already lost on entry, the screen returns without waiting.
        while (RFSessionOK) {
            RFSessionOK = rfw.GetEventDetails_NoScan("", 0, 0, 0, "", 0);
            // RFSessionOK is tested first, so that after a failed read LastInput is not taken for
            // an answer.
            if (RFSessionOK && rfw.LastInput == "." && (rfw.LastInputTypeStr == "KEY" || rfw.LastInputTypeStr == "key"))
                break;
        }
    });
}

}  // namespace ostrel::intake
