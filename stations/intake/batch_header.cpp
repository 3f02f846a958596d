/*
 * Draws the batch footer on the terminal, with rows counted up from the bottom so that it fits any
 * screen height. Most of the text comes from the batch object and its grower; the variety takes a
 * query of its own, made while the last row is being put together.
 */
#include "stations/intake/batch_header.h"

#include <algorithm>
#include <string>

#include "domain/batch.h"
#include "domain/grower.h"
#include "foundation/db/failure_watch.h"
#include "foundation/db/gendb.h"
#include "foundation/db/sql_literal.h"
#include "foundation/values/helpers.h"
#include "foundation/values/process_values.h"
#include "platform/rfterm/codes.h"
#include "platform/rfterm/terminal.h"

namespace ostrel::intake {

namespace {

// The batch's variety reference, empty when it has none.
std::string VarietyRef(const clsBatch& batch) {
    return nz(ReturnRecVal("SELECT VarietyRef FROM tblVarieties WHERE VarietyID=" + sql::Number(batch.VarietyID)),
              Variant(""))
        .ToText();
}

}  // namespace

void PrintBatchHeader(rfterm::TerminalIO& terminal, clsBatch& batch, GrowerNamed grower) {
    using rfterm::kPrintText;
    // With 16 rows the rule goes on row 11 and the text on rows 12 to 14, which leaves row 15
    // free.
    const int16_t h = ScreenRowCount;
    // A negative column count cast to size_t would ask for an enormous string, so it is held at 0
    // first.
    terminal.PrintAt(0, h - 5, std::string(static_cast<size_t>(std::max<int16_t>(ScreenColCount, 0)), '_'), kPrintText);
    terminal.PrintAt(0, h - 4, "Active Batch: " + batch.BatchRef, kPrintText);
    const std::string growerText =
        grower == GrowerNamed::ByAnonymousReference ? batch.Grower().GrowerAnonReference : batch.Grower().GrowerRef;
    terminal.PrintAt(0, h - 3, "Grower: " + growerText + "  Block: " + batch.BlockNumber, kPrintText);
    // A count that could not be read (reported) is shown as no number, not as 0.
    const DbFailureWatch watch;
    // The count is read after the watch is set up and judged before the variety query runs, so a
    // failure in that later query cannot blank the bin number.
    const float bins = batch.BinCount();
    const std::string binsText = watch.SawFailure() ? "" : Variant(bins).ToText();
    terminal.PrintAt(0, h - 2, "Bins:" + binsText + "  Var: " + VarietyRef(batch), kPrintText);
}

}  // namespace ostrel::intake
