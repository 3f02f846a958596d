#include "stock/app/membership_steps.h"

#include "foundation/db/gen2_sql_runners.h"
#include "stock/app/lookup_values.h"

namespace ostrel::stock {

bool ClaimPallet(const std::string& itemXID, const std::string& holderSql) {
    const Variant locked =
        gen2::ReturnRec("SELECT ItemXID FROM tblItems WHERE ItemXID = " + IdSql(itemXID) + " FOR UPDATE");
    if (locked.IsEmpty()) return false;
    // Read after the lock: a statement of its own sees what the other terminal committed.
    return gen2::ReturnRec(holderSql).IsNull();
}

bool MarkPalletSummaries(const std::string& itemXID, const std::string& flags) {
    return gen2::ODBC_RunSQL("UPDATE tblSummProduce SET " + flags + " FROM tblSummItems " +
                             " WHERE tblSummProduce.SummaryXID=tblSummItems.SummaryXID " +
                             " AND tblSummItems.ItemXID=" + IdSql(itemXID));
}

bool ForgetPalletIfClosed(const std::string& itemXID) {
    return gen2::ODBC_RunSQL("SELECT ForgetClosedPallet(" + IdSql(itemXID) + ")");
}

}  // namespace ostrel::stock
