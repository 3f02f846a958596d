// The internal-label packer's loader: the cartons are on file, so it only finds their items.

#include "foundation/db/gendb.h"
#include "foundation/db/sql_literal.h"
#include "foundation/session/error_box.h"
#include "foundation/values/helpers.h"
#include "foundation/values/process_values.h"
#include "foundation/values/report.h"
#include "stations/packer/packer_work.h"
#include "stations/precoded/precoded_packing.h"

namespace ostrel::precoded {

namespace {

// A carton on no pallet is grouped into its line from its cached label: without one it
// cannot be written, so it is refused here as a serial without label data is.
Variant FreeCartonWithoutCachedLabel() {
    return ReturnRec(
        "SELECT 1 FROM tblTempJAZPack t, tblItems i  WHERE i.ItemXID = t.ItemXID AND i.ParentItemXID IS NULL "
        " AND NOT EXISTS (SELECT 1 FROM tblLabelCache c WHERE c.ItemXID = t.ItemXID)  AND t.SessionID=" +
        sql::Number(GetSessionXID()));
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
        const Variant unlinked = ReturnRec("SELECT 1 FROM tblTempJAZPack  WHERE isnull(ItemXID,0)=0  AND SessionID=" +
                                           sql::Number(GetSessionXID()));
        if (unlinked.IsEmpty()) return false;  // the read failed (reported)
        const Variant refused = unlinked.IsNull() ? FreeCartonWithoutCachedLabel() : unlinked;
        if (refused.IsEmpty()) return false;  // the read failed (reported)
        if (!refused.IsNull()) {
            ShowErrorBox(5, {Variant("Carton Serial #"), Variant("could not be linked"), Variant(" to label data !")});
            return false;
        }
        // A statement that failed leaves rows unlinked or unmarked: nothing to commit on.
        return packer::MarkWorkRowsOnPallets() && ok;
    });
}

}  // namespace ostrel::precoded
