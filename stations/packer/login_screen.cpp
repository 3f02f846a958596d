#include "stations/packer/packer_screens.h"
#include "stations/packer/packer_state.h"
#include "stations/station_base/device_setup.h"

namespace ostrel::packer {

void Login_Screen(const LoginBanner& banner) {
    stations::Login_Screen(RFSessionOK, {banner.line3, banner.line4, banner.diagnostics});
}

}  // namespace ostrel::packer
