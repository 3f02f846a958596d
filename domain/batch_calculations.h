#pragma once
// The arithmetic of a batch's reconciliation figures, apart from the rows that hold them, so
// that each rule can be checked on its own. The rows are written by clsBatch.

#include <cstdint>
#include <string>

#include "domain/record_generation.h"
#include "foundation/values/variant.h"

namespace ostrel {

// The three figures that the reconciliation mode decides, in the common measure.
struct ModeQuantities {
    float CommonQtyIn = 0;
    float CommonQtyReject = 0;
    float CommonQtyDiscrepancy = 0;
};

// N: input is what came out; R: input is output less the entered reject; W: the entered
// input, reject what did not come out; B: entered input and reject, the rest a discrepancy.
// Any other mode gives 0 throughout.
ModeQuantities ApplyReconciliationMode(const std::string& mode, float enteredInput, float enteredReject,
                                       float measuredOutput);

// The owner's reconciliation mode (DefRejectReconModeStr) in capitals; "R" when not set,
// the same default for the calculation and for the mode recorded beside it.
std::string ReconciliationMode();

// A quotient with nothing to divide by (or no finite result) is 0, never infinite or NaN.
float QuotientOr0(float dividend, float divisor);
// part / whole * 100 in double precision; 0 when whole is 0.
double PercentOr0(double part, double whole);

// The figures of a batch's calculation row (tblBatchCalcs), in the order of its columns.
struct BatchCalcFigures {
    Variant CommonMeasureID;
    Variant DisplayInputItemTypeID;
    Variant DisplayRejectItemTypeID;
    Variant DisplayBulkItemTypeID;
    Variant DisplayOutputItemTypeID;
    float RawQtyIn = 0;
    int32_t RawPackTypeCountIn = 0;
    std::string RawPackTypeListIn;
    std::string RawReceivedDateListIn;
    float CommonQtyIn = 0;
    float DisplayQtyIn = 0;
    float CommonQtyReject = 0;
    float DisplayQtyReject = 0;
    float CommonQtyOutput = 0;
    float RawQtyOut = 0;
    int32_t RawPackTypeCountOut = 0;
    std::string RawPackTypeListOut;
    float DisplayQtyOutput = 0;
    double RejectPercent = 0;
    float CommonOutputRatio = 0;
    float DisplayOutputRatio = 0;
    float CommonQtyDiscrepancy = 0;
    float DisplayQtyDiscrepancy = 0;
    std::string RejectReconModeStr;
    float CommonQtyEstInput = 0;
    float DisplayQtyEstInput = 0;
};

// The update of the batch's calculation row to the figures (no bulk); empty when it cannot be
// built (reported by the builder).
std::string BatchCalcUpdate(const std::string& id, const BatchCalcFigures& f);

// The batch's input charges from the packing-cost schedules in force, spread over the
// output. Throws on failure; the caller's transaction takes the rows back. Stock control
// takes the schedules in force today, runs each statement on its own (a failure is reported
// and the rest go on) and leaves a spreading over no output to the server to refuse.
void WriteInputCharges(const std::string& id, float commonQtyIn, float commonQtyReject, float commonQtyOutput,
                       RecordGeneration generation = RecordGeneration::Current);

}  // namespace ostrel
