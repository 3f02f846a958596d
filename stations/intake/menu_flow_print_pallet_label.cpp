#include <optional>

#include "stations/intake/menu_flows.h"
#include "stations/intake/screens.h"

namespace ostrel::intake {

// The packing screen without a batch hands back any pallet on file, for its card.
void RunPrintPalletLabel() {
    std::optional<clsBatch> noBatch;
    if (std::optional<clsPackedPallet> pallet = frmScanPackedPallet(noBatch)) frmPrintPalletLabel(*pallet);
}

}  // namespace ostrel::intake
