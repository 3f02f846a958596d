#include <algorithm>
#include <ctime>
#include <set>

#include "domain/number_stream.h"
#include "foundation/db/failure_watch.h"
#include "foundation/db/gendb.h"
#include "foundation/db/record_set.h"
#include "foundation/db/sql_literal.h"
#include "foundation/db/transaction.h"
#include "foundation/session/error_box.h"
#include "foundation/session/lost_session_work.h"
#include "foundation/session/owner_defaults.h"
#include "foundation/session/refused_tone.h"
#include "foundation/session/startup.h"
#include "foundation/tables/db_tools.h"
#include "foundation/values/error.h"
#include "foundation/values/helpers.h"
#include "foundation/values/process_values.h"
#include "foundation/values/report.h"
#include "platform/rfterm/terminal.h"
#include "stations/packer/carton_serial.h"
#include "stations/packer/loaded_work_rows.h"
#include "stations/packer/packer_work.h"
#include "terminal/text/wait_for_any_key_press.h"

namespace ostrel::packer {

namespace {

constexpr std::ptrdiff_t kChunkRows = 50;

std::string Session() { return sql::Number(GetSessionXID()); }
std::string OfSession() { return " AND tblTempJAZPack.SessionID=" + Session(); }

// A serial goes into the work table as scanned, zeros in front kept; one that is no number
// stops the load.
std::string SerialValue(const Variant& serial) {
    const std::string text = serial.IsNull() ? std::string() : serial.ToText();
    if (!CartonSerialLiteral(text)) throw AppError(kErrTypeMismatch, "Carton serial is not a number: " + text);
    return q(Variant(text));
}

// The list's rows, but for a row whose serial names a carton of an earlier row: one carton
// is one work row however many zeros its labels printed in front, so that it never becomes
// two cartons.
std::vector<int32_t> OneRowPerCarton(const clList& cartons, const std::vector<std::string>& columns) {
    std::vector<int32_t> rows;
    const auto serial = std::find(columns.begin(), columns.end(), "CartonSerial");
    const auto column = static_cast<int16_t>(serial - columns.begin());
    std::set<int64_t> seen;
    for (int32_t row = 0; row < cartons.GetTotalCount(); ++row) {
        if (serial != columns.end()) {
            const Variant value = cartons.ReadVal(row, column);
            const auto number = CartonSerialNumber(value.IsNull() ? std::string() : value.ToText());
            if (number && !seen.insert(*number).second) continue;
        }
        rows.push_back(row);
    }
    return rows;
}

std::string ChunkInsert(const clList& cartons, const std::vector<std::string>& columns,
                        const std::vector<int32_t>& rows) {
    std::string sql = "INSERT INTO tblTempJAZPack  (SessionID";
    for (const std::string& column : columns) sql += ", " + column;
    sql += ") ";
    for (size_t i = 0; i < rows.size(); ++i) {
        const int32_t r = rows[i];
        if (i > 0) sql += " UNION ";
        sql += " SELECT " + Session();
        for (size_t c = 0; c < columns.size(); ++c) {
            const Variant value = cartons.ReadVal(r, static_cast<int16_t>(c));
            sql += "," + (columns[c] == "CartonSerial" ? SerialValue(value) : q(value));
        }
    }
    return sql;
}

void TraceList(const clList& cartons) {
    if (!JAZ_LogGeneral) return;
    LogString("Finalising : PackerShedRef, BlockCode, CartonSerial, WorkerCode");
    for (int32_t row = 0; row < cartons.GetTotalCount(); ++row)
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

// Each statement runs even after one failed, as the runner carries on; the result tells
// whether all of them ran.
bool LinkRows() {
    bool ok = ClaimWorkRowCartons();
    ok = LinkWorkRowsToLines("DefJAZProductRefCodeCatID") && ok;
    ok = ODBC_RunSQL(
             "UPDATE tblTempJAZPack  SET MiscXID = tblEntitiesRefCodes.RefCodeID  FROM tblEntitiesRefCodes "
             " WHERE tblTempJAZPack.BlockCode = tblEntitiesRefCodes.RefCode1 "
             " AND tblEntitiesRefCodes.RefCodeCatID = " +
             Category("DefJAZBlockRefCodeCatID") + OfSession()) &&
         ok;
    return ok;
}

// The box style's lines, or the printed style's from row 5 with the key wait under them.
void Refuse(RefusalStyle style, const std::vector<std::string>& boxLines, const std::vector<std::string>& printed) {
    if (style == RefusalStyle::Box) {
        std::vector<Variant> lines;
        for (const std::string& line : boxLines) lines.emplace_back(line);
        ShowErrorBox(5, lines);
        return;
    }
    rfterm::TerminalIO terminal;
    int row = 5;
    for (const std::string& line : printed) terminal.PrintAt(0, row++, line, 9);
    terminal.PrintAt(0, row, "<press a key>", 25);
    PlayRefusedTone();
    WaitForAnyKeyPress();
}

void RefuseUnlinked(RefusalStyle style) {
    Refuse(style, {"Scanned Line/Block ", "could not be linked", " to Line Code data !"},
           {"Scanned Line/Block", "could not be linked", " to Line Code data !"});
}

void RefuseNoBatch(RefusalStyle style) {
    Refuse(style, {"No Batch", "matches Farm Code !"}, {"No Batch", "matches Farm Code !"});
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
    const DbFailureWatch watch;
    const Variant location =
        nz(ReturnRecVal("SELECT LocationID  FROM tblLocations  WHERE LocationTypeID=103  AND EntityID=" +
                        sql::Number(nz(link.growerEntityID, Variant(0))) + " ORDER BY LocationID"),
           Variant(0));
    const Variant batchXID = GetNextFullAutoID("tblBatches", "BatchXID");
    // A billing place that could not be read would be written as none.
    if (batchRef.empty() || mt(batchXID) || watch.SawFailure()) return "";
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
    // The batch, its calculation row and its number are kept together: a batch without its
    // calculation row cannot be finalised. The stream object outlives the transaction, so that
    // a number not kept is settled once its outcome is known. A batch whose outcome is not
    // known is found by the farm link when the boxes are loaded again.
    const std::string id = sql::Number(batchXID);
    DbTransaction work;
    if (insert.empty() || !work.IsOpen() || !ODBC_RunSQL(insert) || !CreateEmptyBatchCalcRec(id) ||
        !work.NoneFailed() || !ns.commitNextStreamID())
        return "";
    if (work.Commit()) return id;
    if (work.Outcome() == WorkOutcome::NotKnown)
        throw AppError(kErrConnection, "Whether the batch of a line and block pair was kept is not known");
    return "";
}

enum class Linked { Yes, Refused, Failed };

struct PairBatch {
    std::string line, block, batch;
};

// Every pair's rows take their batch in one statement, matched by the block's reference code
// as linking left it. The codes and the batches are numbered apart and may coincide, so a
// pair updated on its own could take the rows of a pair that already holds its batch.
bool PutBatchesOnRows(const std::vector<PairBatch>& batches) {
    if (batches.empty()) return true;
    std::string values;
    for (const PairBatch& pair : batches)
        values += (values.empty() ? "(" : ", (") + pair.line + ", " + pair.block + ", " + pair.batch + ")";
    return ODBC_RunSQL("UPDATE tblTempJAZPack SET MiscXID=tPB.BatchXID  FROM (VALUES " + values +
                       ") tPB (LineCodeRefCodeID, BatchRefCodeID, BatchXID) "
                       " WHERE tblTempJAZPack.SummaryXID=tPB.LineCodeRefCodeID "
                       " AND tblTempJAZPack.MiscXID=tPB.BatchRefCodeID " +
                       OfSession());
}

// Points every pair's rows at its batch.
Linked GiveBatches(RefusalStyle style) {
    RecordSet pairs;
    pairs.Open(
        "SELECT DISTINCT SummaryXID as LineCodeRefCodeID, MiscXID as BatchRefCodeID  "
        " FROM tblTempJAZPack WHERE SessionID=" +
            Session() + " ORDER BY 1, 2",
        ODBC_Connection());
    std::vector<PairBatch> batches;
    for (auto& pair : pairs.TakeRows()) {
        const std::string line = sql::Number(pair[0]);
        const std::string block = sql::Number(pair[1]);
        const FarmLink link = ReadFarmLink(line, block);
        std::string batch = link.batchXID;
        // A pair that the farm link does not know has no grower to find or write a batch for;
        // its block's code must never be taken for a batch.
        if (!link.found || batch.empty()) {
            if (!link.found || TextEquals(nz(QORDefault("DefJAZNoBatchBehaviourStr"), Variant("")).ToText(), "N",
                                          TextCompare::IgnoreCase)) {
                RefuseNoBatch(style);
                return Linked::Refused;
            }
            batch = CreateBatch(link);
            if (batch.empty()) throw AppError(kErrInternal, "The batch of a line and block pair was not written");
        }
        batches.push_back({line, block, batch});
    }
    return PutBatchesOnRows(batches) ? Linked::Yes : Linked::Failed;
}

bool WriteCartonData() { return WriteWorkRowLabelData(Variant("MiscXID")); }

}  // namespace

bool ReplaceWorkRows(const clList& cartons, const std::vector<std::string>& columns) {
    bool ok = ODBC_RunSQL("DELETE FROM tblTempJAZPack WHERE SessionID=" + Session());
    const std::vector<int32_t> rows = OneRowPerCarton(cartons, columns);
    for (auto first = rows.begin(); first != rows.end();) {
        const auto last = first + std::min<std::ptrdiff_t>(kChunkRows, rows.end() - first);
        ok = ODBC_RunSQL(ChunkInsert(cartons, columns, {first, last})) && ok;
        first = last;
    }
    NoteLoadedWorkRows(static_cast<int64_t>(rows.size()));
    return ok;
}

bool LinkWorkRowsToCartons() {
    return ODBC_RunSQL(
        "UPDATE tblTempJAZPack  SET ItemXID = tIAD.ItemXID  FROM tblItemAddlPackData tIAD "
        " WHERE tblTempJAZPack.CartonSerial = tIAD.CartonRef " +
        OfSession());
}

bool MarkWorkRowsOnPallets() {
    return ODBC_RunSQL(
        "UPDATE tblTempJAZPack  SET IsNew=0, ParentItemXID=tI_Pallet.ItemXID, Ref1=tI_Pallet.OtherCode "
        " FROM tblItemsBase, tblItems tI_Pallet  WHERE tblTempJAZPack.ItemXID = tblItemsBase.ItemBaseXID "
        " AND tblItemsBase.ParentItemXID = tI_Pallet.ItemXID " +
        OfSession());
}

namespace {

// Stale label data only: never that of a carton on a pallet, nor that of a carton another
// session holds. What is left of the serial's label data is written again from the scan.
bool DropStaleLabelData() {
    return ODBC_RunSQL(
        "DELETE FROM tblItemAddlPackData  USING tblTempJAZPack "
        " WHERE tblTempJAZPack.CartonSerial = tblItemAddlPackData.CartonRef  AND IsNew<>0 "
        " AND NOT EXISTS (SELECT 1 FROM tblItems tI WHERE tI.ItemXID = tblItemAddlPackData.ItemXID "
        " AND tI.ParentItemXID IS NOT NULL) "
        " AND tblItemAddlPackData.ItemXID NOT IN (SELECT tH.ItemXID FROM v_HeldLabelData tH WHERE tH.SessionID<>" +
        Session() + ")" + OfSession());
}

}  // namespace

bool LeaveCartonsHeldElsewhere() {
    return ODBC_RunSQL(
        "UPDATE tblTempJAZPack  SET ItemXID = NULL "
        " WHERE IsNew<>0  AND ItemXID IN (SELECT tH.ItemXID FROM v_HeldLabelData tH WHERE tH.SessionID<>" +
        Session() + ")" + OfSession());
}

// Under the serials' locks, so that a commit writing one of them is waited for (the carton is
// then on its pallet) and two loaders of one serial take turns: the second sees the first's
// claim. Each step runs even after one failed; a failure takes the whole claim back.
bool ClaimWorkRowCartons() {
    // Cartons of a program that died are held until a sweep clears its rows.
    ClearLostSessionWorkNowAndThen();
    return RunInTransaction([] {
        if (!LockNewCartonSerials()) return false;
        bool ok = LinkWorkRowsToCartons();
        ok = MarkWorkRowsOnPallets() && ok;
        ok = LeaveCartonsHeldElsewhere() && ok;
        return DropStaleLabelData() && ok;
    });
}

bool LinkWorkRowsToLines(const char* categorySetting) {
    return ODBC_RunSQL(
        "UPDATE tblTempJAZPack  SET SummaryXID = tblEntitiesRefCodes.RefCodeID  FROM tblEntitiesRefCodes "
        " WHERE tblTempJAZPack.PackerShedRef = tblEntitiesRefCodes.RefCode1 "
        " AND tblEntitiesRefCodes.RefCodeCatID = " +
        Category(categorySetting) + OfSession());
}

bool WriteWorkRowLabelData(const Variant& batch) {
    if (!EXEC_add_auto_id("tblTempJAZPack", "ItemXID", "BEUniqueID", "tblItems", "ItemXID", "")) return false;
    const std::string insert = SQLInsertFromSQL(
        "tblItemAddlPackData",
        "tblTempJAZPack  WHERE ItemXID IS NOT NULL  AND NOT EXISTS (SELECT 1 FROM tblItemAddlPackData tD "
        " WHERE tD.ItemXID = tblTempJAZPack.ItemXID)  AND SessionID=" +
            Session(),
        false,
        {Variant("+ItemXID"), Variant(""), Variant("+PackerShedRef"), Variant(""), Variant("+CartonRef"),
         Variant("CAST(CartonSerial AS bigint)"), Variant("+BatchXID"), batch, Variant("BatchRevNum"), Variant(0),
         Variant("+GradingLineBinID"), Variant("SummaryXID"), Variant("EmployeeID"), Variant(1)});
    return !insert.empty() && ODBC_RunSQL(insert);
}

bool AddListToTempJAZTable(const clList& cartons, RefusalStyle style) {
    return Trapped("AddListToTempJAZTable", false, [&] {
        if (cartons.GetTotalCount() == 0) {
            Refuse(style, {"No boxes !"}, {"No boxes!"});
            return false;
        }
        bool ok = ReplaceWorkRows(cartons, {"PackerShedRef", "BlockCode", "CartonSerial", "WorkerCode"});
        TraceList(cartons);
        ok = LinkRows() && ok;
        const Variant unlinked = ReturnRec(
            "SELECT 1 FROM tblTempJAZPack  WHERE (isnull(SummaryXID,0)=0 OR isnull(MiscXID,0)=0)  AND SessionID=" +
            Session());
        if (unlinked.IsEmpty()) return false;  // the read failed (reported)
        if (!unlinked.IsNull()) {
            RefuseUnlinked(style);
            return false;
        }
        // A failed step (reported) may leave a carton on file unlinked from its work row:
        // writing label data now would give that carton a second item.
        if (!ok) return false;
        const Linked linked = GiveBatches(style);
        if (linked != Linked::Yes) return false;
        return WriteCartonData();
    });
}

}  // namespace ostrel::packer

namespace ostrel::packer {

bool LoadWithRefusalBoxes(const clList& cartons) { return AddListToTempJAZTable(cartons, RefusalStyle::Box); }

}  // namespace ostrel::packer
