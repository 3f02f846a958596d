// The pallet's data transaction: produce, summaries, their links and the carton rows of the
// session's new cartons, all kept or none; then the batches' pack dates.

#include "foundation/db/db_connection.h"
#include "foundation/db/gendb.h"
#include "foundation/db/record_set.h"
#include "foundation/db/sql_literal.h"
#include "foundation/db/transaction.h"
#include "foundation/session/owner_defaults.h"
#include "foundation/session/startup.h"
#include "foundation/tables/db_tools.h"
#include "foundation/values/error.h"
#include "foundation/values/helpers.h"
#include "foundation/values/process_values.h"
#include "foundation/values/report.h"
#include "stations/packer/packer_generation.h"
#include "stations/packer/write_path.h"

namespace ostrel::packer {

namespace {

std::string Session() { return sql::Number(GetSessionXID()); }
std::string NewLines() { return " WHERE IsNew<>0 AND SessionID=" + Session(); }
std::string ChangedLines() { return " WHERE (IsNew<>0 or AllocQty>OldAllocQty)  AND SessionID=" + Session(); }

bool Exists(const std::string& sql) {
    const Variant found = ReturnRec(sql);
    if (found.IsEmpty()) throw AppError(kErrInternal, "The pallet's cartons could not be checked");
    return !found.IsNull();
}

// Every new carton must carry its line's summary: an unmarked one would be written under
// whatever its row still holds.
bool EveryNewCartonMarked() {
    return !Exists("SELECT 1 FROM tblTempJAZPack  WHERE ParentItemXID IS NULL  AND SessionID=" + Session() +
                   " AND isnull(SummaryXID,0) NOT IN (SELECT TempSummaryXID FROM tblTempSaleDetails "
                   " WHERE TempSummaryXID IS NOT NULL AND SessionID=" +
                   Session() + ")");
}

// Another terminal may have put one of these cartons on its pallet since they were loaded.
// Each new carton's serial is locked until this transaction ends, so that of two terminals
// committing one carton the second waits for the first and then finds the carton taken, and
// another terminal's loader keeps the label data of these cartons while they are written. A
// carton whose item another session holds is taken too: a sweep took this session for gone
// (its connection lost for longer than the grace period), and that session's loader took the
// carton over.
bool NewCartonsStillFree() {
    if (!LockNewCartonSerials()) throw AppError(kErrInternal, "The pallet's cartons could not be locked");
    return !Exists(
        "SELECT 1 FROM tblTempJAZPack tPP, tblItemAddlPackData tIAD, tblItems tI "
        " WHERE tIAD.CartonRef = tPP.CartonSerial  AND tI.ItemXID = tIAD.ItemXID "
        " AND tI.ParentItemXID IS NOT NULL  AND tPP.IsNew<>0  AND tPP.SessionID=" +
        Session() +
        " UNION ALL SELECT 1 FROM tblTempJAZPack tPP, v_HeldLabelData tH "
        " WHERE tH.ItemXID = tPP.ItemXID  AND tH.SessionID<>tPP.SessionID  AND tPP.IsNew<>0  AND tPP.SessionID=" +
        Session());
}

// The session's cartons that another pallet took, marked as the loader marks cartons on a
// pallet, so that the other-pallet list names them. The label data this session wrote for
// them goes: the carton's own is that of the pallet it lies on. Cartons another session
// holds are let go.
bool MarkTakenCartons() {
    return ODBC_RunSQL(
               "UPDATE tblTempJAZPack  SET IsNew=0, ParentItemXID=tI_Pallet.ItemXID, Ref1=tI_Pallet.OtherCode "
               " FROM tblItemAddlPackData tIAD, tblItems tI, tblItems tI_Pallet "
               " WHERE tIAD.CartonRef = tblTempJAZPack.CartonSerial  AND tI.ItemXID = tIAD.ItemXID "
               " AND tI_Pallet.ItemXID = tI.ParentItemXID  AND tblTempJAZPack.IsNew<>0 "
               " AND tblTempJAZPack.SessionID=" +
               Session()) &&
           ODBC_RunSQL(
               "DELETE FROM tblItemAddlPackData  USING tblTempJAZPack "
               " WHERE tblTempJAZPack.ItemXID = tblItemAddlPackData.ItemXID  AND tblTempJAZPack.IsNew=0 "
               " AND tblTempJAZPack.ParentItemXID IS NOT NULL "
               " AND NOT EXISTS (SELECT 1 FROM tblItems tI WHERE tI.ItemXID = tblItemAddlPackData.ItemXID "
               " AND tI.ParentItemXID IS NOT NULL)  AND tblTempJAZPack.SessionID=" +
               Session()) &&
           LeaveCartonsHeldElsewhere();
}

bool LinkCartons() {
    return ODBC_RunSQL(
        "INSERT INTO tblSummItemsBase (SummaryXID, ItemBaseXID) SELECT SummaryXID, ItemXID "
        " FROM tblTempJAZPack  WHERE ParentItemXID IS NULL  AND SessionID=" +
        Session());
}

bool InsertProduce() {
    const std::string insert = SQLInsertFromSQL("tblProduce", "tblTempSaleDetails " + NewLines(), false,
                                                {Variant("OwnerEntityID"),   Variant(GetOwnerEntityID()),
                                                 Variant("+ProduceXID"),     Variant(""),
                                                 Variant("+ProduceTypeID"),  Variant(""),
                                                 Variant("+VarietyID"),      Variant(""),
                                                 Variant("+BrandID"),        Variant(""),
                                                 Variant("+ClassID"),        Variant(""),
                                                 Variant("+GradeID"),        Variant(""),
                                                 Variant("+ItemTypeID"),     Variant(""),
                                                 Variant("+ColourID"),       Variant(""),
                                                 Variant("+BatchXID"),       Variant(""),
                                                 Variant("+BlockNum"),       Variant(""),
                                                 Variant("+PickingRef"),     Variant(""),
                                                 Variant("+BatchRef"),       Variant(""),
                                                 Variant("+BatchPackDate"),  Variant(""),
                                                 Variant("ProductTypeStr"),  Variant("PMU"),
                                                 Variant("BlockLocationID"), Variant(1),
                                                 Variant("OwnedByEntityID"), Variant(0),
                                                 Variant("+PackCount"),      Variant("AllocQty"),
                                                 Variant("DDPackCount"),     Variant(0),
                                                 Variant("+MeasureID"),      Variant(""),
                                                 Variant("ProdWeight"),      Variant(0)});
    return !insert.empty() && ODBC_RunSQL(insert);
}

// The produce of a batch belongs to the batch's grower, produce without one to its
// receival's sender; neither found leaves 0.
bool SetOwners() {
    return ODBC_RunSQL(
        "UPDATE tblProduce SET OwnedByEntityID = isnull(case when isnull(tblProduce.BatchXID,0)=0 then "
        "tR.FromEntityID else tB.GrowerEntityID end, 0) "
        " FROM tblTempSaleDetails tTSD  LEFT JOIN tblBatches tB ON tTSD.BatchXID=tB.BatchXID "
        " LEFT JOIN tblReceivals tR ON tTSD.ReceivalXID=tR.ReceivalXID "
        " WHERE tblProduce.ProduceXID=tTSD.ProduceXID  AND SessionID=" +
        Session());
}

int32_t FirstBatchLocation() {
    const std::string sql = "SELECT BatchXID  FROM tblTempSaleDetails" + NewLines() + " ORDER BY BEUniqueID";
    const Variant batch = ReturnRec(sql);
    if (batch.IsEmpty()) throw DbError(kErrInternal, "The pallet's first batch could not be read", "", sql, true);
    const std::string firstBatch = nz(batch, Variant(1)).ToText();
    return GetBatchLocationID(firstBatch);
}

bool InsertSummaries(const std::string& pallet, const PalletWriteSteps& steps) {
    const std::string location = sql::Number(steps.summaryLocation ? steps.summaryLocation() : FirstBatchLocation());
    return ODBC_RunSQL((steps.cartonItems
                            ? "INSERT INTO tblSummary (SummaryXID, Qty)  SELECT TempSummaryXID, "
                              "AllocQty-OldAllocQty FROM tblTempSaleDetails "
                            : "INSERT INTO tblSummary (SummaryXID, Qty, HasBaseRecs)  SELECT TempSummaryXID, "
                              "AllocQty-OldAllocQty, 1 FROM tblTempSaleDetails ") +
                       ChangedLines()) &&
           ODBC_RunSQL("INSERT INTO tblSummItems (SummaryXID, ItemXID) SELECT TempSummaryXID, " + pallet +
                       " FROM tblTempSaleDetails " + ChangedLines()) &&
           ODBC_RunSQL(
               "INSERT INTO tblSummProduce (SummaryXID, ProduceXID) SELECT TempSummaryXID, ProduceXID "
               " FROM tblTempSaleDetails " +
               ChangedLines()) &&
           ODBC_RunSQL("INSERT INTO tblSummLocation (SummaryXID, LocationID) SELECT TempSummaryXID, " + location +
                       " FROM tblTempSaleDetails " + ChangedLines());
}

// The new cartons of the session's lines under the pallet, with their padded serial; more
// names only some of them (a condition on tPP).
std::string NewCartonsOfLines(const std::string& more = "") {
    return "tblTempJAZPack tPP, tblTempSaleDetails tTSD  WHERE tTSD.TempSummaryXID = tPP.SummaryXID "
           " AND tPP.ParentItemXID IS NULL  AND tTSD.SessionID = tPP.SessionID  AND tPP.SessionID=" +
           Session() + more;
}

// A carton's number: its serial's number zero-padded to 7 digits, however many zeros the
// label printed in front.
constexpr const char* kPaddedSerial = "dbo.f_zeropad(CAST(tPP.CartonSerial AS bigint),7)";

// A carton row for each new carton of the lines (of those that more names).
bool InsertCartonRows(const std::string& pallet, const std::string& more = "") {
    const std::string insert =
        SQLInsertFromSQL("tblItemsBase", NewCartonsOfLines(more), false,
                         {Variant("+ItemBaseXID"), Variant("tPP.ItemXID"), Variant("ParentItemXID"), Variant(pallet),
                          Variant("+OtherCode"), Variant(kPaddedSerial)});
    return !insert.empty() && ODBC_RunSQL(insert);
}

// Cartons on file already are items: they move under the pallet with their padded serial. A
// carton whose item a rescan removed from its pallet has none left, and gets its row again.
bool PutCartonsUnderPallet(const std::string& pallet) {
    return ODBC_RunSQL("UPDATE tblItemsBase SET ParentItemXID=" + pallet + ", OtherCode=" + std::string(kPaddedSerial) +
                       "  FROM " + NewCartonsOfLines(" AND tblItemsBase.ItemBaseXID = tPP.ItemXID")) &&
           InsertCartonRows(pallet,
                            " AND NOT EXISTS (SELECT 1 FROM tblItemsBase tIB WHERE tIB.ItemBaseXID = tPP.ItemXID)");
}

// New cartons as items of their own under the pallet, of their line's item type, numbered in
// the free-entry stream.
bool InsertCartonItems(const std::string& pallet) {
    const std::string insert = SQLInsertFromSQL("tblItems", NewCartonsOfLines(), false,
                                                {Variant("OwnerEntityID"),    Variant(GetOwnerEntityID()),
                                                 Variant("+ItemXID"),         Variant("tPP.ItemXID"),
                                                 Variant("+PhysicalItemXID"), Variant("tPP.ItemXID"),
                                                 Variant("ParentItemXID"),    Variant(pallet),
                                                 Variant("+ItemTypeID"),      Variant("tTSD.ItemTypeID"),
                                                 Variant("+OtherCode"),       Variant(kPaddedSerial),
                                                 Variant("ItemRefStreamID"),  Variant(10),
                                                 Variant("ItemStatusStr"),    Variant("BCP"),
                                                 Variant("RecursionDepth"),   Variant(1),
                                                 Variant("PartCount"),        Variant(0),
                                                 Variant("+Barcode"),         Variant("CartonSerial")});
    return !insert.empty() && ODBC_RunSQL(insert);
}

bool InsertCartons(const std::string& pallet, const PalletWriteSteps& steps) {
    if (steps.cartonsOnFile) return PutCartonsUnderPallet(pallet) && LinkCartons();
    // Linked to their summaries as every packer's cartons are, so that a later move or rescan
    // finds the summary each carton counts in.
    if (steps.cartonItems) return InsertCartonItems(pallet) && LinkCartons();
    return InsertCartonRows(pallet) && LinkCartons();
}

// A batch's start date only moves earlier and its end date only later.
void WidenPackDates() {
    RecordSet batches;
    batches.Open("SELECT DISTINCT BatchXID  FROM tblTempSaleDetails  WHERE SessionID=" + Session(),
                 ostrel::ODBC_Connection());
    for (auto& row : batches.TakeRows()) {
        if (row[0].IsNull()) continue;
        const std::string batch = sql::Number(row[0]);
        ODBC_RunSQL(
            "UPDATE tblBatches SET BatchPackStartDate = PackStart  FROM v_Batch_ProducePackDateRange vBPPDR "
            " WHERE tblBatches.BatchXID=vBPPDR.BatchXID  AND BatchPackStartDate > PackStart  AND tblBatches.BatchXID=" +
            batch);
        ODBC_RunSQL(
            "UPDATE tblBatches SET BatchPackEndDate = PackEnd  FROM v_Batch_ProducePackDateRange vBPPDR "
            " WHERE tblBatches.BatchXID=vBPPDR.BatchXID  AND BatchPackEndDate < PackEnd  AND tblBatches.BatchXID=" +
            batch);
    }
}

enum class Written { Kept, Failed, CartonTaken };

Written WriteInTransaction(const std::string& pallet, bool finalise, const PalletWriteSteps& steps) {
    DbTransaction work(DbTransaction::StatementFailure::EndsTheWork);
    if (!work.IsOpen()) return Written::Failed;
    // The taken cartons are marked under the serials' locks, before any loader can claim
    // what this session lets go.
    if (!NewCartonsStillFree()) return MarkTakenCartons() && work.Commit() ? Written::CartonTaken : Written::Failed;
    const bool written = (!steps.beforeProduce || steps.beforeProduce()) && InsertProduce() && SetOwners() &&
                         InsertSummaries(pallet, steps) && InsertCartons(pallet, steps) &&
                         (!steps.afterLinks || steps.afterLinks()) && (!finalise || FinalisePalletProduce(pallet));
    return written && work.Commit() ? Written::Kept : Written::Failed;
}

}  // namespace

bool CreatePalletData(const std::string& palletXID, bool finalise) {
    return CreatePalletData(palletXID, finalise, PalletWriteSteps{});
}

bool CreatePalletData(const std::string& palletXID, bool finalise, const PalletWriteSteps& steps) {
    const Written result = Trapped("CreatePalletData", Written::Failed, [&] {
        const std::string pallet = sql::Number(Variant(palletXID));
        if (!EveryNewCartonMarked()) throw AppError(kErrInternal, "A new carton has no produce line");
        return WriteInTransaction(pallet, finalise, steps);
    });
    CleanUpCommit();
    if (result == Written::CartonTaken) {
        if (steps.listTaken) {
            steps.listTaken(palletXID, true);
        } else {
            CheckCartonsUnique(palletXID, true);
        }
    }
    if (result != Written::Kept) return false;
    if (steps.widenPackDates) Trapped("CreatePalletData", [] { WidenPackDates(); });
    return true;
}

bool FinalisePalletProduce(const std::string& pallet) {
    return ODBC_RunSQL(
        "UPDATE tblProduce SET ProductTypeStr = 'PMF'  FROM tblSummProduce tSP, tblSummItems tSI "
        " WHERE tblProduce.ProduceXID=tSP.ProduceXID  AND tSP.SummaryXID=tSI.SummaryXID  AND tSI.ItemXID=" +
        pallet);
}

void CleanUpCommit() {
    Trapped("CleanUpCommit", [] {
        DbConnection* connection = ostrel::ODBC_Connection();
        if (connection && connection->InTransaction()) ODBC_RunSQL("ROLLBACK");
    });
}

namespace {

// A place read for the batch; the floor when none is on file. A read that failed (and was
// reported) is no answer: the produce lines would stand at the floor.
int32_t LocationOrFloor(const std::string& sql) {
    const Variant location = ReturnRec(sql);
    if (location.IsEmpty()) throw DbError(kErrInternal, "The batch's location could not be read", "", sql, true);
    return nz(location, Variant(JAZFloorLocationID)).ToLong();
}

}  // namespace

int32_t GetBatchLocationID(const std::string& batchXID) {
    const std::string batch = sql::Number(Variant(batchXID));
    const int32_t own = LocationOrFloor(
        "SELECT LocationID  FROM tblSummLocation, tblSummBatch "
        " WHERE tblSummLocation.SummaryXID = tblSummBatch.SummaryXID  AND BatchXID=" +
        batch);
    if (own != JAZFloorLocationID) return own;
    return LocationOrFloor(
        "SELECT tblReceivals.ToStoreLocationID  FROM tblReceivals, tblSummReceivals, tblSummBatch "
        " WHERE tblSummReceivals.SummaryXID = tblSummBatch.SummaryXID "
        " AND tblReceivals.ReceivalXID = tblSummReceivals.ReceivalXID  AND BatchXID=" +
        batch);
}

}  // namespace ostrel::packer
