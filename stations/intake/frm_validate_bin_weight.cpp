#include "foundation/values/report.h"
#include "foundation/values/variant.h"
#include "stations/intake/bin_validation.h"
#include "stations/intake/screens.h"

namespace ostrel::intake {

bool frmValidateBinWeight(clsPackedBin& objBin, clsBatch& /*objBatch*/, clsPackedProduce& objEntry) {
    return Trapped("frmValidateBinWeight", false, [&] {
        const int16_t nominal =
            Variant(objBin.GetContainerNominalWeight(objEntry.ItemTypeID, objEntry.ProduceTypeID)).ToInteger();
        BinValidation v;
        v.source = "frmValidateBinWeight";
        v.fullText = "The bin is full!";
        v.reenterText = "2 - Re-enter weight...";
        v.fill = objBin.PackedWeight;
        // Without a nominal weight on file there is no maximum: every bin would seem overpacked.
        if (nominal > 0) v.limit = nominal;
        v.printFigures = [&](rfterm::TerminalIO& terminal) {
            terminal.PrintAt(0, 2, "Current Weight:       " + Variant(objBin.GetTotalWeight()).ToText(), 1);
            terminal.PrintAt(0, 3, "Max. Weight:          " + (v.limit ? Variant(*v.limit).ToText() : "-"), 1);
            terminal.PrintAt(0, 4, "Current Line Number:  " + objBin.LineNumberDetails.LineNumber, 1);
        };
        // The entry just made moves to the chosen line; the weight is then entered again for it.
        v.useAnotherLine = [&] {
            objEntry.SetLineNumberInfo(objBin.LineNumberDetails);
            objEntry.SaveProduce();
            return false;
        };
        return RunBinValidation(objBin, v);
    });
}

}  // namespace ostrel::intake
