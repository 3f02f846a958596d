// The pallet card: a report job for the report service, and the site it is printed at.

#include "foundation/db/failure_watch.h"
#include "foundation/db/gendb.h"
#include "foundation/db/sql_literal.h"
#include "foundation/values/helpers.h"
#include "foundation/values/report.h"
#include "platform/rfterm/terminal.h"
#include "stations/packer/packer_screens.h"

namespace ostrel::packer {

int32_t PalletOrBinSite(const std::string& itemID, const char* siteColumn) {
    return Trapped("QOR_SystemSubs:GetPalletOrBinSiteID", 0, [&] {
        const Variant site =
            ReturnRec(std::string("SELECT ") + siteColumn +
                      "  FROM tblSummLocation, tblSummItems, tblLocations  WHERE "
                      "tblSummLocation.LocationID = tblLocations.LocationID  AND tblSummLocation.SummaryXID = "
                      "tblSummItems.SummaryXID  AND tblSummItems.ItemXID=" +
                      sql::Number(Variant(itemID)));
        return site.IsNull() ? 1 : site.ToLong();
    });
}

int32_t GetPalletOrBinSiteID(const std::string& itemID) { return PalletOrBinSite(itemID, "LocationAddressID"); }

bool QueuePalletCard(const std::string& palletXID, int32_t (*siteOf)(const std::string& itemID)) {
    const DbFailureWatch watch;
    const int32_t site = siteOf(palletXID);
    // A site that could not be read would send the card to no printer: none is queued.
    if (watch.SawFailure()) return false;
    return ODBC_RunSQL(
        "INSERT INTO tblJobsReports (RptName,ParamList,NumCopies,LocationAddressID) VALUES ('PalletCard'," +
        q(Variant(palletXID)) + "," + sql::Number(1) + "," + sql::Number(site) + ")");
}

bool AskPalletCard(const PalletCardQuestion& question) {
    ClearMessageArea(question.clearFrom);
    rfterm::TerminalIO terminal;
    terminal.PrintAt(0, question.row, "1 - Print Pallet Card", 9);
    terminal.PrintAt(0, question.row + 1, "2 - Don't Print", 25);
    return terminal.PromptInput("", 1, question.keyColumn, question.keyRow, "", 0, 1) == "1";
}

}  // namespace ostrel::packer
