/*
 * Shows the shared station login screen with this packer's titles, handing it the packer's session
 * flag.
 */
#include "stations/chosen_run/chosen_run.h"
#include "stations/packer/packer_state.h"
#include "stations/station_base/device_setup.h"

namespace ostrel::chosen_run {

void Login_Screen() {
    stations::Login_Screen(packer::RFSessionOK, {"Pallet Packing", "(Ext label single batch)", "202", nullptr, true});
}

}  // namespace ostrel::chosen_run
