#include "stations/intake/menu_flows.h"
#include "stations/intake/screens.h"

namespace ostrel::intake {

// A batch picked or found by one of its bins, then more bins for it.
void RunEditBatch() {
    if (std::optional<clsBatch> batch = frmSelectBatch()) frmScanBatchBin(*batch);
}

}  // namespace ostrel::intake
