// Where a pallet stands (its consignment mark and store bay), and moving it to a bay.

#include "foundation/db/gen2_sql_runners.h"
#include "foundation/values/report.h"
#include "stock/app/lookup_values.h"
#include "stock/app/stock_lookups.h"

namespace ostrel::stock {
namespace {

// Bays numbered up to this mean "no bay assigned".
constexpr const char* kNoBayUpTo = "100";

// Adds up the sold and sale-picked flags over the item's summaries, so one picked summary is
// enough for "!!" once any is sold. Sold flags 1 and 0 with picked flags 0 and 0 give state 1,
// hence "!". Without rows both sums are null and the CASE falls to 0, no mark. The item is pasted
// into the SQL as it stands, so it must come through IdSql first.
std::string ConsignmentMark(const std::string& item) {
    const int64_t state = WholeOr(
        std::string("SELECT case WHEN sum(cast(IsSold as int))<>0 THEN case WHEN sum(cast(IsSalePicked as int))<>0 "
                    "THEN 2 ELSE 1 END ELSE 0 END ") +
            " FROM tblSummItems, tblSummProduce " + " WHERE tblSummItems.SummaryXID=tblSummProduce.SummaryXID " +
            " AND tblSummItems.ItemXID = " + item,
        0);
    if (state == 0) return "";
    return state == 1 ? "!" : "!!";
}

}  // namespace

std::string Find_Pallets(const std::string& itemXID) {
    return TrappedPlain("Find_Pallets", std::string(), [&] {
        const std::string item = IdSql(itemXID);
        // The strict > leaves out bay 100 itself. Where a pallet's summaries stand in several
        // bays, the lowest SummaryXID comes first.
        const std::string bay =
            TextOr(std::string("SELECT _FullBayRef ") + " FROM tblSummItems, tblSummLocation, tblCoolroomBays " +
                       " WHERE tblSummItems.SummaryXID = tblSummLocation.SummaryXID " +
                       " AND tblSummLocation.BayID = tblCoolroomBays.BayID " + " AND tblSummLocation.BayID > " +
                       kNoBayUpTo + " AND ItemXID = " + item + " ORDER BY tblSummItems.SummaryXID",
                   "-");
        // The mark goes in front with no separator: a sold, picked pallet without a bay reads
        // "!!-".
        return ConsignmentMark(item) + bay;
    });
}

// Answers with the number of pallets in the bay after the move, or -1, which no count can be.
int64_t cmdMove_Click(const std::string& bayID, const std::string& itemXID) {
    return TrappedPlain("cmdMove_Click", int64_t{-1}, [&]() -> int64_t {
        const std::string bay = IdSql(bayID);
        const Variant coolroom =
            gen2::ReturnRec(std::string("SELECT CoolroomLocationID FROM tblCoolroomBays ") + "WHERE BayID = " + bay);
        // A bay without a row has no coolroom: nothing is moved, and the move is not reported as done.
        if (coolroom.IsNull() || coolroom.IsEmpty()) return -1;
        // Location and bay are written in one statement so that they cannot disagree, and for all
        // summaries of the item.
        const bool moved =
            gen2::ODBC_RunSQL("UPDATE tblSummLocation SET LocationID=" + IdSql(coolroom.ToText()) + ", BayID=" + bay +
                              " FROM tblSummItems " + " WHERE tblSummLocation.SummaryXID=tblSummItems.SummaryXID " +
                              " AND tblSummItems.ItemXID=" + IdSql(itemXID));
        if (!moved) return -1;
        // Counted after the update, so the moved pallet is included: a bay that held three others
        // gives 4.
        return WholeOr(std::string("SELECT COUNT (DISTINCT ItemXID) ") + " FROM tblSummLocation, tblSummItems " +
                           " WHERE tblSummLocation.SummaryXID=tblSummItems.SummaryXID " + " AND BayID = " + bay,
                       -1);
    });
}

}  // namespace ostrel::stock
