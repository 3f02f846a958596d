#include "foundation/values/variant.h"
#include "stations/intake/bin_validation.h"
#include "stations/intake/screens.h"

namespace ostrel::intake {

bool frmValidateBinPctFull(clsPackedBin& objBin, clsBatch& objBatch) {
    BinValidation v;
    v.source = "frmValidateBinPctFull";
    v.fullText = "The in is full!";
    v.reenterText = "2 - Re-enter % full...";
    v.fill = objBin.PackedPctFull;
    v.limit = 100;
    v.printFigures = [&](rfterm::TerminalIO& terminal) {
        terminal.PrintAt(0, 2, "Current % Full:       " + Variant(objBin.PackedPctFull).ToText() + "%", 1);
        terminal.PrintAt(0, 3, "Current Line Number:  " + objBin.LineNumberDetails.LineNumber, 1);
    };
    // A whole entry of its own for the chosen line, the first line's entry kept.
    v.useAnotherLine = [&] {
        frmEnterBinPctFull(objBin, objBatch);
        return true;
    };
    return RunBinValidation(objBin, v);
}

}  // namespace ostrel::intake
