#include "foundation/db/gendb.h"
#include "foundation/db/sql_literal.h"
#include "foundation/values/helpers.h"
#include "foundation/values/report.h"
#include "stations/intake/screens.h"

namespace ostrel::intake {

std::string ContainerLocation(double itemID) {
    return Trapped("ContainerLocation", std::string(), [&] {
        // Bay numbers up to 100 are not real bays.
        const Variant bay = ReturnRec(
            "SELECT _FullBayRef  FROM tblSummItems, tblSummLocation, tblCoolroomBays  WHERE "
            "tblSummItems.SummaryXID = tblSummLocation.SummaryXID  AND tblSummLocation.BayID = "
            "tblCoolroomBays.BayID  AND tblSummLocation.BayID > 100  AND ItemXID = " +
            sql::Number(Variant(itemID)));
        // A bay that could not be read (reported) is not shown as none.
        if (bay.IsEmpty()) return std::string();
        if (bay.IsNull()) return std::string("-");
        return bay.ToText();
    });
}

}  // namespace ostrel::intake
