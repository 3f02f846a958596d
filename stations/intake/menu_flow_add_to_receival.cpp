#include "stations/intake/menu_flows.h"
#include "stations/intake/screens.h"

namespace ostrel::intake {

namespace {
// Receivals open for packing.
constexpr int32_t kOpenForPacking = 2;
}  // namespace

// An open receival, then its bins.
void RunAddToReceival() {
    std::optional<clsRawReceival> receival = frmSelectReceival(kOpenForPacking);
    if (!receival) return;
    frmScanBinNumber(*receival);
}

}  // namespace ostrel::intake
