// The session's new cartons grouped into produce lines, each line with its new produce and
// summary IDs, and each new carton marked with its line's summary.

#include "foundation/db/gendb.h"
#include "foundation/db/sql_literal.h"
#include "foundation/session/owner_defaults.h"
#include "foundation/tables/db_tools.h"
#include "foundation/values/process_values.h"
#include "foundation/values/report.h"
#include "stations/packer/packer_generation.h"
#include "stations/packer/write_path.h"

namespace ostrel::packer {

namespace {

// Builds the INSERT that turns the session's rows of the grouped view into lines of
// tblTempSaleDetails. The list alternates column name and value: a name with a leading "+" is
// paired with SQL text, as AllocQty is filled from UnitCount, while one without it carries a plain
// value, as IsNew gets 1.
std::string GroupingInsert(const std::string& session, const ProduceLines& lines) {
    std::vector<Variant> pairs{Variant("IsOversold"),
                               Variant(1),
                               Variant("+SessionID"),
                               Variant(""),
                               Variant("IsNew"),
                               Variant(1),
                               Variant("+ProduceTypeID"),
                               Variant(""),
                               Variant("+VarietyID"),
                               Variant(""),
                               Variant("+BrandID"),
                               Variant(""),
                               Variant("+ClassID"),
                               Variant(""),
                               Variant("+GradeID"),
                               Variant(""),
                               Variant("+ItemTypeID"),
                               Variant(""),
                               Variant("+ColourID"),
                               Variant(""),
                               Variant("+BatchXID"),
                               Variant(""),
                               Variant("+BlockLocationID"),
                               Variant(""),
                               Variant("+BlockNum"),
                               Variant(""),
                               Variant("+BatchRef"),
                               Variant(""),
                               Variant("CurrentLocationID"),
                               Variant(lines.locationID),
                               Variant("+AllocQty"),
                               Variant("UnitCount"),
                               Variant("+MeasureID"),
                               Variant(""),
                               Variant("+ProductTypeStr"),
                               Variant("BatchTypeStr")};
    // The caller's own columns follow the fixed ones in the same name and value order, so an odd
    // number of entries would shift every pair after it.
    pairs.insert(pairs.end(), lines.columns.begin(), lines.columns.end());
    return SQLInsertFromSQL("tblTempSaleDetails", std::string(lines.groupedView) + "  WHERE SessionID=" + session,
                            false, pairs);
}

// A new carton keeps no earlier value in SummaryXID (the loader leaves its line's reference
// code there), so that one the marking misses is seen as unmarked.
bool MarkCartons(const std::string& session, const ProduceLines& lines) {
    // The clearing must succeed before the marking runs. The marking joins on eight columns by
    // plain equality, so a carton with NULL in one of them matches no line and stays NULL. Lines
    // that differ only in other columns are told apart by markConditions alone.
    return ODBC_RunSQL("UPDATE tblTempJAZPack SET SummaryXID=NULL  WHERE IsNew<>0  AND SessionID=" + session) &&
           ODBC_RunSQL(
               "UPDATE tblTempJAZPack  SET SummaryXID = tTSD.TempSummaryXID "
               " FROM tblTempSaleDetails tTSD, " +
               std::string(lines.fullView) +
               " vLCFD "
               " WHERE tblTempJAZPack.ItemXID=vLCFD.ItemXID  AND vLCFD.ProduceTypeID = tTSD.ProduceTypeID "
               " AND vLCFD.VarietyID = tTSD.VarietyID  AND vLCFD.BrandID = tTSD.BrandID "
               " AND vLCFD.ClassID = tTSD.ClassID  AND vLCFD.GradeID = tTSD.GradeID "
               " AND vLCFD.ItemTypeID = tTSD.ItemTypeID  AND vLCFD.ColourID = tTSD.ColourID "
               " AND vLCFD.BatchXID = tTSD.BatchXID " +
               lines.markConditions +
               " AND tblTempJAZPack.SessionID = tTSD.SessionID "
               " AND tblTempJAZPack.IsNew<>0  AND tTSD.SessionID=" +
               session);
}

// The line-label packers' lines: the floor location and the worker code of the labels.
ProduceLines LineLabelLines(const Variant& packDate) {
    // Only the location and the extra columns are set here; the views and the mark conditions keep
    // the defaults of ProduceLines.
    ProduceLines lines;
    lines.locationID = JAZFloorLocationID;
    // packDate is SQL text placed in the statement, either a cast literal or a column name. A
    // missing worker code is stored as empty text, not NULL.
    lines.columns = {Variant("+PickingRef"), Variant("isnull(WorkerCode,'')"), Variant("+BatchPackDate"), packDate};
    return lines;
}

}  // namespace

// Gives every line the same pack date, whatever date its cartons carry.
bool CreateTempProduceTableData(const DateValue& packDate) {
    Trace("CREATE tblTempSaleDetails");
    Trace("Pre Finalise SQL");
    Trace(ODBC_Date(Variant(packDate)));
    // a literal in the select list of INSERT ... SELECT DISTINCT is text until cast
    return CreateTempProduceTableData(LineLabelLines(Variant("CAST(" + sql::Date(packDate) + " AS timestamp)")));
}

// Takes the pack date from the LabelDate column of the grouped view, so lines of one session can
// have different dates.
bool CreateTempProduceTableDataByLabelDate() {
    Trace("CREATE tblTempSaleDetails");
    Trace("Pre Finalise SQL");
    Trace("LabelDate");
    return CreateTempProduceTableData(LineLabelLines(Variant("LabelDate")));
}

// Rebuilds the session's lines in a fixed order: clear, group, number, mark. A failed step does
// not stop the later ones; it only turns the result false, so a false return can leave the work
// tables partly filled.
bool CreateTempProduceTableData(const ProduceLines& lines) {
    return Trapped("CreateTempProduceTableData", false, [&] {
        const std::string session = sql::Number(GetSessionXID());
        // Without this, lines of an earlier run in the same session would stay beside the new ones
        // and the marking could match cartons to them.
        bool ok = ODBC_RunSQL("DELETE FROM tblTempSaleDetails WHERE SessionID=" + session);
        const std::string insert = GroupingInsert(session, lines);
        Trace(insert);
        // An empty statement counts as a failure and is not run. With ok last, the insert is still
        // tried after a failed delete.
        ok = !insert.empty() && ODBC_RunSQL(insert) && ok;
        Trace("AFTER tblTempSaleDetails");
        // Both numberings need the inserted lines, and the summary number must be in place before
        // MarkCartons copies it to the cartons.
        ok = EXEC_add_auto_id("tblTempSaleDetails", "ProduceXID", "BEUniqueID", "tblProduce", "ProduceXID", "") && ok;
        ok = EXEC_add_auto_id("tblTempSaleDetails", "TempSummaryXID", "BEUniqueID", "tblSummary", "SummaryXID", "") &&
             ok;
        return MarkCartons(session, lines) && ok;
    });
}

}  // namespace ostrel::packer
