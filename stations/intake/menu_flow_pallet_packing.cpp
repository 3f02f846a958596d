#include "stations/intake/menu_flows.h"

namespace ostrel::intake {

// Not part of the station yet: the menu is drawn again.
void RunPalletPacking() {}

}  // namespace ostrel::intake
