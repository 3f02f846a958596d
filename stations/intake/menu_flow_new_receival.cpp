#include "stations/intake/menu_flows.h"
#include "stations/intake/screens.h"

namespace ostrel::intake {

// The site, then the receival booked there, then its bins.
void RunNewReceival() {
    std::optional<clsLocation> site = frmSelectSite();
    if (!site) return;
    std::optional<clsRawReceival> receival = frmNewReceival(*site);
    if (!receival) return;
    frmScanBinNumber(*receival);
}

}  // namespace ostrel::intake
