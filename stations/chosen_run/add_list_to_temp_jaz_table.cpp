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

}  // namespace

bool AddListToTempJAZTable(const clList& boxes) {
    return Trapped("AddListToTempJAZTable", false, [&] {
        if (boxes.GetTotalCount() == 0) {
            ShowErrorBox(5, {Variant("No boxes !")});
            return false;
        }
        bool ok = packer::ReplaceWorkRows(boxes, {"PackerShedRef", "CartonSerial"});
        ok = packer::LinkWorkRowsToCartons() && ok;
        ok = packer::MarkWorkRowsOnPallets() && ok;
        ok = packer::DropStaleLabelData() && ok;
        ok = packer::LinkWorkRowsToLines("CoreRefCodeCatID") && ok;
        if (!EveryLineLinked()) return false;
        // Every carton goes into the active batch, whatever batch its line belongs to.
        return packer::WriteWorkRowLabelData(Variant(sql::Number(Variant(ActiveBatchXID)))) && ok;
    });
}

}  // namespace ostrel::chosen_run
