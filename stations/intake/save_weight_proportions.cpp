#include "domain/packed_bin.h"
#include "foundation/db/transaction.h"
#include "foundation/values/error.h"
#include "foundation/values/report.h"
#include "foundation/values/typed_figure.h"
#include "stations/intake/bin_entry.h"
#include "stations/intake/screens.h"

namespace ostrel::intake {

// Every entry keeps its own weight and takes its share of the new total. The shares only add
// up to the whole bin together, so they are written together or not at all.
bool SaveWeightProportions(clsPackedBin& objBin, const std::string& total) {
    return Trapped("SaveWeightProportions", false, [&] {
        const std::optional<double> binTotal = ReadDecimalFigure(total, 0, kLargestBinFigure);
        if (!binTotal || *binTotal <= 0) throw AppError(kErrInvalidCall, "No bin weight to share: " + total);
        DbTransaction work;
        if (!work.IsOpen()) return false;
        objBin.LoadBin(objBin.BinNumber);
        if (!objBin.DoesExist) throw AppError(kErrInvalidCall, "Bin not found: " + objBin.BinNumber);
        for (auto& [key, entry] : objBin.PackedProduce) {
            entry.BinTotalWeight = static_cast<float>(*binTotal);
            entry.ProduceQuantity = entry.ProduceWeight / entry.BinTotalWeight;
            if (!entry.SaveProduce()) return false;
        }
        return work.Commit();
    });
}

}  // namespace ostrel::intake
