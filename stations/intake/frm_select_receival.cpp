#include <string>

#include "domain/raw_receival.h"
#include "foundation/db/failure_watch.h"
#include "foundation/values/report.h"
#include "foundation/values/variant.h"
#include "platform/rfterm/terminal.h"
#include "stations/intake/pick_list_row.h"
#include "stations/intake/screens.h"
#include "terminal/text/drop_list.h"

namespace ostrel::intake {

namespace {

// The receivals of the owners, newest first; filter 1 keeps those with bins no batch holds,
// 2 those open for packing, anything else keeps all. The bin counts are read per listed
// receival (the fenced lateral) rather than counted for every receival on file.
std::string ReceivalQuery(int32_t filter) {
    std::string sql =
        "SELECT DISTINCT tblReceivals.ReceivalXID, "
        " ' ' || tblEntities.EntityRef, "
        " CAST(CAST(date_part('day', tblReceivals.ReceivalDateTime) AS integer) AS varchar(2)) "
        "|| '/' || CAST(CAST(date_part('month', tblReceivals.ReceivalDateTime) AS integer) AS varchar(2)) AS "
        "ReceivalDateTimeFormatted, "
        " tblReceivals.ReceivalNum, "
        " ISNULL(ubc.UnassignedQty, 0) as UnassignedQty, "
        " ISNULL(ubc.TotalQty,0) as TotalQty, "
        " ReceivalDateTime "
        " FROM tblReceivals "
        " INNER JOIN tblEntities ON tblReceivals.FromEntityID = tblEntities.EntityID "
        " LEFT OUTER JOIN tblSummReceivals ON tblReceivals.ReceivalXID = tblSummReceivals.ReceivalXID "
        " LEFT OUTER JOIN LATERAL (SELECT u.UnassignedQty, u.TotalQty FROM v_Receival_UnallocatedBinCount u"
        " WHERE u.ReceivalXID = tblReceivals.ReceivalXID OFFSET 0) ubc ON true"
        " WHERE tblReceivals.OwnerEntityID > 100 ";
    if (filter == 1) sql += " AND UnassignedQty > 0 ";
    if (filter == 2) sql += " AND ReceivalPackStatusStr IN ('P') ";
    return sql + " ORDER BY tblReceivals.ReceivalDateTime DESC NULLS LAST, tblReceivals.ReceivalNum DESC NULLS LAST";
}

// The receival number names the row: it is shown whole, however long the stream makes it.
constexpr int16_t kNumberColumn = 3;

}  // namespace

std::optional<clsRawReceival> frmSelectReceival(int32_t filter) {
    return Trapped("frmSelectReceival", std::optional<clsRawReceival>{}, [&] {
        rfterm::TerminalIO terminal;
        terminal.PrintAt(0, 0, "[Select Receival]", 5);
        clRFW_TxtMultiDropList list;
        // A list that could not be read (reported) is not offered as empty: the menu comes back.
        const DbFailureWatch watch;
        list.Setup(ReceivalQuery(filter), "", false, 0, 1, 12, false, "KEY:.", true, true,
                   {Variant(0), Variant(6), Variant(6), Variant(6), Variant(4), Variant(4)}, {kNumberColumn});
        if (watch.SawFailure()) return std::optional<clsRawReceival>{};
        const std::optional<std::string> picked = PickListRow(list);
        if (!picked) return std::optional<clsRawReceival>{};
        clsRawReceival receival;
        // Scanning needs the receival as it stands: one that cannot be read whole (its raw
        // produce with it) is none, and so is one whose bins' produce is not on file (scanning
        // would take the next bin for a first one).
        if (!receival.LoadReceival(Variant(*picked).ToDouble()) || !receival.DoesExist)
            return std::optional<clsRawReceival>{};
        if (receival.ReceivalProduce.empty() && receival.HasRawProduct()) return std::optional<clsRawReceival>{};
        return std::optional<clsRawReceival>(std::move(receival));
    });
}

}  // namespace ostrel::intake
