/*
 * Runs a packer program from start to end around the login and menu it supplies as function
 * pointers.
 */
#include "foundation/session/gen2_owner_defaults.h"
#include "foundation/session/gen2_startup.h"
#include "foundation/session/startup.h"
#include "foundation/values/report.h"
#include "stations/packer/gen2_packer.h"
#include "stations/packer/packer_screens.h"
#include "stations/packer/packer_state.h"
#include "stations/station_base/device_setup.h"
#include "stations/station_base/station_connection.h"
#include "terminal/text/gen2_rfw_global.h"

namespace ostrel::packer {

void Gen2Main(const Gen2PackerProgram& program) {
    Trapped("main()", [&] {
        RFSessionOK = true;
        gen2::clRFW_Global::Instance().ClearScreen();
        Initialise_Device();
        gen2::App_Startup(stations::StationConnectionString(), program.applicationName);
        // This pointer and the menu's are called without a null check, so a program must set both.
        program.Login_Screen();
        if (program.startLine) LogString(program.startLine);
        gen2::LoadAppDefaults();
        program.fm2__MainMenu();
        // The menu returns no value, so the flag alone tells a lost session from an ordinary exit.
        if (!RFSessionOK) stations::ShowLostSessionBox();
        DropAllSessionObjects();
    });
}

}  // namespace ostrel::packer
