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

std::string DeleteUnscannedBoxesSql(const std::string& palletXID) {
    return "DELETE FROM tblItemsBase " + NotRescannedBoxes(palletXID);
}

bool DeleteUnscannedBoxes(const std::string& palletXID) {
    return ODBC_RunSQL("DELETE FROM tblSummItemsBase  WHERE ItemBaseXID IN (SELECT ItemBaseXID FROM tblItemsBase " +
                       NotRescannedBoxes(palletXID) + ")") &&
           ODBC_RunSQL(DeleteUnscannedBoxesSql(palletXID));
}

// A box row is never left behind in a summary's list of boxes: the links go with the boxes,
// in one transaction.
bool RemoveUnscannedBoxes(const std::string& palletXID) {
    return Trapped("CheckRescannedPallet", false, [&] {
        DbTransaction work;
        if (!work.IsOpen()) return false;
        return DeleteUnscannedBoxes(palletXID) && work.Commit();
    });
}

}  // namespace ostrel::packer
