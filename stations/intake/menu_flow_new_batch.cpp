#include "stations/intake/menu_flows.h"
#include "stations/intake/screens.h"

namespace ostrel::intake {

// A batch made from a raw bin, then the rest of its bins.
void RunNewBatch() {
    if (std::optional<clsBatch> batch = frmNewBatch()) frmScanBatchBin(*batch);
}

}  // namespace ostrel::intake
