#include "domain/packed_bin.h"

#include "domain/record_writes.h"
#include "foundation/db/gendb.h"
#include "foundation/db/record_set.h"
#include "foundation/db/sql_literal.h"
#include "foundation/session/owner_defaults.h"
#include "foundation/values/helpers.h"
#include "foundation/values/report.h"

namespace ostrel {

clsPackedBin::clsPackedBin() : PackedContainer("PCB", "clsPackedBin") {
    itemTypeID_ = nz(QORPkDefault("DefBinPackItemTypeID"), Variant(0)).ToLong();
    streamID_ = nz(QORSysDefault("DefBinPackedNS"), Variant(0)).ToLong();
}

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
        return streamID_;
    }
}

bool clsPackedBin::CreateBin(const clsLineNumber& objLineNumber) {
    return Trapped(Source("CreateBin"), false, [&] {
        itemTypeID_ = objLineNumber.ItemTypeID;
        streamID_ = GetItemTypeNumberStreamID(itemTypeID_);
        BinID = CreateItem(BinNumber);
        DoesExist = true;
        return true;
    });
}

float clsPackedBin::GetContainerNominalWeight(int32_t ItemTypeID, int32_t ProduceTypeID) {
    return Trapped(Source("GetContainerNominalWeight"), 0.0f, [&]() -> float {
        RecordSet rs;
        rs.Open("SELECT NominalUnitsContained FROM tblContainerEstWeight WHERE ItemTypeID = " +
                    sql::Number(ItemTypeID) + " AND ProduceTypeID = " + sql::Number(ProduceTypeID),
                ODBC_Connection());
        if (rs.RecordCount() == 0) return 0;
        rs.MoveFirst();
        return rs.Field("NominalUnitsContained").ToInteger();
    });
}

bool clsPackedBin::LoadBin(const std::string& Number) {
    Trapped(Source("LoadBin"), [&] {
        DoesExist = false;
        BinID = 0;
        double itemID = 0;
        std::string code;
        if (FindItemByCode(Number, false, itemID, code)) {
            BinID = itemID;
            BinNumber = code;
            DoesExist = true;
        } else {
            BinNumber.clear();
        }
        LoadPackedProduce();
    });
    return false;
}

bool clsPackedBin::SaveBin() {
    return Trapped(Source("SaveBin"), false, [] { return true; });
}

bool clsPackedBin::LoadPackedProduce() {
    return Trapped(Source("LoadPackedProduce"), false, [&] {
        PackedProduce.Clear();
        PackedPctFull = 0;
        PackedWeight = 0;
        ReadProduce(BinID, " ORDER BY tblSummProduce.SummaryXID", PackedProduce, [&](const clsPackedProduce& produce) {
            if (produce.PackWeightMode() == 2)
                PackedPctFull = Variant(static_cast<int32_t>(PackedPctFull) + produce.PercentageFull()).ToInteger();
            else
                PackedWeight = Variant(static_cast<double>(PackedWeight) + produce.ProduceWeight).ToInteger();
            IsFinalised = produce.IsFinalised;
        });
        return true;
    });
}

int16_t clsPackedBin::GetLineProduceCount(const clsLineNumber& objLineNumber) {
    return Trapped(Source("GetLineProduceCount"), int16_t(0),
                   [&] { return Variant(LineQuantity(BinID, objLineNumber) * 100).ToInteger(); });
}

int16_t clsPackedBin::GetTotalWeight(const std::string& ExcludeProduceXID) {
    return Trapped(Source("GetTotalWeight"), int16_t(0), [&]() -> int16_t {
        std::string sql =
            "SELECT SUM(ProdWeight * PackCount) as PW FROM tblProduce WHERE ProduceXID IN (SELECT ProduceXID FROM "
            "tblSummProduce  INNER JOIN tblSummItems ON tblSummProduce.SummaryXID = tblSummItems.SummaryXID WHERE "
            "ItemXID = " +
            SqlID(BinID) + ")";
        if (!ExcludeProduceXID.empty()) sql += " AND ProduceXID<>" + sql::Number(Variant(ExcludeProduceXID));
        RecordSet rs;
        rs.Open(sql, ODBC_Connection());
        if (rs.RecordCount() == 0) return 0;
        rs.MoveFirst();
        return nz(rs.Field("PW"), Variant(0)).ToInteger();
    });
}

void clsPackedBin::LoadPackedProduceCount() {
    Trapped(Source("LoadPackedProduceCount"), [&] {
        RecordSet rs;
        rs.Open(
            "SELECT SUM(tblSummary.Qty) AS ProduceCount, MIN(tblProduce.ProdWeight) AS ProduceWeight, "
            "tblProduce.PackWeightModeStr FROM ((tblSummProduce INNER JOIN tblProduce ON tblSummProduce.ProduceXID = "
            "tblProduce.ProduceXID) INNER JOIN tblSummItems ON tblSummProduce.SummaryXID = tblSummItems.SummaryXID) "
            "INNER JOIN tblSummary ON tblSummProduce.SummaryXID = tblSummary.SummaryXID WHERE tblSummItems.ItemXID = " +
                SqlID(BinID) + " GROUP BY tblProduce.PackWeightModeStr ORDER BY tblProduce.PackWeightModeStr",
            ODBC_Connection());
        if (rs.RecordCount() == 0) return;
        rs.MoveFirst();
        if (nz(rs.Field("PackWeightModeStr"), Variant("")).ToText() == "F")
            PackedPctFull = Variant(nz(rs.Field("ProduceCount"), Variant(0)).ToDouble() * 100).ToInteger();
        else
            PackedWeight = nz(rs.Field("ProduceWeight"), Variant(0)).ToInteger();
    });
}

bool clsPackedBin::FinaliseBin() {
    return Trapped(Source("FinaliseBin"), false, [&] {
        if (!SetProduceFinalised(BinID, true)) return false;
        IsFinalised = true;
        return true;
    });
}

bool clsPackedBin::UnfinaliseBin() {
    return Trapped(Source("UnfinaliseBin"), false, [&] {
        if (!SetProduceFinalised(BinID, false)) return false;
        IsFinalised = false;
        return true;
    });
}

int32_t clsPackedBin::GetLocationID() { return ItemLocationID(BinID); }

int32_t clsPackedBin::GetSiteID() { return ItemSiteID(BinID); }

}  // namespace ostrel
