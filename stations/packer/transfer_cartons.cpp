#include "foundation/db/gendb.h"
#include "foundation/db/sql_literal.h"
#include "foundation/db/transaction.h"
#include "foundation/session/refused_tone.h"
#include "foundation/session/startup.h"
#include "foundation/values/error.h"
#include "foundation/values/helpers.h"
#include "foundation/values/process_values.h"
#include "foundation/values/report.h"
#include "platform/rfterm/terminal.h"
#include "stations/packer/loaded_work_rows.h"
#include "stations/packer/packer_work.h"

namespace ostrel::packer {

namespace {

std::string Session() { return sql::Number(GetSessionXID()); }

void ShowProblem() {
    rfterm::TerminalIO terminal;
    terminal.PrintAt(0, 7, "! Problem detected", 1);
    terminal.PrintAt(0, 8, "! Rescan Pallet !", 1);
    terminal.PrintAt(0, 9, "<Press a Key>", 17);
    PlayRefusedTone();
    terminal.PromptInput("", 1, 15, 9, "", 0, 17);
}

// A look-up that failed (reported) is no answer: the move stops, and the transaction open
// around it is taken back.
bool Exists(const std::string& sql) {
    const Variant found = ReturnRec(sql);
    if (found.IsEmpty()) throw DbError(kErrInternal, "A look-up of the move failed", "", sql, true);
    return !found.IsNull();
}

// Everything of the source onto the destination, in one transaction. Both pallets are
// locked first, so that two moves of one pallet run one after the other.
bool MoveWholePallet(const std::string& d, const std::string& s) {
    if (d == s || !Exists("SELECT ItemXID FROM tblItems WHERE ItemXID=" + d) ||
        !Exists("SELECT ItemXID FROM tblItems WHERE ItemXID=" + s)) {
        ShowProblem();
        return false;
    }
    DbTransaction work;
    if (!work.IsOpen()) return false;
    return ODBC_RunSQL("SELECT ItemXID FROM tblItems WHERE ItemXID IN (" + d + "," + s +
                       ") ORDER BY ItemXID FOR UPDATE") &&
           ODBC_RunSQL("UPDATE tblSummItems SET ItemXID=" + d + " WHERE ItemXID=" + s) &&
           ODBC_RunSQL("UPDATE tblItemsBase SET ParentItemXID=" + d + " WHERE ParentItemXID=" + s) && work.Commit();
}

// A carton that is on no pallet, not on file, or on a pallet other than the source.
bool ListIsMovable(const std::string& s) {
    if (!CheckCartonsUnique(s, false)) return false;
    return !Exists("SELECT ItemXID  FROM tblTempJAZPack  WHERE IsNew<>0  AND tblTempJAZPack.SessionID=" + Session());
}

// The session's work rows that one move takes, as a condition on tblTempJAZPack: all of
// them (a box move, whose checks found every one on the source), or those that `only`
// selects (" AND ...").
struct MovedRows {
    std::string session;
    std::string only;
    std::string Where() const { return " tblTempJAZPack.SessionID=" + session + only; }
};

// The moved cartons are locked, then checked again: another terminal may have moved them
// since the work rows were linked. Each must still lie where `loadedOn` (an expression over
// its work row) says.
bool StillWhereLoaded(const MovedRows& rows, const std::string& loadedOn) {
    if (!ODBC_RunSQL("SELECT tblItems.ItemXID FROM tblItems, tblTempJAZPack "
                     " WHERE tblItems.ItemXID = tblTempJAZPack.ItemXID AND " +
                     rows.Where() + " ORDER BY tblItems.ItemXID FOR UPDATE OF tblItems"))
        return false;
    return !Exists(
        "SELECT 1 FROM tblTempJAZPack LEFT JOIN tblItems ON tblItems.ItemXID = tblTempJAZPack.ItemXID "
        " WHERE " +
        rows.Where() + " AND tblItems.ParentItemXID IS DISTINCT FROM " + loadedOn);
}

// A work row whose carton has no link to a summary of its own.
constexpr const char* kUnlinked =
    " AND NOT EXISTS (SELECT 1 FROM tblSummItemsBase tSIB WHERE tSIB.ItemBaseXID = tblTempJAZPack.ItemXID) ";

// Each moved carton's work row gets the summary it counts in: its linked summary, or for a
// carton without a link a summary of its pallet that holds its produce, the cartons without
// links counted out over those summaries together, each up to its quantity; none when its
// produce has no quantity left for it (the row's line reference code would otherwise stand
// for a summary, and split whichever has that ID).
bool LinkRowsToSummaries(const MovedRows& rows) {
    return ODBC_RunSQL(
               "UPDATE tblTempJAZPack SET SummaryXID=tblSummItemsBase.SummaryXID  FROM tblSummItemsBase "
               " WHERE tblSummItemsBase.ItemBaseXID=tblTempJAZPack.ItemXID  AND " +
               rows.Where()) &&
           ODBC_RunSQL("UPDATE tblTempJAZPack  SET SummaryXID=tMCS.SummaryXID  FROM MovedCartonSummaries(" +
                       rows.session + ") tMCS  WHERE tMCS.CartonXID = tblTempJAZPack.ItemXID  AND " + rows.Where() +
                       kUnlinked);
}

bool MoveStatements(const std::string& d, const MovedRows& rows) {
    const std::string& session = rows.session;
    return ODBC_RunSQL("UPDATE tblItemsBase SET ParentItemXID=" + d +
                       " FROM tblTempJAZPack  WHERE tblItemsBase.ItemBaseXID=tblTempJAZPack.ItemXID  AND " +
                       rows.Where()) &&
           ODBC_RunSQL("INSERT INTO tblTempAssign (SessionID, TempGrpID, ProcessA_XID, AssignQty)  SELECT DISTINCT " +
                       session + ", SummaryXID, " + d + ", count(ItemXID)  FROM tblTempJAZPack  WHERE " + rows.Where() +
                       " AND tblTempJAZPack.SummaryXID IS NOT NULL GROUP BY SummaryXID") &&
           ODBC_RunSQL("INSERT INTO tblTempSumm (SessionID, TempGrpID, SummaryXID, QtyCheck)  SELECT DISTINCT " +
                       session +
                       ", tblSummary.SummaryXID, tblSummary.SummaryXID, Qty  FROM tblTempJAZPack, tblSummary "
                       " WHERE tblTempJAZPack.SummaryXID = tblSummary.SummaryXID  AND " +
                       rows.Where()) &&
           EXEC_sp_add_summary_recs(session, "tblTempAssign", "BEUniqueID", "AssignQty", "tblTempSumm", "", "", "",
                                    "WHERE coalesce(AssignQty,0)>0  AND SessionID=" + session, "", true, "SPL", "DEL",
                                    "TempGrpID", "", "",
                                    "UPDATE tblSummItemsBase SET SummaryXID=%%NewSummaryXID%%  WHERE "
                                    "SummaryXID=%%OldSummaryXID%%  AND ItemBaseXID NOT IN (  SELECT "
                                    "tblTempJAZPack.ItemXID  FROM tblTempJAZPack  WHERE" +
                                        rows.Where() + " )") &&
           ODBC_RunSQL(
               "UPDATE tblSummItems  SET ItemXID=tblItemsBase.ParentItemXID "
               " FROM tblItemsBase, tblSummItemsBase, tblTempJAZPack "
               " WHERE tblSummItemsBase.ItemBaseXID=tblTempJAZPack.ItemXID "
               " AND tblItemsBase.ItemBaseXID = tblSummItemsBase.ItemBaseXID "
               " AND tblSummItems.SummaryXID = tblSummItemsBase.SummaryXID  AND " +
               rows.Where()) &&
           // The summaries that cartons without links counted in, split down to the moving
           // quantity, follow them from the pallet they lay on.
           ODBC_RunSQL("UPDATE tblSummItems  SET ItemXID=" + d +
                       " FROM tblTempJAZPack  WHERE tblSummItems.SummaryXID = tblTempJAZPack.SummaryXID "
                       " AND tblSummItems.ItemXID = tblTempJAZPack.ParentItemXID  AND " +
                       rows.Where() + kUnlinked) &&
           ODBC_RunSQL("UPDATE tblTempJAZPack SET ParentItemXID=" + d + " WHERE " + rows.Where());
}

enum class Moved { Kept, Refused, Failed };

// Moves the cartons of the selected work rows onto pallet d, each from the pallet `loadedOn`
// says, with their quantities: in one transaction, all of it or nothing. A split summary
// leaves its produce row named on both pallets: the pallets get a row each before the move
// is kept.
Moved MoveRows(const std::string& d, const MovedRows& rows, const std::string& loadedOn) {
    ODBC_RunSQL("DELETE FROM tblTempAssign WHERE SessionID=" + rows.session);
    ODBC_RunSQL("DELETE FROM tblTempSumm WHERE SessionID=" + rows.session);
    DbTransaction work;
    if (!work.IsOpen()) return Moved::Failed;
    EnsureLoadedWorkRowsKept();
    if (!StillWhereLoaded(rows, loadedOn)) return Moved::Refused;
    return LinkRowsToSummaries(rows) && MoveStatements(d, rows) && SplitProduceSharedWith(d) && work.Commit()
               ? Moved::Kept
               : Moved::Failed;
}

bool MoveListed(const clList& cartons, const std::string& d, const std::string& s,
                bool (*loadList)(const clList& cartons)) {
    // A list that was not loaded whole (a refusal, or a statement that failed) is no list to
    // move: the loader has said why, and nothing moves.
    const bool loaded = loadList ? loadList(cartons) : AddListToTempJAZTable(cartons);
    if (!loaded || !ListIsMovable(s)) {
        ShowProblem();
        return false;
    }
    const Moved moved = MoveRows(d, MovedRows{Session(), ""}, s);
    if (moved == Moved::Refused) ShowProblem();
    return moved == Moved::Kept;
}

}  // namespace

bool TransferCartons(const clList& cartons, const std::string& destinationXID, const std::string& sourceXID,
                     bool wholePallet, bool (*loadList)(const clList& cartons), bool repairSplitProduce) {
    // The transaction's guard ends it on every way out, an error included.
    return Trapped("TransferCartons", false, [&] {
        const std::string d = sql::Number(Variant(destinationXID));
        const std::string s = sql::Number(Variant(sourceXID));
        if (wholePallet) return MoveWholePallet(d, s);
        const bool moved = MoveListed(cartons, d, s, loadList);
        if (repairSplitProduce) ResolveSplitProduceXID();
        return moved;
    });
}

bool MoveWorkRowsOntoPallet(const std::string& destinationXID, const std::string& exceptPalletXID) {
    const std::string d = sql::Number(Variant(destinationXID));
    std::string only = " AND tblTempJAZPack.ParentItemXID IS NOT NULL  AND tblTempJAZPack.ParentItemXID <> " + d;
    if (!exceptPalletXID.empty())
        only += " AND tblTempJAZPack.ParentItemXID <> " + sql::Number(Variant(exceptPalletXID));
    return MoveRows(d, MovedRows{Session(), only}, "tblTempJAZPack.ParentItemXID") == Moved::Kept;
}

bool EXEC_sp_add_summary_recs(const std::string& session, const std::string& assignTable, const std::string& keyColumn,
                              const std::string& qtyColumn, const std::string& summTable, const std::string& value7,
                              const std::string& value8, const std::string& value9, const std::string& where,
                              const std::string& value11, bool flag, const std::string& splitCode,
                              const std::string& deleteCode, const std::string& groupColumn, const std::string& value12,
                              const std::string& value13, const std::string& templateSql) {
    return Trapped("vba Odds and Ends:EXEC_sp_add_summary_recs", false, [&] {
        const std::string s = sql::Number(Variant(session));
        const std::string selected = where.empty() ? "WHERE SessionID=" + s : where;
        const auto t = sql::TypedText;
        return ODBC_RunSQL("SELECT " + SessionObjectName("sp_qor_AddSummaryRecs_") + "(" + sql::Typed(s, "bigint") +
                           "," + t(assignTable) + "," + t(keyColumn) + "," + t(groupColumn) + "," + t(qtyColumn) + "," +
                           t(summTable) + "," + t(value7) + "," + t(value8) + "," + t(value9) + "," + t(selected) +
                           "," + t(value11) + "," + t(value12) + "," + t(value13) + "," +
                           sql::Typed(flag ? "1" : "0", "integer") + "," + t(splitCode) + "," + t(deleteCode) + "," +
                           t(templateSql) + ")");
    });
}

}  // namespace ostrel::packer
