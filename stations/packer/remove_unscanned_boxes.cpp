#include "foundation/db/gendb.h"
#include "foundation/db/sql_literal.h"
#include "foundation/db/transaction.h"
#include "foundation/values/process_values.h"
#include "foundation/values/report.h"
#include "stations/packer/rescan_move.h"

namespace ostrel::packer {

std::string NotRescannedBoxes(const std::string& palletXID) {
    return " WHERE ParentItemXID=" + sql::Number(Variant(palletXID)) +
           " AND tblItemsBase.ItemBaseXID NOT IN (SELECT ItemXID FROM tblTempJAZPack "
           " WHERE tblTempJAZPack.SessionID=" +
           sql::Number(GetSessionXID()) + ")";
}

// A box row is never left behind in a summary's list of boxes: the links go with the boxes,
// in one transaction.
bool RemoveUnscannedBoxes(const std::string& palletXID) {
    return Trapped("CheckRescannedPallet", false, [&] {
        const std::string notRescanned = NotRescannedBoxes(palletXID);
        DbTransaction work;
        if (!work.IsOpen()) return false;
        return ODBC_RunSQL("DELETE FROM tblSummItemsBase  WHERE ItemBaseXID IN (SELECT ItemBaseXID FROM tblItemsBase " +
                           notRescanned + ")") &&
               ODBC_RunSQL("DELETE FROM tblItemsBase " + notRescanned) && work.Commit();
    });
}

}  // namespace ostrel::packer
