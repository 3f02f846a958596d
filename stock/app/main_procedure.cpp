// Yardkeep from start to end: terminal, title, start-up, login, bay notation, the main menu
// until the operator leaves or the terminal is lost, then the connection released. The
// database session is left open: stock control never ends it.

#include "foundation/db/gendb.h"
#include "foundation/values/helpers.h"
#include "foundation/values/process_values.h"
#include "foundation/values/report.h"
#include "platform/rfterm/terminal.h"
#include "stations/station_base/station_connection.h"
#include "stock/app/screens.h"
#include "stock/legacy/startup.h"
#include "terminal/widgets/display_settings.h"
#include "terminal/widgets/message_boxes.h"
#include "terminal/widgets/rfw_global.h"

namespace ostrel::stock {

void ReportLostTerminal() {
    widgets::clRFW_Global& rfw = widgets::clRFW_Global::Instance();
    auto code = static_cast<int16_t>(rfterm::TerminalIO().ReadLastError());
    if (code == 0 && rfw.CustomErrCode != 0) code = rfw.CustomErrCode;
    if (code == 0) return;
    const std::string name = rfw.RFErrorDesc(code);
    widgets::ShowMessage(
        5, false, {Variant("Code - " + std::to_string(code)), Variant(name), Variant("Exiting application ...")});
    ODBC_RunSQL(
        "INSERT INTO tblCodeErrorLog (SessionXID,ErrorText,ErrorTime) "
        " VALUES (" +
        std::to_string(GetSessionXID()) + "," + q(Variant("JAZ:" + ApplicationTag + ":" + "RFTERM ERROR - " + name)) +
        "," + ODBC_DateTime(Variant(DateValue::Now())) + ")");
}

void Main() {
    widgets::Display = widgets::DisplaySettings();
    widgets::CaptionBlankReplacement.clear();
    TermSessionOK = true;
    ScreenActive = true;

    widgets::clRFW_Global::Instance().ClearScreen();
    InitTerminal();
    ShowTitleScreen();
    stockgen::App_Startup(stations::StationConnectionString(kDataSource), kAppName);
    ShowTitleScreen();
    LoginScreen();
    ShowBayNotation();
    ReleaseLoginWidgets();
    LogString("'JAZ Stock Control' application started");

    while (TermSessionOK) {
        if (!ScreenActive) break;
        frmStockMainMenu();
    }
    if (!TermSessionOK) ReportLostTerminal();
    stockgen::End_ODBC_Connection();
}

}  // namespace ostrel::stock
