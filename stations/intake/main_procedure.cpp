/*
 * Carries one terminal session from device setup through database start-up, login and defaults to
 * the main menu, then drops the session objects. A start-up that yields no session id skips
 * everything after it, the clean-up included.
 */
#include "foundation/session/error_box.h"
#include "foundation/session/owner_defaults.h"
#include "foundation/session/startup.h"
#include "foundation/values/helpers.h"
#include "foundation/values/process_values.h"
#include "foundation/values/report.h"
#include "platform/rfterm/terminal.h"
#include "stations/intake/screens.h"
#include "stations/intake/station_state.h"
#include "stations/station_base/device_setup.h"
#include "terminal/text/rfw_global.h"

namespace ostrel::intake {

void Main() {
    Trapped("main()", [] {
        RFSessionOK = true;
        clRFW_Global::Instance().ClearScreen();
        Initialise_Device();
        App_Startup(StationConnectionString(), kApplicationName);
        // Start-up refused (another database version, another role, no session or not all its
        // objects): it reported and ended.
        if (GetSessionXID() == 0) return;
        Login_Screen();
        LoadAppDefaults();
        // Read once, ahead of the menu; a null default becomes empty text.
        BinMeasuringMode = nz(QORDefault("DefPackPartBinWeightMode"), Variant("")).ToText();
        frmMainMenu();
        // The flag is looked at only after the menu returns, and the session objects are dropped
        // either way.
        if (!RFSessionOK) stations::ShowLostSessionBox();
        DropAllSessionObjects();
    });
}

}  // namespace ostrel::intake
