#include "stations/packer/packer_screens.h"
#include "stations/packer/packer_state.h"
#include "stations/station_base/device_setup.h"

namespace ostrel::packer {

void Login_Screen() { stations::Login_Screen(RFSessionOK, {"Pallet Packing", "(Ext label multi batch)"}); }

}  // namespace ostrel::packer
