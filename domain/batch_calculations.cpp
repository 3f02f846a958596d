// The reconciliation figures of a batch and the input charges that the packing-cost
// schedules levy on it: the empty calculation row written with a new batch, and the figures
// and charges written when the batch is finalised.

#include <cctype>
#include <cmath>
#include <limits>

#include "domain/batch.h"
#include "domain/batch_calculations.h"
#include "domain/record_writes.h"
#include "foundation/db/failure_watch.h"
#include "foundation/db/gendb.h"
#include "foundation/db/record_set.h"
#include "foundation/db/sql_literal.h"
#include "foundation/db/transaction.h"
#include "foundation/session/owner_defaults.h"
#include "foundation/tables/db_tools.h"
#include "foundation/values/error.h"
#include "foundation/values/helpers.h"
#include "foundation/values/report.h"

namespace ostrel {
namespace {

// One side of the batch in totals, filled by ReadTotals from either the input view or the output
// view. What Weight means depends on the column the caller names: the input side reads
// NominalWeight and the output side reads ActualWeight, so the two are not the same kind of
// weight.
struct Totals {
    float TotalPacks = 0;
    float Weight = 0;
    int32_t PackTypeCount = 0;
};

// The first row of a totals view; 0 throughout when the batch has none, a null as 0.
Totals ReadTotals(const std::string& view, const std::string& id, const char* weightColumn) {
    Totals totals;
    RecordSet rs;
    rs.Open("SELECT * FROM " + view + " WHERE BatchXID=" + id, ODBC_Connection());
    // The row count is tested before MoveFirst and the field reads, so a batch with no packs
    // leaves here with the zeros set by the struct's initialisers.
    if (rs.RecordCount() == 0) return totals;
    rs.MoveFirst();
    totals.TotalPacks = static_cast<float>(nz(rs.Field("TotalPacks"), Variant(0)).ToDouble());
    totals.Weight = static_cast<float>(nz(rs.Field(weightColumn), Variant(0)).ToDouble());
    totals.PackTypeCount = nz(rs.Field("PackTypeCount"), Variant(0)).ToLong();
    return totals;
}

// One entry per item type: its reference and pack count in brackets.
std::string PackList(const std::string& view, const std::string& id) {
    // Packs are summed per ItemTypeRef and shown as whole numbers: 5 and 7 packs of BIN and 3 of
    // CTN give "BIN(12), CTN(3)". A null reference counts as empty text, so its packs still
    // appear, as "(4)" for instance. The ordering keeps the list the same from one run to the
    // next.
    return SQLRecsToDelimStr(
        "SELECT coalesce(ItemTypeRef, '') || '(' || cast(cast(sum(TotalPacks) as integer) as varchar(15)) || ')'  "
        "FROM " +
            view + "  WHERE BatchXID=" + id + " GROUP BY ItemTypeRef ORDER BY ItemTypeRef",
        "", ", ", false);
}

// A required number: a null stops the calculation (a produce type or factor not set up).
Variant Required(const RecordSet& rs, const char* column, const char* what) {
    // The two refusals carry different error codes: a missing row is kErrInternal, a null in an
    // existing row is kErrInvalidUseOfNull. The row test has to come first because the field is
    // read from the current row.
    if (rs.RecordCount() == 0) throw AppError(kErrInternal, std::string("No ") + what + " for the batch");
    const Variant v = rs.Field(column);
    if (v.IsNull()) throw AppError(kErrInvalidUseOfNull, std::string(column) + " is not set for the batch");
    return v;
}

// The lenient counterpart of Required: a missing row and a null both count as 0. It serves the
// factors of the entered quantities, where GetConvFactor may not use the factor at all.
Variant FieldOr0(const RecordSet& rs, const char* column) {
    if (rs.RecordCount() == 0) return Variant(0);
    return nz(rs.Field(column), Variant(0));
}

// Builds the text that follows FROM, conditions included, for the two inserts that read schedules.
// The alias vrpBIC is needed because the grower subquery refers back to it. A null StartDate or
// EndDate leaves that end open, and both ends are inclusive. The brackets round each OR keep the
// BatchXID condition binding on every row. Both now and extra are spliced in as SQL, so extra must
// be empty or begin with " AND ".
std::string ChargeSource(const std::string& view, const std::string& now, const std::string& extra,
                         const std::string& id) {
    return view + " vrpBIC  WHERE (StartDate IS NULL OR StartDate <= " + now +
           ") AND (EndDate IS NULL OR EndDate >= " + now + ")" + extra +
           " AND (AppliesToAll<>0 OR GrowerEntityID IN (SELECT EntityID FROM tblCostPackingEntities WHERE "
           "tblCostPackingEntities.CostPackingID=vrpBIC.CostPackingID))  AND BatchXID=" +
           id;
}

// Runs a statement that a builder made; an empty one was refused (reported by the builder).
void WriteBuilt(const std::string& sql, const char* what) {
    if (sql.empty()) throw AppError(kErrInternal, std::string("The ") + what + " statement could not be built");
    WriteRecord(sql);
}

// Stock control runs each charge statement on its own.
void RunChargeOnItsOwn(const std::string& sql, const char* /*what*/) { RunOnItsOwn(sql); }

}  // namespace

float QuotientOr0(float dividend, float divisor) {
    if (divisor == 0) return 0;
    const float quotient = dividend / divisor;
    // The zero test above does not catch everything: 1e30 divided by 1e-30 is beyond the range of
    // a float and becomes infinite, and a NaN operand stays NaN. Both end as 0 here, so such a
    // value does not reach the calculation row.
    return std::isfinite(quotient) ? quotient : 0;
}

// A part of 50 in a whole of 1000 gives 5. A result that is not finite also becomes 0, as in
// QuotientOr0. The sign is kept, so a negative part gives a negative percentage.
double PercentOr0(double part, double whole) {
    if (whole == 0) return 0;
    const double percent = part / whole * 100;
    return std::isfinite(percent) ? percent : 0;
}

std::string ReconciliationMode() {
    std::string mode = nz(QORDefault("DefRejectReconModeStr"), Variant("R")).ToText();
    // The cast to unsigned char is required: std::toupper is undefined for negative values other
    // than EOF, which a plain char may hold for letters outside ASCII. Capitals matter because
    // ApplyReconciliationMode compares the mode exactly, so a lower-case "w" would otherwise fall
    // through to zeros.
    for (char& c : mode) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return mode;
}

// The braces fill ModeQuantities by position: input, reject, discrepancy. Reordering the fields of
// that struct would therefore silently swap the figures. The mode must already be in capitals, as
// ReconciliationMode returns it.
ModeQuantities ApplyReconciliationMode(const std::string& mode, float enteredInput, float enteredReject,
                                       float measuredOutput) {
    if (mode == "N") return {measuredOutput, 0, 0};
    if (mode == "R") return {measuredOutput - enteredReject, enteredReject, 0};
    // With 1000 entered and 900 measured, the reject is 100 and the entered reject is ignored. The
    // difference has no floor, so an output of 1020 gives a reject of -20.
    if (mode == "W") return {enteredInput, enteredInput - measuredOutput, 0};
    // With 1000 entered, 50 rejected and 900 measured, the discrepancy is 50. It turns negative
    // when output and reject together exceed the input: a measured output of 980 gives -30.
    if (mode == "B") return {enteredInput, enteredReject, enteredInput - measuredOutput - enteredReject};
    return {0, 0, 0};
}

// Item types below 100 use a factor of 1 whatever factor is passed in; from 100 upwards the passed
// factor counts. With a factor of 18, type 99 gives 1 and type 100 gives 18. Entered quantities
// are multiplied by the result to reach the common measure, and display quantities are divided by
// it.
float clsBatch::GetConvFactor(int32_t ItemTypeID, float ConvFactor) { return ItemTypeID < 100 ? 1.0f : ConvFactor; }

// Inserts the placeholder row that FinaliseBatchCalculations later overwrites. Finalising builds
// an update and not an insert, so the row has to exist by then.
bool clsBatch::CreateEmptyBatchCalcRec() {
    return Trapped("CreateEmptyBatchCalcRec()", false, [&] {
        // The placeholder is not a row of zeros: quantities, counts, ratios and discrepancies
        // start at 1, while the display item types start at 0 and the lists are empty. Until the
        // batch is finalised these are not measured figures.
        const Variant one(static_cast<short>(1));
        const Variant zero(static_cast<short>(0));
        const std::string insert = MakeUpdateOrInsertFromVals("tblBatchCalcs", true, "",
                                                              {"BatchXID",
                                                               Variant(BatchID),
                                                               "CommonMeasureID",
                                                               Variant(static_cast<short>(100)),
                                                               "DisplayInputItemTypeID",
                                                               zero,
                                                               "DisplayRejectItemTypeID",
                                                               zero,
                                                               "DisplayBulkItemTypeID",
                                                               zero,
                                                               "DisplayOutputItemTypeID",
                                                               zero,
                                                               "RawQtyIn",
                                                               one,
                                                               "RawPackTypeCountIn",
                                                               one,
                                                               "RawPackTypeListIn",
                                                               "",
                                                               "RawReceivedDateListIn",
                                                               "",
                                                               "CommonQtyIn",
                                                               one,
                                                               "DisplayQtyIn",
                                                               one,
                                                               "CommonQtyReject",
                                                               one,
                                                               "DisplayQtyReject",
                                                               one,
                                                               "CommonQtyBulk",
                                                               one,
                                                               "RawQtyBulk",
                                                               one,
                                                               "DisplayQtyBulk",
                                                               one,
                                                               "CommonQtyOutput",
                                                               one,
                                                               "RawQtyOut",
                                                               one,
                                                               "RawPackTypeCountOut",
                                                               one,
                                                               "RawPackTypeListOut",
                                                               "",
                                                               "DisplayQtyOutput",
                                                               one,
                                                               "RejectPercent",
                                                               one,
                                                               "CommonOutputRatio",
                                                               one,
                                                               "DisplayOutputRatio",
                                                               one,
                                                               "CommonQtyDiscrepancy",
                                                               one,
                                                               "DisplayQtyDiscrepancy",
                                                               one,
                                                               "RejectReconModeStr",
                                                               Variant(ReconciliationMode()),
                                                               "CommonQtyEstInput",
                                                               one,
                                                               "DisplayQtyEstInput",
                                                               one});
        if (insert.empty()) throw AppError(kErrInternal, "The calculation row could not be built");
        // Only for a batch that was written; a batch that could not be looked up is not
        // taken for one that was not, nor the row for written.
        const std::string sql = "SELECT BatchXID FROM tblBatches WHERE BatchXID=" + sql::Number(Variant(BatchID));
        // The result has three meanings: Empty means the lookup itself failed, Null means that no
        // such batch exists, and a value means that the batch was written.
        const Variant batch = ReturnRec(sql);
        if (batch.IsEmpty()) throw DbError(kErrInternal, "The batch could not be looked up", "", sql, true);
        // A batch that does not exist is not an error: nothing is inserted and the method still
        // returns true.
        if (!batch.IsNull()) WriteRecord(insert);
        return true;
    });
}

// Works in two stages. First it reads the views and computes every figure without writing
// anything; then it writes the figures and charges in one transaction. New reads belong before
// watch.StopOnFailure(), so that a failed read is noticed while the old rows are still untouched.
bool clsBatch::FinaliseBatchCalculations() {
    return Trapped("FinaliseBatchCalculations()", false, [&] {
        // A figure, list or receival kind that could not be read would be written as empty or
        // as none (charges for a bought batch among them): nothing is written then.
        const DbFailureWatch watch;
        const std::string id = sql::Number(Variant(BatchID));
        RecordSet batch;
        batch.Open("SELECT * FROM tblBatches WHERE BatchXID=" + id, ODBC_Connection());
        if (batch.RecordCount() == 0) throw AppError(kErrInternal, "No batch " + id);
        batch.MoveFirst();
        RecordSet produceType;
        produceType.Open(
            "SELECT * FROM tblProduceTypes WHERE ProduceTypeID=" + sql::Number(batch.Field("ProduceTypeID")),
            ODBC_Connection());
        // A missing produce type is not refused here. The first Required call in displayFactor
        // throws for it, before any of its fields is copied into the figures.
        if (produceType.RecordCount() > 0) produceType.MoveFirst();
        // A batch with no receival type gives empty text, which differs from "BUY", so it is
        // charged like the other batches that were not bought.
        const std::string transType =
            nz(ReturnRec("SELECT ReceivalTransTypeStr FROM v_Batch_ReceivalTransTypeStr WHERE BatchXID=" + id),
               Variant(""))
                .ToText();
        RecordSet factors;
        factors.Open("SELECT * FROM v_BatchCalc_ConversionFactors WHERE BatchXID=" + id, ODBC_Connection());
        if (factors.RecordCount() > 0) factors.MoveFirst();

        const Totals input = ReadTotals("v_BatchCalc_InputTotal", id, "NominalWeight");
        const std::string inputList = PackList("v_BatchCalc_InputBinList", id);
        // DISTINCT works on date and receival number together. Several bins of one receival on one
        // day give one date, but two receivals on the same day list that date twice. The inner
        // query is needed because the list is ordered by ReceivalNum, which is not itself shown.
        const std::string dateList = SQLRecsToDelimStr(
            "SELECT d FROM (SELECT DISTINCT to_char(dbo.fn_DateOnly(ReceivalDateTime), 'YYYY-MM-DD') AS d, "
            "ReceivalNum  FROM v_BatchCalc_InputBinList  WHERE ReceivalDateTime IS NOT NULL AND BatchXID=" +
                id + ") x ORDER BY ReceivalNum, d",
            "", ", ", false);
        const Totals output = ReadTotals("v_BatchCalc_OutputTotal", id, "ActualWeight");
        const std::string outputList = PackList("v_BatchCalc_OutputPackList", id);

        // Converts the entered quantity to the common measure: 20 units with a factor of 15.5 give
        // 310, while an item type below 100 leaves it at 20. For a type of 100 or more, a missing
        // factor counts as 0 and makes the entered input 0.
        const float enteredInput =
            static_cast<float>(nz(batch.Field("RawBatchWeight"), Variant(0)).ToDouble() *
                               GetConvFactor(nz(batch.Field("EnterInputItemTypeID"), Variant(0)).ToLong(),
                                             static_cast<float>(FieldOr0(factors, "EnterInputItemNomUC").ToDouble())));
        const float enteredReject =
            static_cast<float>(nz(batch.Field("RejectQty"), Variant(0)).ToDouble() *
                               GetConvFactor(nz(batch.Field("EnterRejectItemTypeID"), Variant(0)).ToLong(),
                                             static_cast<float>(FieldOr0(factors, "EnterRejectItemNomUC").ToDouble())));
        // Output is taken from the weights of the packs and not from an entered figure, whichever
        // mode applies.
        const float measuredOutput = output.Weight;
        const std::string mode = ReconciliationMode();
        const ModeQuantities q = ApplyReconciliationMode(mode, enteredInput, enteredReject, measuredOutput);

        // Both values are required, in contrast to the entered factors above. The factor is read
        // before GetConvFactor looks at the item type, so it must be set even for a type below
        // 100, where its value is then not used.
        auto displayFactor = [&](const char* typeColumn, const char* factorColumn) {
            const int32_t itemType = Required(produceType, typeColumn, "produce type").ToLong();
            return GetConvFactor(itemType, static_cast<float>(Required(factors, factorColumn, "factors").ToDouble()));
        };
        const float inFactor = displayFactor("DisplayInputItemTypeID", "DisplayInputItemNomUC");
        const float rejectFactor = displayFactor("DisplayRejectItemTypeID", "DisplayRejectItemNomUC");
        const float outFactor = displayFactor("DisplayOutputItemTypeID", "DisplayOutputItemNomUC");
        // The estimate is the nominal weight of the input packs. It does not depend on the mode,
        // so it can be compared with the reconciled input.
        const float estInput = input.Weight;

        BatchCalcFigures f;
        // Falls back to 100, the same measure that CreateEmptyBatchCalcRec writes.
        f.CommonMeasureID = nz(batch.Field("CommonMeasureID"), Variant(100));
        // The input, reject and output types have been through Required by now and cannot be null.
        // The bulk type has not, which is why only that one is guarded with nz.
        f.DisplayInputItemTypeID = produceType.Field("DisplayInputItemTypeID");
        f.DisplayRejectItemTypeID = produceType.Field("DisplayRejectItemTypeID");
        f.DisplayBulkItemTypeID = nz(produceType.Field("DisplayBulkItemTypeID"), Variant(0));
        f.DisplayOutputItemTypeID = produceType.Field("DisplayOutputItemTypeID");
        f.RawQtyIn = input.TotalPacks;
        f.RawPackTypeCountIn = input.PackTypeCount;
        f.RawPackTypeListIn = inputList;
        f.RawReceivedDateListIn = dateList;
        f.CommonQtyIn = q.CommonQtyIn;
        // Display quantities undo the conversion by dividing: 310 in the common measure with a
        // factor of 15.5 shows as 20. A factor of 0 shows 0.
        f.DisplayQtyIn = QuotientOr0(q.CommonQtyIn, inFactor);
        f.CommonQtyReject = q.CommonQtyReject;
        f.DisplayQtyReject = QuotientOr0(q.CommonQtyReject, rejectFactor);
        f.CommonQtyOutput = measuredOutput;
        f.RawQtyOut = output.TotalPacks;
        f.RawPackTypeCountOut = output.PackTypeCount;
        f.RawPackTypeListOut = outputList;
        f.DisplayQtyOutput = QuotientOr0(measuredOutput, outFactor);
        f.RejectPercent = PercentOr0(q.CommonQtyReject, q.CommonQtyIn);
        f.CommonOutputRatio = QuotientOr0(measuredOutput, q.CommonQtyIn);
        // Compares the two display quantities, so it differs from CommonOutputRatio when the
        // factors differ. An output of 900 with factor 10 shows as 90 and an input of 1000 with
        // factor 20 as 50: the display ratio is 1.8, the common ratio 0.9.
        f.DisplayOutputRatio =
            QuotientOr0(QuotientOr0(measuredOutput, outFactor), QuotientOr0(q.CommonQtyIn, inFactor));
        f.CommonQtyDiscrepancy = q.CommonQtyDiscrepancy;
        // The discrepancy has no display type of its own and is shown in the unit of the input.
        f.DisplayQtyDiscrepancy = QuotientOr0(q.CommonQtyDiscrepancy, inFactor);
        // Stores the same string that chose the quantities above. Reading the setting a second
        // time could record a mode that was not the one used.
        f.RejectReconModeStr = mode;
        f.CommonQtyEstInput = estInput;
        f.DisplayQtyEstInput = QuotientOr0(estInput, inFactor);
        const std::string update = BatchCalcUpdate(id, f);
        // The last point before anything is written. It must stay after all the reads and ahead of
        // the transaction, because helpers such as nz would let a failed read pass for a missing
        // value.
        watch.StopOnFailure();

        // The figures and the charges of one batch stand together.
        DbTransaction work;
        if (!work.IsOpen()) throw AppError(kErrConnection, "No transaction could be begun");
        WriteBuilt(update, "calculation");
        // Clears the charges of an earlier run, so finalising again does not double them. It runs
        // for bought batches too, which leaves them with no charges at all.
        WriteRecord("DELETE FROM tblBatchInputCharges WHERE BatchXID=" + id);
        // The charges rest on the reconciled input and reject, not on the entered ones, so the
        // mode affects what is charged. The default generation applies here: a failing statement
        // throws, and the figures are not committed without their charges.
        if (transType != "BUY") WriteInputCharges(id, q.CommonQtyIn, q.CommonQtyReject, measuredOutput);
        if (!work.Commit()) ThrowNotKept(work, "batch figures");
        return true;
    });
}

// The list alternates column name and value, so a new figure needs both entries, in that order.
// BatchXID appears only in the condition. The bulk quantities are written as 0 to replace the 1s
// of the placeholder row.
std::string BatchCalcUpdate(const std::string& id, const BatchCalcFigures& f) {
    return MakeUpdateOrInsertFromVals("tblBatchCalcs", false, "BatchXID=" + id,
                                      {"CommonMeasureID",
                                       f.CommonMeasureID,
                                       "DisplayInputItemTypeID",
                                       f.DisplayInputItemTypeID,
                                       "DisplayRejectItemTypeID",
                                       f.DisplayRejectItemTypeID,
                                       "DisplayBulkItemTypeID",
                                       f.DisplayBulkItemTypeID,
                                       "DisplayOutputItemTypeID",
                                       f.DisplayOutputItemTypeID,
                                       "RawQtyIn",
                                       Variant(f.RawQtyIn),
                                       "RawPackTypeCountIn",
                                       Variant(f.RawPackTypeCountIn),
                                       "RawPackTypeListIn",
                                       Variant(f.RawPackTypeListIn),
                                       "RawReceivedDateListIn",
                                       Variant(f.RawReceivedDateListIn),
                                       "CommonQtyIn",
                                       Variant(f.CommonQtyIn),
                                       "DisplayQtyIn",
                                       Variant(f.DisplayQtyIn),
                                       "CommonQtyReject",
                                       Variant(f.CommonQtyReject),
                                       "DisplayQtyReject",
                                       Variant(f.DisplayQtyReject),
                                       "CommonQtyBulk",
                                       Variant(0.0f),
                                       "RawQtyBulk",
                                       Variant(0.0f),
                                       "DisplayQtyBulk",
                                       Variant(0.0f),
                                       "CommonQtyOutput",
                                       Variant(f.CommonQtyOutput),
                                       "RawQtyOut",
                                       Variant(f.RawQtyOut),
                                       "RawPackTypeCountOut",
                                       Variant(f.RawPackTypeCountOut),
                                       "RawPackTypeListOut",
                                       Variant(f.RawPackTypeListOut),
                                       "DisplayQtyOutput",
                                       Variant(f.DisplayQtyOutput),
                                       "RejectPercent",
                                       Variant(f.RejectPercent),
                                       "CommonOutputRatio",
                                       Variant(f.CommonOutputRatio),
                                       "DisplayOutputRatio",
                                       Variant(f.DisplayOutputRatio),
                                       "CommonQtyDiscrepancy",
                                       Variant(f.CommonQtyDiscrepancy),
                                       "DisplayQtyDiscrepancy",
                                       Variant(f.DisplayQtyDiscrepancy),
                                       "RejectReconModeStr",
                                       Variant(f.RejectReconModeStr),
                                       "CommonQtyEstInput",
                                       Variant(f.CommonQtyEstInput),
                                       "DisplayQtyEstInput",
                                       Variant(f.DisplayQtyEstInput)});
}

// Adds three kinds of row, told apart by InputItemTypeID: 0 for a single charge, the item type
// itself for a charge by pack, and 1 for the total of a schedule's pack charges. The order
// matters: the total is built from the pack rows just inserted, and the final update needs all
// three kinds in place. Rows left from an earlier run must be deleted first, since nothing here
// removes them and they would enter the totals.
void WriteInputCharges(const std::string& id, float commonQtyIn, float commonQtyReject, float commonQtyOutput,
                       RecordGeneration generation) {
    const bool stockControl = generation == RecordGeneration::StockControl;
    const std::string now = stockControl ? SqlToday() : sql::kNow;
    // Both functions take the same arguments, so the inserts below are written once for both
    // generations. WriteBuilt throws on an empty statement, which ends the whole run; the other
    // hands each statement to RunOnItsOwn.
    const auto run = stockControl ? RunChargeOnItsOwn : WriteBuilt;
    const Variant zero(static_cast<short>(0));
    // A column name with a leading "+" is paired with an SQL expression over the source view; one
    // without it is paired with a plain value. The quantity charged is the reconciled input for
    // 'IW' and the reject for 'RW'; any other code yields null, as the CASE has no ELSE. The GST
    // is worked out per unit: an ItemCost of 2 at a rate of 10 gives 0.2.
    run(SQLInsertFromSQL(
            "tblBatchInputCharges", ChargeSource("vrp_BatchInputCharges_SingleCharge", now, "", id), false,
            {"BatchXID", Variant(id), "+ScheduleID", "CostPackingID", "InputItemTypeID", zero, "+CalcOnQty",
             Variant("CASE PackCostCalcStr WHEN 'IW' THEN " + sql::Number(commonQtyIn) + " WHEN 'RW' THEN " +
                     sql::Number(commonQtyReject) + " END "),
             "+UnitChargeEx", "ItemCost", "+UnitChargeGST", "ItemCost * GSTRate / 100", "ROUnitChargeEx", zero,
             "ROUnitChargeGST", zero}),
        "single charge");
    // Here the quantity is the number of packs, with one row for each row of the view. The limit
    // on ItemTypeID also keeps these rows clear of the values 0 and 1, which mark single charges
    // and schedule totals.
    run(SQLInsertFromSQL("tblBatchInputCharges",
                         ChargeSource("vrp_BatchInputCharges_ByPack", now, " AND ItemTypeID>99999 ", id), false,
                         {"BatchXID", Variant(id), "+ScheduleID", "CostPackingID", "+InputItemTypeID", "ItemTypeID",
                          "+CalcOnQty", "TotalPacks", "+UnitChargeEx", "ItemCost", "+UnitChargeGST",
                          "ItemCost * GSTRate / 100", "ROUnitChargeEx", zero, "ROUnitChargeGST", zero}),
        "charge by pack");
    // A schedule whose quantities sum to 0 has no weighted unit charge: 0, not a failure.
    run(SQLInsertFromSQL(
            "tblBatchInputCharges",
            "tblBatchInputCharges  WHERE InputItemTypeID<>0  AND BatchXID=" + id + " GROUP BY BatchXID, ScheduleID",
            true,
            {"-BatchInputChargeXID", "", "InputItemTypeID", Variant(static_cast<short>(1)), "+CalcOnQty",
             "sum(CalcOnQty)", "+UnitChargeEx",
             "CASE WHEN sum(CalcOnQty) = 0 THEN 0 ELSE sum(CalcOnQty * UnitChargeEx) / sum(CalcOnQty) END",
             "+UnitChargeGST",
             "CASE WHEN sum(CalcOnQty) = 0 THEN 0 ELSE sum(CalcOnQty * UnitChargeGST) / sum(CalcOnQty) END",
             "ROUnitChargeEx", zero, "ROUnitChargeGST", zero}),
        "schedule total");
    const std::string out = sql::Number(commonQtyOutput);
    // Turns each charge into an amount per unit of output: 200 packs at 0.5 over an output of 1000
    // give 0.1. Total rows are spread as well: 100 packs at 2 and 300 at 4 have a weighted charge
    // of 3.5, and 3.5 * 400 / 1000 = 1.4 equals the 0.2 and 1.2 of the two pack rows. A sum over
    // the batch must therefore take either the pack rows or the totals, not both.
    const std::string spread = "UPDATE tblBatchInputCharges  SET ROUnitChargeEx = (UnitChargeEx * CalcOnQty) / " + out +
                               " , ROUnitChargeGST = (UnitChargeGST * CalcOnQty) / " + out + " WHERE BatchXID=" + id;
    // Without output there is nothing to spread the charges over: they stay 0 (stock control
    // has the server refuse the division and goes on).
    if (stockControl)
        RunOnItsOwn(spread);
    else if (commonQtyOutput != 0)
        WriteRecord(spread);
}

}  // namespace ostrel
