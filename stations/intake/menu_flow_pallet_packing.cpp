#include <optional>

#include "stations/intake/menu_flows.h"
#include "stations/intake/screens.h"

namespace ostrel::intake {

// One pallet after another for the chosen batch, until the packing screen gives none. The
// packing screen may switch the batch or drop it; without one a pallet has nothing to be
// packed into, so the screen opens again for a raw bin to choose the batch.
void RunPalletPacking() {
    std::optional<clsBatch> batch = frmSelectBatch();
    if (!batch) return;
    while (std::optional<clsPackedPallet> pallet = frmScanPackedPallet(batch)) {
        if (batch) frmEnterCartonQuantity(*pallet, *batch);
    }
}

}  // namespace ostrel::intake
