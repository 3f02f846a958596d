#include "stations/intake/menu_flows.h"
#include "stations/intake/screens.h"
#include "stations/intake/station_state.h"

namespace ostrel::intake {

// One batch, then bin after bin of it, each entered by percent full or by weight as the owner
// measures bins, until the packing screen hands over no bin.
void RunBinPacking() {
    std::optional<clsBatch> batch = frmSelectBatch();
    if (!batch) return;
    while (std::optional<clsPackedBin> bin = frmScanPackedBin(*batch)) {
        if (MeasuresPercentFull())
            frmEnterBinPctFull(*bin, *batch);
        else
            frmEnterBinProduceWeight(*bin, *batch);
    }
}

}  // namespace ostrel::intake
