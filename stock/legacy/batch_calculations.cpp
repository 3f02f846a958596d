// Stock control's reconciliation of a batch: the owner's mode as set ("N" when none is, while
// "R" is recorded), every division checked, and the statements run one by one so that a
// charge the server refuses does not keep the batch open.

#include <cmath>
#include <string>

#include "domain/batch_calculations.h"
#include "domain/record_writes.h"
#include "foundation/db/failure_watch.h"
#include "foundation/db/gendb.h"
#include "foundation/db/record_set.h"
#include "foundation/db/sql_literal.h"
#include "foundation/session/owner_defaults.h"
#include "foundation/values/error.h"
#include "foundation/values/helpers.h"
#include "foundation/values/report.h"
#include "stock/legacy/batch.h"

namespace ostrel::stockgen {
namespace {

constexpr int32_t kErrDivisionByZero = 11;

// A single divided: nothing to divide by, or no finite result, is an error.
float Quotient(float dividend, float divisor) {
    if (divisor == 0) {
        if (dividend == 0) RaiseOverflow();
        throw AppError(kErrDivisionByZero, "Division by zero");
    }
    const float quotient = dividend / divisor;
    if (!std::isfinite(quotient)) RaiseOverflow();
    return quotient;
}

float Finite(float value) {
    if (!std::isfinite(value)) RaiseOverflow();
    return value;
}

// A column of the first row, 0 when it is null or there is no row.
float NumberOr0(const RecordSet& rs, const char* column) {
    if (rs.RecordCount() == 0) return 0;
    return static_cast<float>(nz(rs.Field(column), Variant(0)).ToDouble());
}

// A column that must be set: a null (or no row) is an error.
Variant Required(const RecordSet& rs, const char* column) {
    const Variant v = rs.RecordCount() == 0 ? Variant::Null() : rs.Field(column);
    if (v.IsNull()) throw AppError(kErrInvalidUseOfNull, "Invalid use of Null");
    return v;
}

RecordSet FirstRow(const std::string& sql) {
    RecordSet rs;
    rs.Open(sql, ODBC_Connection());
    if (rs.RecordCount() > 0) rs.MoveFirst();
    return rs;
}

std::string PackList(const std::string& view, const std::string& id) {
    return SQLRecsToDelimStr(
        "SELECT ItemTypeRef || '(' || cast(cast(sum(TotalPacks) as smallint) as varchar(15)) || ')' "
        " FROM " +
            view + "  WHERE BatchXID=" + id + " GROUP BY ItemTypeRef ORDER BY ItemTypeRef",
        "", ", ", false);
}

}  // namespace

bool clsBatch::FinaliseBatchCalculations() {
    return Trapped("FinaliseBatchCalculations()", false, [&] {
        // A figure, list or receival kind that could not be read would be written as empty or
        // as none (charges for a bought batch among them): nothing is written then.
        const DbFailureWatch watch;
        const std::string id = sql::Number(Variant(BatchID));
        const RecordSet batch = FirstRow("SELECT * FROM tblBatches WHERE BatchXID=" + id);
        const RecordSet produceType =
            FirstRow("SELECT * FROM tblProduceTypes WHERE ProduceTypeID=" +
                     sql::Number(batch.RecordCount() == 0 ? Variant(0) : nz(batch.Field("ProduceTypeID"), Variant(0))));
        const std::string transType =
            nz(ReturnRecVal("SELECT ReceivalTransTypeStr FROM v_Batch_ReceivalTransTypeStr WHERE BatchXID=" + id),
               Variant(""))
                .ToText();
        const RecordSet factors = FirstRow("SELECT * FROM v_BatchCalc_ConversionFactors WHERE BatchXID=" + id);

        const RecordSet inputTotal = FirstRow("SELECT * FROM v_BatchCalc_InputTotal WHERE BatchXID=" + id);
        const std::string inputList = PackList("v_BatchCalc_InputBinList", id);
        const std::string dateList = SQLRecsToDelimStr(
            "SELECT DISTINCT dbo.fn_DateOnly(ReceivalDateTime), ReceivalNum  FROM v_BatchCalc_InputBinList  WHERE "
            "BatchXID=" +
                id + " ORDER BY ReceivalNum",
            "", ", ", false);
        const RecordSet outputTotal = FirstRow("SELECT * FROM v_BatchCalc_OutputTotal WHERE BatchXID=" + id);
        const std::string outputList = PackList("v_BatchCalc_OutputPackList", id);

        const float input = Finite(GetConvFactor(static_cast<int32_t>(NumberOr0(batch, "EnterInputItemTypeID")),
                                                 NumberOr0(factors, "EnterInputItemNomUC")) *
                                   NumberOr0(batch, "RawBatchWeight"));
        const float reject = Finite(GetConvFactor(static_cast<int32_t>(NumberOr0(batch, "EnterRejectItemTypeID")),
                                                  NumberOr0(factors, "EnterRejectItemNomUC")) *
                                    NumberOr0(batch, "RejectQty"));
        const float output = NumberOr0(outputTotal, "ActualWeight");
        const float estInput = NumberOr0(inputTotal, "NominalWeight");

        // The mode as set, letter case and all; "N" when the owner has none.
        const std::string mode = nz(QORDefault("DefRejectReconModeStr"), Variant("N")).ToText();
        const ModeQuantities q = ApplyReconciliationMode(mode, input, reject, output);
        Finite(q.CommonQtyIn);
        Finite(q.CommonQtyReject);
        Finite(q.CommonQtyDiscrepancy);

        auto displayFactor = [&](const char* typeColumn, const char* factorColumn) {
            return GetConvFactor(Required(produceType, typeColumn).ToLong(),
                                 static_cast<float>(Required(factors, factorColumn).ToDouble()));
        };
        const float inFactor = displayFactor("DisplayInputItemTypeID", "DisplayInputItemNomUC");
        const float rejectFactor = displayFactor("DisplayRejectItemTypeID", "DisplayRejectItemNomUC");
        const float outFactor = displayFactor("DisplayOutputItemTypeID", "DisplayOutputItemNomUC");
        const std::string storedMode = nz(QORDefault("DefRejectReconModeStr"), Variant("R")).ToText();

        if (q.CommonQtyIn == 0) throw AppError(kErrDivisionByZero, "Division by zero");
        const double rejectPercent = static_cast<double>(q.CommonQtyReject) / q.CommonQtyIn * 100;
        BatchCalcFigures f;
        f.CommonMeasureID = nz(batch.Field("CommonMeasureID"), Variant(100));
        f.DisplayInputItemTypeID = produceType.Field("DisplayInputItemTypeID");
        f.DisplayRejectItemTypeID = produceType.Field("DisplayRejectItemTypeID");
        f.DisplayBulkItemTypeID = nz(produceType.Field("DisplayBulkItemTypeID"), Variant(0));
        f.DisplayOutputItemTypeID = produceType.Field("DisplayOutputItemTypeID");
        f.RawQtyIn = NumberOr0(inputTotal, "TotalPacks");
        f.RawPackTypeCountIn = static_cast<int32_t>(NumberOr0(inputTotal, "PackTypeCount"));
        f.RawPackTypeListIn = inputList;
        f.RawReceivedDateListIn = dateList;
        f.CommonQtyIn = q.CommonQtyIn;
        f.DisplayQtyIn = Quotient(q.CommonQtyIn, inFactor);
        f.CommonQtyReject = q.CommonQtyReject;
        f.DisplayQtyReject = Quotient(q.CommonQtyReject, rejectFactor);
        f.CommonQtyOutput = output;
        f.RawQtyOut = NumberOr0(outputTotal, "TotalPacks");
        f.RawPackTypeCountOut = static_cast<int32_t>(NumberOr0(outputTotal, "PackTypeCount"));
        f.RawPackTypeListOut = outputList;
        f.DisplayQtyOutput = Quotient(output, outFactor);
        f.RejectPercent = rejectPercent;
        f.CommonOutputRatio = Quotient(output, q.CommonQtyIn);
        f.DisplayOutputRatio = Quotient(Quotient(output, outFactor), Quotient(q.CommonQtyIn, inFactor));
        f.CommonQtyDiscrepancy = q.CommonQtyDiscrepancy;
        f.DisplayQtyDiscrepancy = Quotient(q.CommonQtyDiscrepancy, inFactor);
        f.RejectReconModeStr = storedMode;
        f.CommonQtyEstInput = estInput;
        f.DisplayQtyEstInput = Quotient(estInput, inFactor);
        // Every figure is known: from here each statement stands on its own.
        watch.StopOnFailure();
        RunOnItsOwn(BatchCalcUpdate(id, f));
        RunOnItsOwn("DELETE FROM tblBatchInputCharges WHERE BatchXID=" + id);
        if (transType != "BUY")
            WriteInputCharges(id, q.CommonQtyIn, q.CommonQtyReject, output, RecordGeneration::StockControl);
        return true;
    });
}

}  // namespace ostrel::stockgen
