/*
 * Runs the shared device setup with this station's session flag and wave file transfer.
 */
#include "stations/intake/screens.h"
#include "stations/intake/station_state.h"
#include "stations/station_base/device_setup.h"

namespace ostrel::intake {

void Initialise_Device() {
    stations::Initialise_Device(RFSessionOK, [] { CEWaveFileTranfer(); });
}

}  // namespace ostrel::intake
