/*
 * Runs the shared login screen with this station's session flag and two texts.
 */
#include "stations/intake/screens.h"
#include "stations/intake/station_state.h"
#include "stations/station_base/device_setup.h"

namespace ostrel::intake {

void Login_Screen() { stations::Login_Screen(RFSessionOK, {"Packing Management", "(no carton labels)"}); }

}  // namespace ostrel::intake
