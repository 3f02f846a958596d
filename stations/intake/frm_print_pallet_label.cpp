#include "domain/line_number.h"
#include "domain/packed_pallet.h"
#include "foundation/db/failure_watch.h"
#include "foundation/db/gendb.h"
#include "foundation/db/sql_literal.h"
#include "foundation/values/helpers.h"
#include "foundation/values/report.h"
#include "platform/rfterm/terminal.h"
#include "stations/intake/screens.h"
#include "stations/intake/station_state.h"
#include "terminal/text/rfw_global.h"

namespace ostrel::intake {

namespace {

// One report-job row; the outside report service prints it.
void QueuePalletCard(clsPackedPallet& objPallet) {
    const DbFailureWatch watch;
    const int32_t site = objPallet.GetSiteID();
    // A site that could not be read would send the card to another printer: none is queued.
    if (watch.SawFailure()) return;
    ODBC_RunSQL("INSERT INTO tblJobsReports (RptName, ParamList, NumCopies, LocationAddressID) VALUES ('PalletCard', " +
                q(Variant(objPallet.PalletID).ToText()) + ", " + std::to_string(1) + ", " + std::to_string(site) + ")");
}

}  // namespace

void frmPrintPalletLabel(clsPackedPallet& objPallet) {
    Trapped("frmPrintPalletLabel", [&] {
        rfterm::TerminalIO terminal;
        clRFW_Global& rfw = clRFW_Global::Instance();
        bool left = false;
        while (RFSessionOK && !left) {
            terminal.PrintAt(0, 0, "[Print Pallet Card - " + objPallet.PalletNumber + "]", 5);
            terminal.PrintAt(0, 2, "Line Number: " + objPallet.LineNumberDetails.LineNumber, 17);
            terminal.PrintAt(0, 4, "1 - Print Card Now", 1);
            terminal.PrintAt(0, 5, ". - Cancel", 17);
            RFSessionOK = rfw.GetEventDetails_NoScan("", 0, 0, 0, "", 0);
            if (!RFSessionOK) break;
            // Enter alone leaves too; the toolkit reports it as the named key "ENTER".
            if (IsFunctionKey(rfw, "ENTER")) break;
            std::string type = rfw.LastInputTypeStr;
            for (char& c : type) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            if (type != "KEY") continue;
            if (rfw.LastInput == "1") {
                QueuePalletCard(objPallet);
                left = true;
            } else if (rfw.LastInput == "." || rfw.LastInput == "\r") {
                left = true;
            }
        }
    });
}

}  // namespace ostrel::intake
