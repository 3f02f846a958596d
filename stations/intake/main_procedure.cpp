#include "foundation/session/error_box.h"
#include "foundation/session/owner_defaults.h"
#include "foundation/session/startup.h"
#include "foundation/values/helpers.h"
#include "foundation/values/process_values.h"
#include "foundation/values/report.h"
#include "platform/rfterm/terminal.h"
#include "stations/intake/screens.h"
#include "stations/intake/station_state.h"
#include "terminal/text/rfw_global.h"

namespace ostrel::intake {

namespace {

// The box of a session the terminal lost; a code of 0 (a refused login, ".") shows nothing.
void ShowLostSessionBox() {
    clRFW_Global& rfw = clRFW_Global::Instance();
    auto code = static_cast<int16_t>(rfterm::TerminalIO().ReadLastError());
    if (code == 0 && rfw.CustomErrCode != 0) code = rfw.CustomErrCode;
    if (code == 0) return;
    ShowErrorBox(5, {Variant("Code - " + std::to_string(code)), Variant(rfw.RFErrorDesc(code)),
                     Variant("Exiting application ...")});
}

}  // namespace

void Main() {
    Trapped("main()", [] {
        RFSessionOK = true;
        clRFW_Global::Instance().ClearScreen();
        Initialise_Device();
        App_Startup(StationConnectionString(), kApplicationName);
        // Start-up refused (another database version, no session): it reported and ended.
        if (GetSessionXID() == 0) return;
        Login_Screen();
        LoadAppDefaults();
        BinMeasuringMode = nz(QORDefault("DefPackPartBinWeightMode"), Variant("")).ToText();
        frmMainMenu();
        if (!RFSessionOK) ShowLostSessionBox();
        DropAllSessionObjects();
    });
}

}  // namespace ostrel::intake
