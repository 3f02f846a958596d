#include "stations/packer/packer_screens.h"
#include "stations/packer/packer_state.h"
#include "stations/station_base/device_setup.h"

namespace ostrel::packer {

void Login_Screen(const LoginBanner& banner) {
    stations::Login_Screen(RFSessionOK, {.line3 = banner.line3,
                                         .line4 = banner.line4,
                                         .line15 = banner.diagnostics,
                                         .anyEventGoesOn = banner.anyEventGoesOn});
}

}  // namespace ostrel::packer
