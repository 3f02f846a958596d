// The removal of boxes that a rescan did not find: the boxes go, and the pallet's summaries
// and produce rows stop counting them, all in one transaction.

#include <string>

#include "foundation/db/gendb.h"
#include "foundation/db/record_set.h"
#include "foundation/db/sql_literal.h"
#include "foundation/db/transaction.h"
#include "foundation/values/process_values.h"
#include "foundation/values/report.h"
#include "stations/packer/loaded_work_rows.h"
#include "stations/packer/rescan_move.h"

namespace ostrel::packer {

namespace {

class Removal {
public:
    Removal(const std::string& palletXID, const UnscannedRemoval& how) : palletXID_(palletXID), how_(how) {}

    bool Run() {
        DbTransaction work;
        if (!work.IsOpen()) return false;
        // Boxes "not rescanned" are those without a work row: with the rows gone, every box.
        EnsureLoadedWorkRowsKept();
        const std::string listSql = DeletionListSql();
        Log("a: DeletionList.AddRecordSet: ", listSql);
        // A list that cannot be read stops the removal (the read throws).
        RecordSet deletions;
        deletions.Open(listSql, ODBC_Connection());
        const auto rows = deletions.TakeRows();
        Log("b: ODBC_RunSQL: ", "DELETE FROM tblItemsBase " + NotRescannedBoxes(palletXID_));
        if (!DeleteBoxes()) return false;
        for (const auto& row : rows)
            if (!RepairRow(row.at(0), row.at(1), row.at(2), row.at(3))) return false;
        return work.Commit();
    }

private:
    // Logged before it runs, so that the log shows how far a removal came.
    void Log(const std::string& step, const std::string& sql) const {
        if (how_.logged) LogString("CheckRescannedPallet." + step + sql);
    }
    bool LoggedRun(const std::string& step, const std::string& sql) const {
        Log(step + ": ODBC_RunSQL: ", sql);
        return ODBC_RunSQL(sql);
    }

    // Per produce row and summary, the boxes removed from it: SummQty is the summary's
    // quantity summed once per removed box.
    std::string DeletionListSql() const {
        return "SELECT tblSummProduce.ProduceXID, tblSummary.SummaryXID,  sum(tblSummary.Qty) as SummQty, "
               "Count(tblItemsBase.ItemBaseXID) as RemovedQty  FROM tblItemsBase, tblSummItemsBase, tblSummary, "
               "tblSummProduce  WHERE tblItemsBase.ParentItemXID=" +
               sql::Number(Variant(palletXID_)) +
               " AND tblSummItemsBase.ItemBaseXID = tblItemsBase.ItemBaseXID "
               " AND tblSummItemsBase.SummaryXID = tblSummary.SummaryXID "
               " AND tblSummary.SummaryXID = tblSummProduce.SummaryXID  AND tblItemsBase.ItemBaseXID NOT IN "
               "(SELECT ItemXID FROM tblTempJAZPack  WHERE tblTempJAZPack.SessionID=" +
               sql::Number(GetSessionXID()) + ") GROUP BY tblSummProduce.ProduceXID, tblSummary.SummaryXID";
    }

    // The links go with the boxes, so that no summary lists a box that is gone.
    bool DeleteBoxes() const {
        return ODBC_RunSQL("DELETE FROM tblSummItemsBase  WHERE ItemBaseXID IN (SELECT ItemBaseXID FROM tblItemsBase " +
                           NotRescannedBoxes(palletXID_) + ")") &&
               ODBC_RunSQL("DELETE FROM tblItemsBase " + NotRescannedBoxes(palletXID_));
    }

    bool SummaryKept(const Variant& summQty, const Variant& removedQty) const {
        const double removed = removedQty.ToDouble();
        const double quantity = how_.summedQuantityTest ? summQty.ToDouble() : summQty.ToDouble() / removed;
        return quantity > removed;
    }

    // A summary that goes takes every row that names it, so that its produce row is seen to
    // have none and no pallet, consignment or cost keeps a line that is gone.
    bool DeleteSummary(const std::string& summary) const {
        const std::string where = " WHERE SummaryXID=" + summary;
        Log("d: ODBC_RunSQL: ", "DELETE FROM tblSummary " + where);
        for (const char* link : {"tblSummProduce", "tblSummItems", "tblSummItemsBase", "tblSummLocation",
                                 "tblSummBatch", "tblSummReceivals", "tblSummSales", "tblSummOrders", "tblSummCosts"})
            if (!ODBC_RunSQL(std::string("DELETE FROM ") + link + where)) return false;
        return ODBC_RunSQL("DELETE FROM tblSummary " + where);
    }

    bool RepairRow(const Variant& produceXID, const Variant& summaryXID, const Variant& summQty,
                   const Variant& removedQty) const {
        const std::string produce = sql::Number(produceXID);
        const std::string summary = sql::Number(summaryXID);
        return (SummaryKept(summQty, removedQty)
                    ? LoggedRun("c", "UPDATE tblSummary SET Qty = Qty - " + sql::Number(removedQty) +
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

    const std::string& palletXID_;
    const UnscannedRemoval& how_;
};

}  // namespace

std::string NotRescannedBoxes(const std::string& palletXID) {
    return " WHERE ParentItemXID=" + sql::Number(Variant(palletXID)) +
           " AND tblItemsBase.ItemBaseXID NOT IN (SELECT ItemXID FROM tblTempJAZPack "
           " WHERE tblTempJAZPack.SessionID=" +
           sql::Number(GetSessionXID()) + ")";
}

bool RemoveUnscannedBoxes(const std::string& palletXID, const UnscannedRemoval& how) {
    return Trapped("CheckRescannedPallet", false, [&] { return Removal(palletXID, how).Run(); });
}

}  // namespace ostrel::packer
