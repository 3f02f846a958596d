#include "stations/station_base/device_setup.h"
#include "stations/packer/packer_screens.h"
#include "stations/packer/packer_state.h"

namespace ostrel::packer {

// The sounds come from the program's folder, as the station's do.
bool CEWaveFileTranfer() { return stations::CEWaveFileTranfer({"Chord.wav", "ringout.wav"}); }

void Initialise_Device() {
    stations::Initialise_Device(RFSessionOK, [] { CEWaveFileTranfer(); });
}

}  // namespace ostrel::packer
