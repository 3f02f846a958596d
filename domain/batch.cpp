/*
 * Creates, loads, saves, finalises and reopens a batch's row in tblBatches, and keeps its links to
 * bins and receivals. Methods that query by batch go by BatchID, so a load or CreateBatch has to
 * set it first. A load fills the fields from one joined query; SaveBatch works the derived fields
 * out again before it writes, while StoreBinTotals writes just the totals that a moved bin
 * changes. Where a failed read could pass for an empty result and then be stored, a DbFailureWatch
 * started before the read tells the two apart. The record generation switches off several steps
 * for stock control.
 */
#include "domain/batch.h"

#include <utility>

#include "terminal/text/wait_for_any_key_press.h"

#include "domain/grower.h"
#include "domain/line_number.h"
#include "domain/nullable_fields.h"
#include "domain/number_stream.h"
#include "domain/raw_bin.h"
#include "domain/raw_produce.h"
#include "domain/raw_receival.h"
#include "domain/record_writes.h"
#include "foundation/db/failure_watch.h"
#include "foundation/db/gendb.h"
#include "foundation/db/record_set.h"
#include "foundation/db/sql_literal.h"
#include "foundation/db/transaction.h"
#include "foundation/session/owner_defaults.h"
#include "foundation/session/startup.h"
#include "foundation/values/error.h"
#include "foundation/values/helpers.h"
#include "foundation/values/report.h"
#include "platform/rfterm/codes.h"
#include "platform/rfterm/terminal.h"
#include "terminal/text/rfw_global.h"

namespace ostrel {
namespace {

// A location read, or 0 when it is null, 1 or missing: the next source is asked then.
int32_t LocationOrNone(const std::string& sql) {
    const Variant v = ReturnRec(sql);
    if (v.IsNull() || v.IsEmpty()) return 0;
    const int32_t location = v.ToLong();
    return location == 1 ? 0 : location;
}

// A SUM over no rows is null in SQL, so a batch with nothing to add up reads as 0 here, the same
// as a stored zero.
float SingleOrZero(const Variant& v) { return (v.IsNull() || v.IsEmpty()) ? 0.0f : static_cast<float>(v.ToDouble()); }

}  // namespace

// The bin left its receival's unassigned ones for this batch: the totals that name the two
// for each other are written anew. A receival that cannot be loaded (reported; a failed
// statement fails the caller's work) keeps its list. False when a write failed (reported).
bool clsBatch::StoreListsOfBinsMove(const clsRawBin& objBin) {
    clsRawReceival receival(generation_);
    // A receival that does not load, or does not exist, is passed over and the batch's own totals
    // are still written; only a failed SaveReceival ends the work here.
    if (receival.LoadReceival(objBin.ReceivalID) && receival.DoesExist && !receival.SaveReceival()) return false;
    return StoreBinTotals();
}

bool clsBatch::AddRawBin(clsRawBin& objBin) {
    // The bin is linked before the totals are read, because both lists are worked out from the
    // links on file. A link that fails stops the chain before any total is touched.
    return RunInTransaction([&] { return objBin.AddBinToBatch(BatchID) && StoreListsOfBinsMove(objBin); });
}

clsBatch::clsBatch(RecordGeneration generation)
    : PackerEntityID(GetOwnerEntityID()),
      BatchRefStreamID(nz(QORSysDefault("DefProcLotNS"), Variant(0)).ToLong()),
      generation_(generation) {}

// The id and the reference are drawn first, then the batch row, its calculation row and the bin's
// link are written in one transaction. BatchRef, ReceivalID and DoesExist change only after the
// commit, so a batch that is not kept leaves them as they were.
bool clsBatch::CreateBatch(const clsRawReceival* /*objReceival*/, clsRawBin* objBin) {
    return Trapped("CreateBatch()", false, [&] {
        const double batchID = DrawFullAutoID("tblBatches", "BatchXID");
        // Declared before the transaction, so that a reference not kept is given back only
        // once the rows written with it are taken back.
        clNextStreamID stream;
        stream.SetInitialVals(BatchRefStreamID, Variant(""));
        const std::string ref = stream.UpdateRefAuto(BatchRefStreamID, Variant(BatchRef));
        if (ref.empty())
            throw AppError(kErrInternal, "No batch reference from number stream " + sql::Number(BatchRefStreamID));
        const std::string id = SqlID(batchID);
        // Stock control's batches take part in reconciliation and are dated by the day, with
        // no end until packing is over.
        const std::string excludedRecon = StockControl() ? "0" : "1";
        // This text fills two columns of the INSERT, BatchPackStartDate and BatchPackEndDate, so
        // each branch has to supply exactly two values in that order.
        const std::string packDates = StockControl() ? SqlToday() + ", NULL" : "GETDATE(), GETDATE()";

        DbTransaction work;
        if (!work.IsOpen()) throw AppError(kErrConnection, "No transaction could be begun");
        WriteRecord(
            "INSERT INTO tblBatches (OwnerEntityID, IsHidden, BatchXID, BatchTypeStr, BatchRef, BatchRefStreamID, "
            "PackerEntityID, PackerLocationID, ProduceTypeID, VarietyID, BlockLocationID, BlockNum, GrowerEntityID, "
            "ReconciliationXID, IsExcludedRecon, IsGLRec, CommonMeasureID, EnterInputItemTypeID, RawBatchWeight, "
            "EnterRejectItemTypeID, RejectQty, _BatchDocketList, BatchCalcTimeStamp, RecType, GradingLineProgramID, "
            "_TotalUnitCount, BatchPackStatusStr, BatchComments, ShowCommentsToGrower, _BatchDocketWithDateList, "
            "BatchPackStartDate, BatchPackEndDate, GrowerBillingLocationID) VALUES (" +
            sql::Number(GetOwnerEntityID()) + ", 0, " + id + ", 'BAT', " + sql::Text(ref) + ", " +
            sql::Number(BatchRefStreamID) + ", " + sql::Number(PackerEntityID) + ", " + sql::Number(PackerLocationID) +
            ", " + sql::Number(ProduceTypeID) + ", " + sql::Number(VarietyID) + ", " + sql::Number(BlockLocationID) +
            ", " + sql::Text(BlockNumber) + ", " + sql::Number(GrowerEntityID) + ", " + sql::Number(ReconciliationXID) +
            ", " + excludedRecon + ", 0, 100, 10, " + sql::Number(RawBatchWeight) + ", 10, " + sql::Number(RejectQty) +
            ", " + sql::Text(BatchDocketList) + ", NULL, 0, " + sql::Number(GradingLineProgramID) + ", " +
            sql::Number(TotalUnitCount) + ", " + sql::Text(BatchPackStatus) + ", NULL, 0, NULL, " + packDates + ", " +
            sql::Number(GrowerBillingLocationID) + ")");
        // The calculation row and the bin's link are written under the new id; a batch
        // without them is not kept.
        const std::string formerID = BatchID;
        // CreateEmptyBatchCalcRec and AddRawBin take the batch from this field, so it must hold
        // the new id before they run, and the former id is kept for the way back.
        BatchID = id;
        bool whole = CreateEmptyBatchCalcRec();
        whole = whole && (objBin == nullptr || AddRawBin(*objBin));
        // The chain stops at the first step that fails: the reference is confirmed only when no
        // statement of the transaction failed, and the transaction is committed only when the
        // reference was confirmed.
        whole = whole && work.NoneFailed() && stream.commitNextStreamID() && work.Commit();
        if (!whole) {
            // The former id goes back before ThrowNotKept, since the throw leaves this body and
            // nothing after it would run.
            BatchID = formerID;
            ThrowNotKept(work, "new batch " + ref);
        }
        BatchRef = ref;
        if (objBin != nullptr) {
            ReceivalID = SqlID(objBin->ReceivalID);
            ReceivalNum = objBin->ReceivalNum;
        }
        // Looked up last, because the search follows the links of the batch now on file, including
        // the one just made for the bin.
        StoreLocationID = SetStoreLocationID();
        DoesExist = true;
        return true;
    });
}

// Sets IsExcludedRecon to 1 in the stored row and does nothing else: no total is worked out and no
// field of the object changes.
void clsBatch::FlagUpdateDenormalisedData() {
    ODBC_RunSQL("UPDATE tblBatches SET IsExcludedRecon=1   WHERE BatchXID=" + sql::Number(Variant(BatchID)));
}

// The text ends before any WHERE, so that the caller adds its own condition on the alias bt. Each
// LEFT JOIN ... ON true keeps the batch when its view has no row: the receival columns are then
// null and both weights 0. A batch with three receivals comes back as three rows that repeat the
// same weights. InputWeight loses its fraction, so 1250.7 is read as 1250.
std::string clsBatch::LoadQuery() const {
    // Each total is worked out for this batch alone: a plain join of the totals' views sums
    // every batch on file first. OFFSET 0 keeps each view inside its lateral, read by the key.
    return "SELECT bt.*, ReceivalXID, ReceivalNum ,  ISNULL(bo.NominalWeight,0) as OutputWeight, "
           " trunc(ISNULL(bi.EnteredWeight,0))::int as InputWeight  FROM tblBatches bt "
           " LEFT JOIN LATERAL (SELECT * FROM v_Batch_ReceivalBinQtys v WHERE v.BatchXID = bt.BatchXID OFFSET 0) br "
           " ON true  LEFT JOIN LATERAL (SELECT * FROM v_BatchCalc_InputTotal v WHERE v.BatchXID = bt.BatchXID "
           " OFFSET 0) bi ON true  LEFT JOIN LATERAL (SELECT * FROM v_BatchCalc_OutputTotal v "
           " WHERE v.BatchXID = bt.BatchXID OFFSET 0) bo ON true ";
}

// The condition has to start with a space and name its columns through bt, because it is joined
// straight onto the query. No row found leaves the fields alone and still returns true.
bool clsBatch::LoadWhere(const std::string& condition) {
    RecordSet rs;
    // The first receival by number, so that the receival fields do not depend on the plan.
    rs.Open(LoadQuery() + condition + " ORDER BY br.ReceivalNum", ODBC_Connection());
    if (rs.RecordCount() > 0) {
        rs.MoveFirst();
        LoadBatchFromRecordset(rs);
    }
    return true;
}

bool clsBatch::LoadBatch(double loadBatchID) {
    return Trapped("LoadBatch()", false, [&] {
        // Set before the lookup, so BatchID holds the requested id even when no such batch is on
        // file. LoadBatchFromRef differs: there BatchID changes only when a row is found.
        BatchID = SqlID(loadBatchID);
        return LoadWhere(" WHERE bt.BatchXID = " + BatchID);
    });
}

bool clsBatch::LoadBatchFromRef(const std::string& batchRef) {
    return Trapped("LoadBatchFromRef()", false,
                   [&] { return LoadWhere(" WHERE bt.BatchRef = " + q(Variant(batchRef))); });
}

bool clsBatch::LoadBatchFromRelatedReceival(clsRawReceival& objReceival) {
    return Trapped("LoadBatchFromRelatedReceival()", false, [&] {
        // RelatedFirstBatchXID gives text, which is turned into a number for LoadBatch. With no
        // linked batch the method leaves before any field is changed.
        const std::string first = objReceival.RelatedFirstBatchXID();
        if (first.empty()) return false;
        // A load that failed is no batch loaded.
        return LoadBatch(Variant(first).ToDouble()) && DoesExist;
    });
}

// The recordset must stand on a row and have the columns that LoadQuery selects: besides those of
// tblBatches it reads ReceivalXID, ReceivalNum, InputWeight and OutputWeight.
bool clsBatch::LoadBatchFromRecordset(const RecordSet& rsBatch) {
    return Trapped("LoadBatchFromRecordset()", false, [&] {
        BatchID = sql::Number(rsBatch.Field("BatchXID"));
        BatchRef = TextOrEmpty(rsBatch, "BatchRef");
        ProduceTypeID = LongOrZero(rsBatch, "ProduceTypeID");
        VarietyID = LongOrZero(rsBatch, "VarietyID");
        BlockLocationID = LongOrZero(rsBatch, "BlockLocationID");
        BlockNumber = TextOrEmpty(rsBatch, "BlockNum");
        GrowerEntityID = LongOrZero(rsBatch, "GrowerEntityID");
        GrowerBillingLocationID = LongOrZero(rsBatch, "GrowerBillingLocationID");
        BatchDocketList = TextOrEmpty(rsBatch, "_BatchDocketList");
        RawBatchWeight = SingleOrZero(rsBatch.Field("RawBatchWeight"));
        TotalUnitCount = nz(rsBatch.Field("_TotalUnitCount"), Variant(0)).ToLong();
        // Stock control does not read the status: its batch shows open whatever is stored.
        if (!StockControl()) {
            BatchPackStatus = TextOrEmpty(rsBatch, "BatchPackStatusStr");
            IsFinalised = BatchPackStatus == "F";
        }
        // Runs up to three more queries by BatchID, so it has to come after that field is read
        // from the row.
        StoreLocationID = SetStoreLocationID();
        const Variant receival = rsBatch.Field("ReceivalXID");
        // A batch without a receival gets the id "0" but an empty receival number, so the two
        // fields show the absence differently.
        ReceivalID = receival.IsNull() ? "0" : sql::Number(receival);
        ReceivalNum = nz(rsBatch.Field("ReceivalNum"), Variant("")).ToText();
        InputWeight = SingleOrZero(rsBatch.Field("InputWeight"));
        OutputWeight = SingleOrZero(rsBatch.Field("OutputWeight"));
        // Set as the last step, so an error trapped halfway through the fields does not mark the
        // batch as loaded.
        DoesExist = true;
        return true;
    });
}

// The derived fields are overwritten from the database first, so values a caller put into
// RawBatchWeight, TotalUnitCount or the two docket lists are not what gets stored. The pack status
// is not among the columns written; FinaliseBatch and UnfinaliseBatch change it.
bool clsBatch::SaveBatch() {
    return Trapped("SaveBatch()", false, [&] {
        // Totals and lists that could not be read would be written as 0 and empty.
        const DbFailureWatch watch;
        UpdateDenormalisedColumnValues();
        // UpdateDenormalisedColumnValues traps its own errors and returns nothing, so the watch is
        // the only way to learn here that a read failed and to stop before the UPDATE.
        watch.StopOnFailure();
        WriteRecord("UPDATE tblBatches SET ProduceTypeID = " + sql::Number(ProduceTypeID) +
                    ", VarietyID = " + sql::Number(VarietyID) + ", BlockLocationID = " + sql::Number(BlockLocationID) +
                    ", BlockNum = " + sql::Text(BlockNumber) + ", GrowerEntityID = " + sql::Number(GrowerEntityID) +
                    ", GrowerBillingLocationID = " + sql::Number(GrowerBillingLocationID) + ", RawBatchWeight = " +
                    sql::Number(RawBatchWeight) + ", _BatchDocketList = " + sql::Text(BatchDocketList) +
                    ", _BatchDocketWithDateList = " + sql::Text(BatchDocketWithDateList) + ", _TotalUnitCount = " +
                    sql::Number(TotalUnitCount) + " WHERE BatchXID = " + sql::Number(Variant(BatchID)));
        return true;
    });
}

// Fills fields only; the callers write them and watch for failed reads. Receivals 101 with 12 bins
// and 102 with 8 give the list "101 (12), 102 (8)" and a TotalUnitCount of 20. The second list
// puts the receival's date after each quantity, inside the brackets. A null quantity counts as 0.
void clsBatch::ReadBinTotals() {
    const std::string id = sql::Number(Variant(BatchID));
    BatchDocketList = SQLRecsToDelimStr(
        "SELECT ReceivalNum || ' (' || cast(cast(isnull(Qty,0) as bigint) as varchar(20)) || ')'  FROM "
        "v_Batch_ReceivalBinQtys  WHERE BatchXID=" +
            id + " ORDER BY ReceivalNum",
        "", ", ", false);
    BatchDocketWithDateList = SQLRecsToDelimStr(
        "SELECT ReceivalNum || ' (' || cast(cast(isnull(Qty,0) as bigint) as varchar(20))  || ', ' || "
        "dbo.f_FormatDate (ReceivalDateTime,'d mmm yy') || ')'  FROM v_Batch_ReceivalBinQtys  WHERE BatchXID=" +
            id + " ORDER BY ReceivalNum",
        "", ", ", false);
    TotalUnitCount = nz(ReturnRec("SELECT cast(cast(isnull(sum(Qty),0) as bigint) as varchar(20))  FROM "
                                  "v_Batch_ReceivalBinQtys  WHERE BatchXID=" +
                                  id),
                        Variant("0"))
                         .ToLong();
}

bool clsBatch::StoreBinTotals() {
    return Trapped("StoreBinTotals()", false, [&] {
        const DbFailureWatch watch;
        ReadBinTotals();
        // Leaves before the UPDATE, so that a list that could not be read does not replace the
        // stored one. RawBatchWeight is not refreshed or written on this path.
        if (watch.SawFailure()) return false;
        WriteRecord("UPDATE tblBatches SET _BatchDocketList = " + sql::Text(BatchDocketList) +
                    ", _BatchDocketWithDateList = " + sql::Text(BatchDocketWithDateList) + ", _TotalUnitCount = " +
                    sql::Number(TotalUnitCount) + " WHERE BatchXID = " + sql::Number(Variant(BatchID)));
        return true;
    });
}

// Refreshes the object and writes nothing. The weight is found through a list of receival ids and
// not through a join: a receival of 500 with two summaries in the batch adds 500, where joining
// the summaries would add 1000.
void clsBatch::UpdateDenormalisedColumnValues() {
    Trapped("UpdateDenormalisedColumnValues()", [&] {
        const std::string id = sql::Number(Variant(BatchID));
        ReadBinTotals();
        // Each receival's weight counts once, however many of its summaries the batch holds.
        RawBatchWeight = SingleOrZero(ReturnRec(
            "SELECT SUM(w.Weight_Bin) AS BatchWeight  FROM v_ProduceRaw_Weights w  WHERE w.ReceivalXID IN "
            "(SELECT sr.ReceivalXID FROM tblSummBatch sb JOIN tblSummReceivals sr ON sr.SummaryXID = sb.SummaryXID "
            " WHERE sb.BatchXID = " +
            id + ")"));
    });
}

// Stock control traps nothing here: an error reaches the caller.
template <class Body>
void clsBatch::TrappedUnlessStockControl(const char* method, Body&& body) {
    // The body is called bare for stock control and inside Trapped otherwise, where the method's
    // name labels the error. The template is defined in this source file, so it can be used only
    // by methods defined here too.
    if (StockControl())
        body();
    else
        Trapped(method, std::forward<Body>(body));
}

void clsBatch::SetGrowerInfo(const clsRawReceival& objReceival) {
    TrappedUnlessStockControl("SetGrowerInfo", [&] {
        clsGrower grower(generation_);
        grower.LoadGrower(objReceival.FromEntityID);
        // The defaults are those of the grower just loaded, so this follows LoadGrower, and
        // DefaultBillingLocationID is read after both.
        grower.LoadDefaults();
        GrowerEntityID = grower.GrowerEntityID;
        GrowerBillingLocationID = grower.DefaultBillingLocationID;
    });
}

void clsBatch::SetProduceInfo(const clsRawReceival& objReceival) {
    TrappedUnlessStockControl("SetProduceInfo", [&] {
        // Only the first produce entry is used. A receival without produce leaves the batch's
        // produce fields, count and weight as they were.
        if (objReceival.ReceivalProduce.Count() == 0) return;
        const clsRawProduce& produce = objReceival.ReceivalProduce.First();
        ProduceTypeID = produce.ProduceTypeID;
        VarietyID = produce.VarietyID;
        BlockLocationID = produce.BlockLocationID;
        BlockNumber = produce.BlockNumber;
        // The count and weight are starting values: CreateBatch inserts them as they stand, and
        // SaveBatch later replaces both with figures worked out from the linked bins and
        // receivals.
        TotalUnitCount = produce.ProduceQuantity;
        RawBatchWeight = produce.ProduceWeight;
    });
}

// Changes the object only; a later CreateBatch or SaveBatch stores it. For stock control an error
// in the first two steps leaves ReceivalID and ReceivalNum unchanged, since nothing traps it
// there.
void clsBatch::SetReceivalInfo(const clsRawReceival& objReceival) {
    SetGrowerInfo(objReceival);
    SetProduceInfo(objReceival);
    ReceivalID = SqlID(objReceival.ReceivalID);
    ReceivalNum = objReceival.ReceivalNumber;
}

bool clsBatch::FinaliseBatch() {
    try {
        // Checked before the transaction begins, because a refusal waits for the operator's key
        // press and no transaction should stay open meanwhile.
        if (!ValidateBatch()) return false;
        DbTransaction work;
        if (!work.IsOpen()) throw AppError(kErrConnection, "No transaction could be begun");
        // Each early return from here on leaves the transaction without a commit, so the figures,
        // the batch's status and the receivals' status are taken back together.
        if (!FinaliseBatchCalculations()) return false;
        WriteRecord("UPDATE tblBatches SET BatchPackStatusStr = 'F', BatchCalcTimeStamp = GETDATE() WHERE BatchXID = " +
                    sql::Number(Variant(BatchID)));
        // The receivals follow the batch, or the batch stays as it was.
        if (!ChangeReceivalPackStatus(true)) return false;
        if (!work.Commit()) ThrowNotKept(work, "finalised batch");
        return true;
    } catch (...) {
        PostCaughtToEventLog("FinaliseBatch");
        return false;
    }
}

bool clsBatch::ChangeReceivalPackStatus(bool FinaliseReceival) {
    if (StockControl()) return true;
    try {
        // A setting that is off, or null, counts as success, so that the caller goes on to commit
        // its own change.
        if (!nz(QORDefault("AutoFinaliseRcvOnBatchFinalise"), Variant(false)).ToBool()) return true;
        const std::string state = FinaliseReceival ? "F" : "P";
        // Reaches each receival that has a summary in this batch, even one whose other summaries
        // belong to another batch. Receivals tied only by a place-holder row are not touched.
        WriteRecord("UPDATE tblReceivals SET ReceivalPackStatusStr = '" + state +
                    "'  FROM tblSummReceivals, tblSummBatch  WHERE tblReceivals.ReceivalXID = "
                    "tblSummReceivals.ReceivalXID  AND tblSummBatch.SummaryXID = tblSummReceivals.SummaryXID  AND "
                    "tblSummBatch.BatchXID = " +
                    sql::Number(Variant(BatchID)));
        return true;
    } catch (...) {
        PostCaughtToEventLog("ChangeReceivalPackStatus");
        return false;
    }
}

// Puts back the status of the batch and, by the same owner setting, of its receivals. The
// calculated figures and BatchCalcTimeStamp are left as finalising wrote them.
bool clsBatch::UnfinaliseBatch() {
    try {
        DbTransaction work;
        if (!work.IsOpen()) throw AppError(kErrConnection, "No transaction could be begun");
        WriteRecord("UPDATE tblBatches SET BatchPackStatusStr = 'P' WHERE BatchXID = " + sql::Number(Variant(BatchID)));
        if (!ChangeReceivalPackStatus(false)) return false;
        if (!work.Commit()) ThrowNotKept(work, "reopened batch");
        return true;
    } catch (...) {
        PostCaughtToEventLog("UnfinaliseBatch");
        return false;
    }
}

bool clsBatch::ValidateBatch() {
    if (StockControl()) return true;
    bool valid = true;
    const std::string id = sql::Number(Variant(BatchID));
    rfterm::TerminalIO terminal;
    // Shows one reason and waits for a key, then clears the result through the captured reference.
    // Both checks below run, so a batch with neither raw nor packed product shows two refusals,
    // one after the other.
    auto refuse = [&](const char* reason) {
        terminal.PrintAt(0, 7, "Cannot finalise batch:", 9);
        terminal.PrintAt(0, 8, reason, 9);
        terminal.PrintAt(0, 10, "Press any key to continue...", 25);
        WaitForAnyKeyPress();
        valid = false;
    };
    const DbFailureWatch watch;
    // This is the count stored in the row, not the object's TotalUnitCount, so a change that was
    // not saved has no effect on the check.
    const Variant units = ReturnRec("SELECT _TotalUnitCount FROM tblBatches WHERE BatchXID=" + id);
    const Variant packs = ReturnRec("SELECT sum(PackCount) FROM tblProduce WHERE BatchXID=" + id);
    // Counts that could not be read refuse the finalise after the reader's error box, without
    // a reason that they would not show.
    if (watch.SawFailure()) return false;
    if (SingleOrZero(units) == 0) refuse("contains no raw product");
    if (SingleOrZero(packs) == 0) refuse("no packed product");
    return valid;
}

// The namespace is needed: the bare name would find this method first and call itself without end.
void clsBatch::WaitForAnyKeyPress() { ostrel::WaitForAnyKeyPress(); }

// Summary links come first, and place-holder rows are asked only when there are none, so the two
// kinds are never mixed in one list. The ids are joined as "12, 15"; neither query sorts them.
std::string clsBatch::RelatedReceivalXIDList() {
    const std::string id = sql::Number(Variant(BatchID));
    std::string list = SQLRecsToDelimStr(
        "SELECT DISTINCT ReceivalXID  FROM tblSummReceivals, tblSummBatch  WHERE tblSummReceivals.SummaryXID = "
        "tblSummBatch.SummaryXID  AND BatchXID=" +
            id,
        "", ", ", false);
    if (list.empty())
        list = SQLRecsToDelimStr(
            "SELECT ReceivalXID  FROM tblBatchesReceivals  WHERE IsPlaceHolder<>0  AND BatchXID=" + id, "", ", ",
            false);
    return list;
}

std::string clsBatch::RelatedFirstReceivalXID() {
    // The first id is the one the database happened to return first, because the list has no set
    // order.
    return ReturnNthStr(Variant(RelatedReceivalXIDList()), 1, ",", true).ToText();
}

void clsBatch::CheckAndCleanPlaceHolderReceivals() {
    const std::string id = sql::Number(Variant(BatchID));
    const std::string list = SQLRecsToDelimStr(
        "SELECT DISTINCT ReceivalXID  FROM tblSummBatch, tblSummReceivals  WHERE tblSummBatch.SummaryXID = "
        "tblSummReceivals.SummaryXID  AND BatchXID=" +
            id,
        "", ", ", false);
    // An empty list would make "IN ()", which is not valid SQL. With place-holders for receivals
    // 12 and 15 and a summary link only for 12, the row of 12 is deleted and that of 15 stays.
    if (!list.empty())
        ODBC_RunSQL("DELETE FROM tblBatchesReceivals  WHERE BatchXID=" + id +
                    " AND IsPlaceHolder<>0  AND ReceivalXID IN (" + list + ")");
}

// One linked summary is enough, whatever its quantity, whereas ValidateBatch asks for a unit count
// other than 0.
bool clsBatch::HasRawProduct() {
    const Variant v = ReturnRec("SELECT BatchXID  FROM tblSummBatch  WHERE BatchXID=" + sql::Number(Variant(BatchID)));
    return !(v.IsNull() || v.IsEmpty());
}

// Adds up the quantities of the linked summaries at the time of the call and does not use or
// change TotalUnitCount.
float clsBatch::BinCount() {
    return SingleOrZero(ReturnRec(
        "SELECT SUM(Qty)  FROM tblSummBatch, tblSummary  WHERE tblSummBatch.SummaryXID = tblSummary.SummaryXID  AND "
        "BatchXID=" +
        sql::Number(Variant(BatchID))));
}

std::string clsBatch::BinRefList(bool WithWeights) {
    // The std::string at the start is needed because two plain character literals cannot be joined
    // with +. The column is one of two fixed names.
    return SQLRecsToDelimStr(std::string("SELECT ") + (WithWeights ? "RefAndWeight" : "OtherCode") +
                                 " FROM v_Batch_BinList  WHERE BatchXID=" + sql::Number(Variant(BatchID)),
                             "", ", ", false);
}

bool clsBatch::CreateLinkToReceival(clsRawReceival& objReceival) {
    const std::string id = sql::Number(Variant(BatchID));
    const std::string receival = SqlID(objReceival.ReceivalID);
    const DbFailureWatch watch;
    const bool hasRawProduct = objReceival.HasRawProduct();
    // A receival whose bins could not be looked up gets no place-holder link in their stead.
    if (watch.SawFailure()) return false;
    // Summaries already held by any batch are left out, not just those of this one: with summaries
    // 5, 6 and 7, and 6 in another batch, only 5 and 7 are linked here.
    if (hasRawProduct) {
        const bool linked = ODBC_RunSQL("INSERT INTO tblSummBatch (BatchXID, SummaryXID)  SELECT " + id +
                                        ", SummaryXID FROM tblSummReceivals  WHERE ReceivalXID=" + receival +
                                        " AND NOT EXISTS (SELECT 1 FROM tblSummBatch tSB "
                                        " WHERE tSB.SummaryXID = tblSummReceivals.SummaryXID)");
        // Has to follow the INSERT, since it finds the place-holders to delete through the summary
        // links just written.
        CheckAndCleanPlaceHolderReceivals();
        return linked && StoreBinTotals();
    }
    // The NOT EXISTS test covers this batch and this receival, so a repeated call adds no second
    // row.
    return ODBC_RunSQL("INSERT INTO tblBatchesReceivals (BatchXID, ReceivalXID, IsPlaceHolder)  SELECT " + id + ", " +
                       receival + ", 1 WHERE NOT EXISTS (SELECT * FROM tblBatchesReceivals  WHERE BatchXID=" + id +
                       " AND ReceivalXID=" + receival + ")");
}

// Only the produce type and the variety are compared; batches of different growers or blocks can
// match the same line number.
bool clsBatch::MatchesLineNumber(const clsLineNumber& objLineNumber) const {
    return ProduceTypeID == objLineNumber.ProduceTypeID && VarietyID == objLineNumber.VarietyID;
}

clsGrower& clsBatch::Grower() {
    // The kept grower is not compared with GrowerEntityID again. After that field changes,
    // m_grower has to be reset for the next call to load the other grower.
    if (!m_grower) {
        m_grower = std::make_shared<clsGrower>(generation_);
        m_grower->LoadGrower(GrowerEntityID);
    }
    return *m_grower;
}

// Takes the weight from the entered bin weights, unlike UpdateDenormalisedColumnValues, which
// takes it from the receivals, so a later SaveBatch replaces this figure. max always yields one
// row, which turns a batch without an input total into 0. The fraction is cut off: 1250.7 is
// stored as 1250.
void clsBatch::UpdateBatchWeightFromBins() {
    const std::string id = sql::Number(Variant(BatchID));
    ODBC_RunSQL(
        " UPDATE tblBatches SET RawBatchWeight = (SELECT trunc(ISNULL(max(v.EnteredWeight),0)) FROM "
        "v_BatchCalc_InputTotal v WHERE v.BatchXID = tblBatches.BatchXID)  WHERE tblBatches.BatchXID IN (" +
        id + ")");
    // Read back from the row, so that the object holds the weight as the column stored it.
    RawBatchWeight = SingleOrZero(ReturnRec("SELECT RawBatchWeight  FROM tblBatches  WHERE BatchXID=" + id));
}

// The weights are those of the last load: 750 out of 1000 in gives 0.75. The result is not capped,
// so it passes 1 when more is recorded out than in. Without input it is 0, which avoids dividing
// by zero.
float clsBatch::FractionFinished() const { return InputWeight == 0 ? 0.0f : OutputWeight / InputWeight; }

// Returns the location and leaves StoreLocationID for the caller to assign. It asks the summaries'
// own location first, then the destination of receivals linked by summary, then that of receivals
// in tblBatchesReceivals, and stops at the first real answer. A summary at location 1 whose
// receival goes to 14 therefore gives 14.
int32_t clsBatch::SetStoreLocationID() {
    const std::string id = sql::Number(Variant(BatchID));
    int32_t location = LocationOrNone(
        "SELECT LocationID  FROM tblSummLocation, tblSummBatch  WHERE "
        "tblSummLocation.SummaryXID = tblSummBatch.SummaryXID  AND BatchXID=" +
        id);
    if (location == 0)
        location = LocationOrNone(
            "SELECT tblReceivals.ToStoreLocationID  FROM tblReceivals, tblSummReceivals, tblSummBatch  WHERE "
            "tblSummReceivals.SummaryXID = tblSummBatch.SummaryXID  AND tblReceivals.ReceivalXID = "
            "tblSummReceivals.ReceivalXID  AND BatchXID=" +
            id);
    if (location == 0)
        location = LocationOrNone(
            "SELECT tblReceivals.ToStoreLocationID  FROM tblReceivals, tblBatchesReceivals  WHERE "
            "tblReceivals.ReceivalXID = tblBatchesReceivals.ReceivalXID  AND BatchXID=" +
            id);
    // Location 1 stands for no particular place: LocationOrNone skips it as an answer, and it is
    // returned only when all three sources had nothing else.
    return location == 0 ? 1 : location;
}

}  // namespace ostrel
