// The internal-label packer's removal of boxes that a rescan did not find: the boxes go, and
// the quantities of their summaries and produce rows follow them.

#include <string>

#include "foundation/db/gendb.h"
#include "foundation/db/record_set.h"
#include "foundation/db/sql_literal.h"
#include "foundation/db/transaction.h"
#include "foundation/values/process_values.h"
#include "foundation/values/report.h"
#include "stations/packer/rescan_move.h"
#include "stations/precoded/precoded_packing.h"

namespace ostrel::precoded {

namespace {

// Logged before it runs, so that the log shows how far a removal came.
bool LoggedRun(const std::string& label, const std::string& sql) {
    LogString("CheckRescannedPallet." + label + ": ODBC_RunSQL: " + sql);
    return ODBC_RunSQL(sql);
}

// Per produce row and summary, the boxes removed from it: SummQty is the summary's quantity
// summed once per removed box, as the count comparison below expects.
std::string DeletionListSql(const std::string& pallet) {
    return "SELECT tblSummProduce.ProduceXID, tblSummary.SummaryXID,  sum(tblSummary.Qty) as SummQty, "
           "Count(tblItemsBase.ItemBaseXID) as RemovedQty  FROM tblItemsBase, tblSummItemsBase, tblSummary, "
           "tblSummProduce  WHERE tblItemsBase.ParentItemXID=" +
           pallet +
           " AND tblSummItemsBase.ItemBaseXID = tblItemsBase.ItemBaseXID "
           " AND tblSummItemsBase.SummaryXID = tblSummary.SummaryXID "
           " AND tblSummary.SummaryXID = tblSummProduce.SummaryXID  AND tblItemsBase.ItemBaseXID NOT IN "
           "(SELECT ItemXID FROM tblTempJAZPack  WHERE tblTempJAZPack.SessionID=" +
           sql::Number(GetSessionXID()) + ") GROUP BY tblSummProduce.ProduceXID, tblSummary.SummaryXID";
}

// A summary that goes takes its links with it, so that its produce row is seen to have none.
bool DeleteSummary(const std::string& summary) {
    const std::string where = " WHERE SummaryXID=" + summary;
    LogString("CheckRescannedPallet.d: ODBC_RunSQL: DELETE FROM tblSummary " + where);
    for (const char* link :
         {"tblSummProduce", "tblSummItems", "tblSummItemsBase", "tblSummLocation", "tblSummBatch", "tblSummReceivals"})
        if (!ODBC_RunSQL(std::string("DELETE FROM ") + link + where)) return false;
    return ODBC_RunSQL("DELETE FROM tblSummary " + where);
}

bool RepairRow(const Variant& produceXID, const Variant& summaryXID, const Variant& summQty,
               const Variant& removedQty) {
    const std::string produce = sql::Number(produceXID);
    const std::string summary = sql::Number(summaryXID);
    const bool kept = summQty.ToDouble() > removedQty.ToDouble();
    return (kept ? LoggedRun("c", "UPDATE tblSummary SET Qty = Qty - " + sql::Number(removedQty) +
                                      " WHERE SummaryXID=" + summary)
                 : DeleteSummary(summary)) &&
           LoggedRun("e",
                     "UPDATE tblProduce SET PackCount =  isnull((SELECT sum(Qty) FROM tblSummary, tblSummProduce "
                     "  WHERE tblSummary.SummaryXID = tblSummProduce.SummaryXID "
                     "  AND tblSummProduce.ProduceXID= tblProduce.ProduceXID),0)  WHERE ProduceXID=" +
                         produce) &&
           LoggedRun("f", "DELETE FROM tblProduce  WHERE ProduceXID=" + produce +
                              " AND NOT EXISTS (SELECT * FROM tblSummProduce "
                              "  WHERE tblSummProduce.ProduceXID= tblProduce.ProduceXID) ");
}

}  // namespace

bool RemoveUnscannedBoxes(const std::string& palletXID) {
    return Trapped("CheckRescannedPallet", false, [&] {
        const std::string pallet = sql::Number(Variant(palletXID));
        DbTransaction work;
        if (!work.IsOpen()) return false;
        const std::string listSql = DeletionListSql(pallet);
        LogString("CheckRescannedPallet.a: DeletionList.AddRecordSet: " + listSql);
        // A list that cannot be read stops the removal (the read throws).
        RecordSet deletions;
        deletions.Open(listSql, ODBC_Connection());
        const auto rows = deletions.TakeRows();
        LogString("CheckRescannedPallet.b: ODBC_RunSQL: " + packer::DeleteUnscannedBoxesSql(palletXID));
        if (!packer::DeleteUnscannedBoxes(palletXID)) return false;
        for (const auto& row : rows)
            if (!RepairRow(row.at(0), row.at(1), row.at(2), row.at(3))) return false;
        return work.Commit();
    });
}

}  // namespace ostrel::precoded
