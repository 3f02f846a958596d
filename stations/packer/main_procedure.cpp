/*
 * Runs a packer program from device set-up to exit inside one error trap, with RFSessionOK
 * carrying the state of the terminal session between the steps.
 */
#include "foundation/session/owner_defaults.h"
#include "foundation/session/startup.h"
#include "foundation/values/report.h"
#include "platform/os/files.h"
#include "stations/packer/packer_generation.h"
#include "stations/packer/packer_screens.h"
#include "stations/packer/packer_state.h"
#include "stations/station_base/device_setup.h"
#include "stations/station_base/station_connection.h"
#include "terminal/text/rfw_global.h"

namespace ostrel::packer {

void Main(const PackerProgram& program) {
    Trapped("main()", [&] {
        UsePackerBarcodeDefinitions();
        // Set before the first Trace call, because Trace writes nothing while AppLogOn is false.
        AppLogOn = program.traceSwitch && FileExists(os::BesideProgram("applog.txt"));
        RFSessionOK = true;
        clRFW_Global::Instance().ClearScreen();
        Initialise_Device();
        if (program.startUpTraced) Trace("POST Initialise_Device");
        // A failed start-up leaves here, so login, the menu and DropAllSessionObjects are all
        // skipped.
        if (!App_Startup(stations::StationConnectionString(), program.applicationName)) return;
        if (program.startUpTraced) Trace("POST App_Startup");
        Login_Screen(program.login);
        LoadAppDefaults();
        fm2__MainMenu(program);
        // A normal EXIT leaves RFSessionOK true and shows no box; the session objects are dropped
        // either way.
        if (!RFSessionOK) stations::ShowLostSessionBox();
        DropAllSessionObjects();
    });
}

}  // namespace ostrel::packer
