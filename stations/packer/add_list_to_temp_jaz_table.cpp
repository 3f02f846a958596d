#include <ctime>

#include "domain/number_stream.h"
#include "foundation/db/gendb.h"
#include "foundation/db/record_set.h"
#include "foundation/db/sql_literal.h"
#include "foundation/session/error_box.h"
#include "foundation/session/owner_defaults.h"
#include "foundation/session/startup.h"
#include "foundation/tables/db_tools.h"
#include "foundation/values/error.h"
#include "foundation/values/helpers.h"
#include "foundation/values/process_values.h"
#include "foundation/values/report.h"
#include "stations/packer/carton_serial.h"
#include "stations/packer/packer_work.h"

namespace ostrel::packer {

namespace {

constexpr int kChunkRows = 50;

std::string Session() { return sql::Number(GetSessionXID()); }
std::string OfSession() { return " AND tblTempJAZPack.SessionID=" + Session(); }

// A serial goes into the work table as a number; one that is none stops the load.
std::string SerialValue(const Variant& serial) {
    const auto literal = CartonSerialLiteral(serial.IsNull() ? std::string() : serial.ToText());
    if (!literal) throw AppError(kErrTypeMismatch, "Carton serial is not a number: " + serial.ToText());
    return *literal;
}

std::string ChunkInsert(const clList& cartons, int first, int last) {
    std::string sql = "INSERT INTO tblTempJAZPack  (SessionID, PackerShedRef, BlockCode, CartonSerial, WorkerCode) ";
    for (int row = first; row <= last; ++row) {
        const auto r = static_cast<int16_t>(row);
        if (row > first) sql += " UNION ";
        sql += " SELECT " + Session() + "," + q(cartons.ReadVal(r, 0)) + "," + q(cartons.ReadVal(r, 1)) + "," +
               SerialValue(cartons.ReadVal(r, 2)) + "," + q(cartons.ReadVal(r, 3));
    }
    return sql;
}

void InsertInChunks(const clList& cartons) {
    const int n = cartons.GetTotalCount();
    for (int first = 0; first < n; first += kChunkRows) {
        const int last = std::min(first + kChunkRows, n) - 1;
        ODBC_RunSQL(ChunkInsert(cartons, first, last));
    }
}

void TraceList(const clList& cartons) {
    if (!JAZ_LogGeneral) return;
    LogString("Finalising : PackerShedRef, BlockCode, CartonSerial, WorkerCode");
    for (int16_t row = 0; row < cartons.GetTotalCount(); ++row)
        LogString(cartons.ReadVal(row, 0).ToText() + ", " + cartons.ReadVal(row, 1).ToText() + ", " +
                  cartons.ReadVal(row, 2).ToText() + ", " + cartons.ReadVal(row, 3).ToText());
}

// A category setting as a number; a missing one leaves the statement invalid, which the
// runner reports, and the rows it should have linked then refuse the load.
std::string Category(const char* setting) {
    const Variant value = QORDefault(setting);
    try {
        return sql::Number(value);
    } catch (const AppError&) {
        return "";
    }
}

void LinkRows() {
    ODBC_RunSQL(
        "UPDATE tblTempJAZPack  SET ItemXID = tIAD.ItemXID  FROM tblItemAddlPackData tIAD "
        " WHERE tblTempJAZPack.CartonSerial = tIAD.CartonRef " +
        OfSession());
    ODBC_RunSQL(
        "UPDATE tblTempJAZPack  SET IsNew=0, ParentItemXID=tI_Pallet.ItemXID, Ref1=tI_Pallet.OtherCode "
        " FROM tblItemsBase, tblItems tI_Pallet  WHERE tblTempJAZPack.ItemXID = tblItemsBase.ItemBaseXID "
        " AND tblItemsBase.ParentItemXID = tI_Pallet.ItemXID " +
        OfSession());
    ODBC_RunSQL(
        "DELETE FROM tblItemAddlPackData  USING tblTempJAZPack "
        " WHERE tblTempJAZPack.CartonSerial = tblItemAddlPackData.CartonRef  AND IsNew<>0 " +
        OfSession());
    ODBC_RunSQL(
        "UPDATE tblTempJAZPack  SET SummaryXID = tblEntitiesRefCodes.RefCodeID  FROM tblEntitiesRefCodes "
        " WHERE tblTempJAZPack.PackerShedRef = tblEntitiesRefCodes.RefCode1 "
        " AND tblEntitiesRefCodes.RefCodeCatID = " +
        Category("DefJAZProductRefCodeCatID") + OfSession());
    ODBC_RunSQL(
        "UPDATE tblTempJAZPack  SET MiscXID = tblEntitiesRefCodes.RefCodeID  FROM tblEntitiesRefCodes "
        " WHERE tblTempJAZPack.BlockCode = tblEntitiesRefCodes.RefCode1 "
        " AND tblEntitiesRefCodes.RefCodeCatID = " +
        Category("DefJAZBlockRefCodeCatID") + OfSession());
}

void RefuseUnlinked() {
    ShowErrorBox(5, {Variant("Scanned Line/Block "), Variant("could not be linked"), Variant(" to Line Code data !")});
}

struct FarmLink {
    bool found = false;
    std::string batchXID;
    Variant growerEntityID, growerBlockRef, produceTypeID, varietyID;
};

FarmLink ReadFarmLink(const std::string& line, const std::string& block) {
    RecordSet rs;
    rs.Open(
        "SELECT BatchXID, GrowerEntityID, GrowerBlockRef, ProduceTypeID,  VarietyID  FROM v_JAZExternal_LinkFarm "
        " WHERE LineCodeRefCodeID=" +
            line + " AND BatchRefCodeID=" + block + " AND SessionID=" + Session() +
            " ORDER BY BatchXID DESC NULLS LAST",
        ODBC_Connection());
    FarmLink link;
    if (rs.RecordCount() == 0) return link;
    rs.MoveFirst();
    link.found = true;
    link.batchXID = nz(rs.Field("BatchXID"), Variant("")).ToText();
    link.growerEntityID = rs.Field("GrowerEntityID");
    link.growerBlockRef = rs.Field("GrowerBlockRef");
    link.produceTypeID = rs.Field("ProduceTypeID");
    link.varietyID = rs.Field("VarietyID");
    return link;
}

Variant Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return Variant(DateValue::FromParts(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, 0, 0, 0));
}

// A new batch for the pair's grower, block and produce; empty when it could not be written.
std::string CreateBatch(const FarmLink& link) {
    const Variant streamSetting = QORSysDefault("DefProcLotNS");
    const int32_t stream = mt(streamSetting) ? 10 : streamSetting.ToLong();
    clNextStreamID ns;
    ns.SetInitialVals(stream, Variant(""));
    const std::string batchRef = ns.UpdateRefAuto(stream);
    const Variant location =
        nz(ReturnRecVal("SELECT LocationID  FROM tblLocations  WHERE LocationTypeID=103  AND EntityID=" +
                        sql::Number(nz(link.growerEntityID, Variant(0))) + " ORDER BY LocationID"),
           Variant(0));
    const Variant batchXID = GetNextFullAutoID("tblBatches", "BatchXID");
    if (batchRef.empty() || mt(batchXID)) return "";
    const bool startsToday =
        TextEquals(nz(QORDefault("DefPackDateModeStr"), Variant("")).ToText(), "B", TextCompare::IgnoreCase);
    const std::string insert = MakeUpdateOrInsertFromVals("tblBatches", true, "",
                                                          {Variant("OwnerEntityID"),
                                                           Variant(GetOwnerEntityID()),
                                                           Variant("BatchXID"),
                                                           batchXID,
                                                           Variant("BatchPackStatusStr"),
                                                           Variant("P"),
                                                           Variant("BatchTypeStr"),
                                                           Variant("BAT"),
                                                           Variant("BatchRef"),
                                                           Variant(batchRef),
                                                           Variant("BatchRefStreamID"),
                                                           Variant(stream),
                                                           Variant("BatchPackStartDate"),
                                                           startsToday ? Today() : Variant::Null(),
                                                           Variant("RawBatchWeight"),
                                                           Variant::Null(),
                                                           Variant("PackerEntityID"),
                                                           Variant(GetPackerRegEntityID()),
                                                           Variant("PackerLocationID"),
                                                           Variant(1),
                                                           Variant("ProduceTypeID"),
                                                           link.produceTypeID,
                                                           Variant("VarietyID"),
                                                           link.varietyID,
                                                           Variant("BlockLocationID"),
                                                           Variant(1),
                                                           Variant("BlockNum"),
                                                           link.growerBlockRef,
                                                           Variant("GrowerEntityID"),
                                                           link.growerEntityID,
                                                           Variant("GrowerBillingLocationID"),
                                                           location,
                                                           Variant("EnterInputItemTypeID"),
                                                           Variant(10),
                                                           Variant("EnterRejectItemTypeID"),
                                                           Variant(10),
                                                           Variant("CommonMeasureID"),
                                                           Variant(100),
                                                           Variant("_BatchDocketList"),
                                                           Variant(""),
                                                           Variant("GradingLineProgramID"),
                                                           Variant(1)});
    if (insert.empty() || !ODBC_RunSQL(insert)) return "";
    if (!ns.commitNextStreamID()) return "";
    const std::string id = sql::Number(batchXID);
    CreateEmptyBatchCalcRec(id);
    return id;
}

// Points every pair's rows at its batch; false after a refusal (shown).
bool GiveBatches() {
    RecordSet pairs;
    pairs.Open(
        "SELECT DISTINCT SummaryXID as LineCodeRefCodeID, MiscXID as BatchRefCodeID  "
        " FROM tblTempJAZPack WHERE SessionID=" +
            Session() + " ORDER BY 1, 2",
        ODBC_Connection());
    for (auto& pair : pairs.TakeRows()) {
        const std::string line = sql::Number(pair[0]);
        const std::string block = sql::Number(pair[1]);
        const FarmLink link = ReadFarmLink(line, block);
        // A pair that the farm link does not know has no grower to write a batch for.
        if (!link.found) {
            RefuseUnlinked();
            return false;
        }
        std::string batch = link.batchXID;
        if (batch.empty()) {
            if (TextEquals(nz(QORDefault("DefJAZNoBatchBehaviourStr"), Variant("")).ToText(), "N",
                           TextCompare::IgnoreCase)) {
                ShowErrorBox(5, {Variant("No Batch"), Variant("matches Farm Code !")});
                return false;
            }
            batch = CreateBatch(link);
            if (batch.empty()) throw AppError(kErrInternal, "The batch of a line and block pair was not written");
        }
        // The pair's own rows only: another line may carry the same block code.
        ODBC_RunSQL("UPDATE tblTempJAZPack SET MiscXID=" + batch + " WHERE MiscXID=" + block +
                    " AND SummaryXID=" + line + " AND SessionID=" + Session());
    }
    return true;
}

void WriteCartonData() {
    EXEC_add_auto_id("tblTempJAZPack", "ItemXID", "BEUniqueID", "tblItems", "ItemXID", "");
    const std::string insert = SQLInsertFromSQL(
        "tblItemAddlPackData",
        "tblTempJAZPack  WHERE ItemXID NOT IN (SELECT ItemXID FROM tblItemAddlPackData)  AND SessionID=" + Session(),
        false,
        {Variant("+ItemXID"), Variant(""), Variant("+PackerShedRef"), Variant(""), Variant("+CartonRef"),
         Variant("CartonSerial"), Variant("+BatchXID"), Variant("MiscXID"), Variant("BatchRevNum"), Variant(0),
         Variant("+GradingLineBinID"), Variant("SummaryXID"), Variant("EmployeeID"), Variant(1)});
    if (!insert.empty()) ODBC_RunSQL(insert);
}

}  // namespace

bool AddListToTempJAZTable(const clList& cartons) {
    return Trapped("AddListToTempJAZTable", false, [&] {
        if (cartons.GetTotalCount() == 0) {
            ShowErrorBox(5, {Variant("No boxes !")});
            return false;
        }
        ODBC_RunSQL("DELETE FROM tblTempJAZPack WHERE SessionID=" + Session());
        InsertInChunks(cartons);
        TraceList(cartons);
        LinkRows();
        if (!ReturnRec("SELECT 1 FROM tblTempJAZPack  WHERE (isnull(SummaryXID,0)=0 OR isnull(MiscXID,0)=0)  AND "
                       "SessionID=" +
                       Session())
                 .IsNull()) {
            RefuseUnlinked();
            return false;
        }
        if (!GiveBatches()) return false;
        WriteCartonData();
        return true;
    });
}

}  // namespace ostrel::packer
