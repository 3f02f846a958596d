#include "foundation/db/gendb.h"
#include "foundation/db/sql_literal.h"
#include "foundation/db/transaction.h"
#include "foundation/values/helpers.h"
#include "foundation/values/report.h"
#include "platform/rfterm/terminal.h"
#include "stations/carton/box_list.h"
#include "stations/carton/carton_screens.h"
#include "stations/packer/packer_state.h"

namespace ostrel::carton {

namespace {

// The pallet's produce and summaries with every link row of those summaries, all together:
// a rescan never leaves a half-cleared pallet or links to rows that are gone.
bool ClearPallet(const std::string& palletXID) {
    const std::string pallet = sql::Number(Variant(palletXID));
    const std::string summaries = " SELECT SummaryXID FROM tblSummItems  WHERE ItemXID=" + pallet;
    DbTransaction work;
    if (!work.IsOpen()) return false;
    return ODBC_RunSQL(
               "DELETE FROM tblProduce WHERE ProduceXID IN ( SELECT ProduceXID FROM tblSummProduce p INNER "
               "JOIN tblSummItems i ON i.SummaryXID=p.SummaryXID  WHERE ItemXID=" +
               pallet + ")") &&
           ODBC_RunSQL("DELETE FROM tblSummItemsBase WHERE SummaryXID IN (" + summaries + ")") &&
           ODBC_RunSQL("DELETE FROM tblSummary WHERE SummaryXID IN (" + summaries + ")") &&
           ODBC_RunSQL("DELETE FROM tblSummProduce WHERE SummaryXID IN (" + summaries + ")") &&
           ODBC_RunSQL("DELETE FROM tblSummLocation WHERE SummaryXID IN (" + summaries + ")") &&
           ODBC_RunSQL("DELETE FROM tblSummItems WHERE ItemXID=" + pallet) && work.Commit();
}

}  // namespace

void frm6_RescanPallet() {
    const bool cleared = Trapped("frm6_RescanPallet", false, [] {
        clList boxes;
        FillBoxList(boxes, packer::CurrentPalletXID);
        const int64_t count = CountListBoxes(boxes);
        rfterm::TerminalIO terminal;
        terminal.PrintAt(0, 0, "[Rescan " + packer::CurrentPalletCode + "]", 5);
        terminal.PrintAt(0, 1, " " + ZeroPadNumber(count, 3) + " Boxes ", 1);
        terminal.PrintAt(0, 3, "Conf Clear (Enter)?", 17);
        if (terminal.PromptInput("", 1, 18, 3, "", 0, 17) != "\r") return false;
        return ClearPallet(packer::CurrentPalletXID);
    });
    // A pallet that could not be cleared is not counted again over what it still holds.
    if (cleared) frm5_AddToPallet();
}

}  // namespace ostrel::carton
