#include "foundation/session/gen2_owner_defaults.h"
#include "foundation/session/gen2_startup.h"
#include "foundation/session/startup.h"
#include "foundation/values/report.h"
#include "stations/packer/packer_screens.h"
#include "stations/packer/packer_state.h"
#include "stations/precoded/precoded_screens.h"
#include "stations/station_base/device_setup.h"
#include "stations/station_base/station_connection.h"
#include "terminal/text/gen2_rfw_global.h"

namespace ostrel::precoded {

void Main() {
    Trapped("main()", [] {
        packer::RFSessionOK = true;
        gen2::clRFW_Global::Instance().ClearScreen();
        packer::Initialise_Device();
        gen2::App_Startup(stations::StationConnectionString(), kApplicationName);
        Login_Screen();
        // Written after a refused login too: the log shows every start.
        LogString("'JAZ Internal Label' application started");
        gen2::LoadAppDefaults();
        fm2__MainMenu();
        if (!packer::RFSessionOK) stations::ShowLostSessionBox();
        DropAllSessionObjects();
    });
}

}  // namespace ostrel::precoded
