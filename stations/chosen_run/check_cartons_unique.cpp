#include "foundation/db/gendb.h"
#include "foundation/db/sql_literal.h"
#include "foundation/db/transaction.h"
#include "foundation/session/startup.h"
#include "foundation/values/helpers.h"
#include "foundation/values/process_values.h"
#include "foundation/values/report.h"
#include "platform/rfterm/terminal.h"
#include "stations/chosen_run/chosen_packing.h"
#include "stations/packer/packer_screens.h"
#include "stations/packer/packer_work.h"

namespace ostrel::chosen_run {

namespace {

// The session's cartons on another pallet than this one.
std::string OnOtherPallet(const std::string& palletXID) {
    std::string where = " WHERE tblTempJAZPack.ParentItemXID IS NOT NULL ";
    if (!palletXID.empty())
        where += " AND isnull(tblTempJAZPack.ParentItemXID,0) <> " + sql::Number(Variant(palletXID));
    return where + " AND tblTempJAZPack.SessionID=" + sql::Number(GetSessionXID());
}

// The cartons' items go under the destination pallet, and the work rows say so; their
// summaries and produce stay where they were.
void MoveToPallet(const std::string& palletXID, const std::string& moveToPalletXID) {
    const std::string destination = sql::Number(Variant(moveToPalletXID));
    const std::string where = OnOtherPallet(palletXID);
    DbTransaction move;
    if (!move.IsOpen()) return;
    if (ODBC_RunSQL("UPDATE tblItems SET ParentItemXID=" + destination + " FROM tblTempJAZPack " + where +
                    " AND tblTempJAZPack.ItemXID=tblItems.ItemXID ") &&
        ODBC_RunSQL("UPDATE tblTempJAZPack SET ParentItemXID=" + destination + where))
        move.Commit();
}

}  // namespace

bool CheckCartonsUnique(const std::string& palletXID, bool showList, const std::string& moveToPalletXID) {
    if (packer::CheckCartonsUnique(palletXID, showList, packer::OtherPalletList{"dbo.f_zeropad(CartonSerial ,7)", 7}))
        return true;
    if (!showList || moveToPalletXID.empty()) return false;
    Trapped("CheckCartonsUnique", [&] {
        // The list is gone; so is what the message rows held before it.
        packer::ClearMessageArea();
        rfterm::TerminalIO terminal;
        terminal.PrintAt(1, 7, "Press <Enter> to move", 9);
        terminal.PrintAt(1, 8, "boxes to this pallet", 25);
        if (terminal.PromptInput("", 1, 15, 9, "", 0, 81) == "\r") MoveToPallet(palletXID, moveToPalletXID);
        packer::ClearMessageArea();
    });
    // The caller checks again: the moved cartons now lie on the destination.
    return false;
}

}  // namespace ostrel::chosen_run
