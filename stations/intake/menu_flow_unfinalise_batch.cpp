/*
 * Menu entry 8 has a single screen and passes nothing on from it.
 */
#include "stations/intake/menu_flows.h"
#include "stations/intake/screens.h"

namespace ostrel::intake {

void RunUnfinaliseBatch() { frmUnfinaliseBatch(); }

}  // namespace ostrel::intake
