/*
 * Runs the shared station login with this packer's title lines and its session flag.
 */
#include "stations/packer/packer_state.h"
#include "stations/precoded/precoded_screens.h"
#include "stations/station_base/device_setup.h"

namespace ostrel::precoded {

void Login_Screen() {
    stations::Login_Screen(packer::RFSessionOK, {"Pallet Packing", "(QOR carton labels)", "202", nullptr, true});
}

}  // namespace ostrel::precoded
