#include "foundation/db/gen2_sql_runners.h"
#include "foundation/db/sql_literal.h"
#include "foundation/session/error_box.h"
#include "foundation/session/startup.h"
#include "foundation/values/helpers.h"
#include "foundation/values/process_values.h"
#include "foundation/values/report.h"
#include "stations/chosen_run/chosen_packing.h"
#include "stations/chosen_run/chosen_state.h"
#include "stations/packer/packer_work.h"

namespace ostrel::chosen_run {

namespace {

// Every carton needs its line's reference code: its produce comes from the line.
bool EveryLineLinked() {
    const Variant unlinked = gen2::ReturnRec(
        "SELECT 1 FROM tblTempJAZPack  WHERE isnull(SummaryXID,0)=0  AND SessionID=" + sql::Number(GetSessionXID()));
    if (unlinked.IsEmpty()) return false;  // the read failed (reported)
    if (unlinked.IsNull()) return true;
    ShowErrorBox(5, {Variant("Scanned Line Code"), Variant("could not be linked"), Variant(" to Line Code data !")});
    return false;
}

// Every carton goes into the active batch, whatever batch its line belongs to. A box move
// needs no active batch: a carton it finds without label data gets none.
Variant LabelBatch() {
    if (ActiveBatchXID.empty()) return Variant("CAST(NULL AS bigint)");
    return Variant(sql::Number(Variant(ActiveBatchXID)));
}

}  // namespace

bool AddListToTempJAZTable(const clList& boxes) {
    return Trapped("AddListToTempJAZTable", false, [&] {
        if (boxes.GetTotalCount() == 0) {
            ShowErrorBox(5, {Variant("No boxes !")});
            return false;
        }
        bool ok = packer::ReplaceWorkRows(boxes, {"PackerShedRef", "CartonSerial"});
        ok = packer::ClaimWorkRowCartons() && ok;
        ok = packer::LinkWorkRowsToLines("CoreRefCodeCatID") && ok;
        // A failed step (reported) may leave a carton on file unlinked from its work row:
        // writing label data now would give that carton a second item.
        if (!EveryLineLinked() || !ok) return false;
        return packer::WriteWorkRowLabelData(LabelBatch());
    });
}

}  // namespace ostrel::chosen_run
