/*
 * Shows why the terminal was lost. The terminal's own error code comes first, and the program's
 * CustomErrCode is used only when that one is 0; with both at 0 no box appears.
 */
#include "foundation/session/error_box.h"
#include "platform/rfterm/terminal.h"
#include "stations/station_base/device_setup.h"
#include "terminal/text/rfw_global.h"

namespace ostrel::stations {

void ShowLostSessionBox() {
    clRFW_Global& rfw = clRFW_Global::Instance();
    auto code = static_cast<int16_t>(rfterm::TerminalIO().ReadLastError());
    if (code == 0 && rfw.CustomErrCode != 0) code = rfw.CustomErrCode;
    if (code == 0) return;
    ShowErrorBox(5, {Variant("Code - " + std::to_string(code)), Variant(rfw.RFErrorDesc(code)),
                     Variant("Exiting application ...")});
}

}  // namespace ostrel::stations
