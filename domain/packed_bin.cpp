/*
 * Creates packed bins as items, finds them by number, totals their produce by weight or percent
 * full, and marks that produce finalised. BinID ties the steps together: CreateBin or LoadBin sets
 * it, and the totals, finalising and location lookups act on the bin it names. Item type and
 * number stream start from owner defaults until CreateBin replaces them with the line's. The stock
 * control generation takes its own route for finding and weighing a bin.
 */
#include "domain/packed_bin.h"

#include "domain/record_writes.h"
#include "foundation/db/gendb.h"
#include "foundation/db/record_set.h"
#include "foundation/db/sql_literal.h"
#include "foundation/session/owner_defaults.h"
#include "foundation/values/helpers.h"
#include "foundation/values/report.h"

namespace ostrel {
namespace {

// The weight of all the bin's produce but the one excluded (none when empty).
std::string AllLinesWeightQuery(const std::string& bin, const std::string& exclude) {
    // The IN subquery counts a produce line once even when several summaries of the bin refer to
    // it. Lines of 12 x 10 and 8 x 5 total 160; excluding the second leaves 120.
    std::string sql =
        "SELECT SUM(ProdWeight * PackCount) as PW FROM tblProduce WHERE ProduceXID IN (SELECT ProduceXID FROM "
        "tblSummProduce  INNER JOIN tblSummItems ON tblSummProduce.SummaryXID = tblSummItems.SummaryXID WHERE "
        "ItemXID = " +
        bin + ")";
    if (!exclude.empty()) sql += " AND ProduceXID<>" + sql::Number(Variant(exclude));
    return sql;
}

// Stock control's weight of a bin: the weight column of its first produce line.
std::string FirstLineWeightQuery(const std::string& bin) {
    // The weight is not multiplied by PackCount. The lowest SummaryXID decides which line is
    // first, and the alias PW lets GetTotalWeight read either query the same way.
    return "SELECT tblProduce.ProdWeight AS PW FROM tblSummProduce INNER JOIN tblSummItems ON "
           "tblSummProduce.SummaryXID = tblSummItems.SummaryXID INNER JOIN tblProduce ON tblSummProduce.ProduceXID = "
           "tblProduce.ProduceXID WHERE tblSummItems.ItemXID = " +
           bin + " ORDER BY tblSummProduce.SummaryXID LIMIT 1";
}

}  // namespace

clsPackedBin::clsPackedBin(RecordGeneration generation)
    : PackedContainer("PCB", "clsPackedBin", generation), LineNumberDetails(generation) {
    // A default that is not set becomes 0 for the item type, and likewise for the stream below.
    itemTypeID_ = nz(QORPkDefault("DefBinPackItemTypeID"), Variant(0)).ToLong();
    streamID_ = nz(QORSysDefault("DefBinPackedNS"), Variant(0)).ToLong();
}

// Only streams of use type 'ITM' count, and the lowest number wins when the item type has several.
// Without a match the stream the object already holds stays in use.
int32_t clsPackedBin::GetItemTypeNumberStreamID(int32_t itemTypeID) const {
    try {
        RecordSet rs;
        rs.Open(
            "SELECT tblNumberStreamItemTypes.NumberStreamID, tblNumberStreams.NumberStreamDesc FROM "
            "tblNumberStreamItemTypes INNER JOIN tblNumberStreams ON tblNumberStreamItemTypes.NumberStreamID = "
            "tblNumberStreams.NumberStreamID WHERE tblNumberStreams.NSUseTypeStr = 'ITM' AND "
            "tblNumberStreamItemTypes.ItemTypeID = " +
                sql::Number(itemTypeID) + " ORDER BY tblNumberStreamItemTypes.NumberStreamID",
            ODBC_Connection());
        if (rs.RecordCount() == 0) return streamID_;
        rs.MoveFirst();
        return rs.Field("NumberStreamID").ToLong();
    } catch (...) {
        // A failed lookup is treated like a missing row, so creating the bin goes on with the
        // present stream.
        return streamID_;
    }
}

bool clsPackedBin::CreateBin(const clsLineNumber& objLineNumber) {
    // Cleared before the trapped work, so that after a false result it is true only when
    // CreateItem gave no ID, and stays false when an error stopped the work.
    NumberTaken = false;
    return Trap()("CreateBin", "Create Bin", false, [&] {
        // Type and stream must be in place before CreateItem, which is handed only the bin number.
        itemTypeID_ = objLineNumber.ItemTypeID;
        streamID_ = GetItemTypeNumberStreamID(itemTypeID_);
        const double itemID = CreateItem(BinNumber);
        NumberTaken = itemID == 0;
        // Leaving here keeps BinID and DoesExist as they were before the call.
        if (NumberTaken) return false;
        BinID = itemID;
        DoesExist = true;
        return true;
    });
}

float clsPackedBin::GetContainerNominalWeight(int32_t ItemTypeID, int32_t ProduceTypeID) {
    return Trap()("GetContainerNominalWeight", "GetContainerNominalWeight", 0.0f, [&]() -> float {
        RecordSet rs;
        rs.Open("SELECT NominalUnitsContained FROM tblContainerEstWeight WHERE ItemTypeID = " +
                    sql::Number(ItemTypeID) + " AND ProduceTypeID = " + sql::Number(ProduceTypeID),
                ODBC_Connection());
        // A missing row and a trapped error both give 0, so 0 means that no nominal weight is
        // known.
        if (rs.RecordCount() == 0) return 0;
        rs.MoveFirst();
        return rs.Field("NominalUnitsContained").ToInteger();
    });
}

bool clsPackedBin::LoadBin(const std::string& Number) {
    Trap()("LoadBin", "Load Bin", [&] {
        // Reset before the search, so that an error in it cannot leave the object pointing at the
        // bin loaded earlier.
        DoesExist = false;
        BinID = 0;
        double itemID = 0;
        std::string code;
        // Stock control looks for the formatted number alone; the other route hands over the
        // number as given. Both fill itemID and code.
        const bool found = StockControl() ? FindItemByStoredCode(FormatItemRefCode(Number), false, itemID, code)
                                          : FindItemByCode(Number, false, itemID, code);
        if (found) {
            BinID = itemID;
            // The number kept is the code the search returned, which can differ from what was
            // typed.
            BinNumber = code;
            DoesExist = true;
        } else {
            BinNumber.clear();
        }
        // Runs for a bin that was not found too, so the former bin's produce list and totals are
        // cleared.
        LoadPackedProduce();
    });
    return false;
}

bool clsPackedBin::SaveBin() {
    return Trap()("SaveBin", "SaveBin", false, [] { return true; });
}

bool clsPackedBin::LoadPackedProduce() {
    return Trap()("LoadPackedProduce", "LoadPackedProduce", false, [&] {
        PackedProduce.Clear();
        PackedPctFull = 0;
        PackedWeight = 0;
        // Each produce adds to one total only: mode 2 to the percentage, any other mode to the
        // weight. Two mode 2 lines of 40 and 35 make the bin 75 percent full. The sum is formed in
        // a wider type and converted to 16 bits after every line.
        ReadProduce(BinID, " ORDER BY tblSummProduce.SummaryXID", PackedProduce, [&](const clsPackedProduce& produce) {
            if (produce.PackWeightMode() == 2)
                PackedPctFull = Variant(static_cast<int32_t>(PackedPctFull) + produce.PercentageFull()).ToInteger();
            else
                PackedWeight = Variant(static_cast<double>(PackedWeight) + produce.ProduceWeight).ToInteger();
            // The bin's state is taken from its produce; the line with the highest SummaryXID,
            // read last, decides.
            IsFinalised = produce.IsFinalised;
        });
        return true;
    });
}

int16_t clsPackedBin::GetLineProduceCount(const clsLineNumber& objLineNumber) {
    // LineQuantity gives a fraction of the bin, so 0.25 becomes 25 percent.
    return Trap()("GetLineProduceCount", "GetLineProduceCount", int16_t(0),
                  [&] { return Variant(LineQuantity(BinID, objLineNumber) * 100).ToInteger(); });
}

int16_t clsPackedBin::GetTotalWeight(const std::string& ExcludeProduceXID) {
    return Trap()("GetTotalWeight", "GetTotalWeight", int16_t(0), [&]() -> int16_t {
        RecordSet rs;
        // ExcludeProduceXID has an effect only outside stock control, whose query reads a single
        // line.
        rs.Open(
            StockControl() ? FirstLineWeightQuery(SqlID(BinID)) : AllLinesWeightQuery(SqlID(BinID), ExcludeProduceXID),
            ODBC_Connection());
        if (rs.RecordCount() == 0) return 0;
        rs.MoveFirst();
        // SUM over no lines still returns one row, holding Null, which the row count above does
        // not catch; nz turns it into 0. The stock control query returns no row in that case.
        return nz(rs.Field("PW"), Variant(0)).ToInteger();
    });
}

void clsPackedBin::LoadPackedProduceCount() {
    Trap()("LoadPackedProduceCount", "LoadPackedProduceCount", [&] {
        // Stock control counts afresh; the current generation adds to what a load counted.
        if (StockControl()) {
            PackedPctFull = 0;
            PackedWeight = 0;
        }
        RecordSet rs;
        rs.Open(
            "SELECT SUM(tblSummary.Qty) AS ProduceCount, MIN(tblProduce.ProdWeight) AS ProduceWeight, "
            "tblProduce.PackWeightModeStr FROM ((tblSummProduce INNER JOIN tblProduce ON tblSummProduce.ProduceXID = "
            "tblProduce.ProduceXID) INNER JOIN tblSummItems ON tblSummProduce.SummaryXID = tblSummItems.SummaryXID) "
            "INNER JOIN tblSummary ON tblSummProduce.SummaryXID = tblSummary.SummaryXID WHERE tblSummItems.ItemXID = " +
                SqlID(BinID) + " GROUP BY tblProduce.PackWeightModeStr ORDER BY tblProduce.PackWeightModeStr",
            ODBC_Connection());
        // Without produce the current generation keeps its earlier figures, while stock control is
        // left with the zeros set above.
        if (rs.RecordCount() == 0) return;
        rs.MoveFirst();
        // In mode "F" the quantities are shares of a full bin: 0.5 and 0.25 give 75 percent. For
        // another mode the group's smallest ProdWeight is taken, not a sum.
        if (nz(rs.Field("PackWeightModeStr"), Variant("")).ToText() == "F")
            PackedPctFull = Variant(nz(rs.Field("ProduceCount"), Variant(0)).ToDouble() * 100).ToInteger();
        else
            PackedWeight = nz(rs.Field("ProduceWeight"), Variant(0)).ToInteger();
    });
}

bool clsPackedBin::FinaliseBin() {
    return Trap()("FinaliseBin", "FinaliseBin", false, [&] {
        // The flag changes only after the produce was updated, so a failed write leaves the object
        // showing the earlier state.
        if (!SetProduceFinalised(BinID, true)) return false;
        IsFinalised = true;
        return true;
    });
}

bool clsPackedBin::UnfinaliseBin() {
    return Trap()("UnfinaliseBin", "UnfinaliseBin", false, [&] {
        // Same order as in FinaliseBin: the stored produce first, then the flag.
        if (!SetProduceFinalised(BinID, false)) return false;
        IsFinalised = false;
        return true;
    });
}

int32_t clsPackedBin::GetLocationID() { return ItemLocationID(BinID); }

int32_t clsPackedBin::GetSiteID() { return ItemSiteID(BinID); }

}  // namespace ostrel
