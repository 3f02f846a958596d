/*
 * Turns each compared table into sorted text rows, so that databases filled by separate runs can
 * be compared with ==. TakeSnapshot reads the column catalogue, joins the ColumnText expressions
 * into one SELECT per table and runs them. DifferingTables names the tables that differ between
 * two such results, and ReservedCodes reads allocation rows that the snapshot skips.
 */
#include "tests/e2e/faults/database_snapshot.h"

#include <algorithm>

namespace ostrel::e2e {
namespace {

// Lower case, as PostgreSQL stores unquoted names; the lookup is exact.
const std::set<std::string> kBookkeeping = {
    "tbldbsessions",
    "tbldbtempobjects",
    "tblcodeerrorlog",
    "tblautoidmeta",
    "tblnumberstreams",
    "tblnumberstreamalloc",
    // A packing session's scratch rows, emptied by the session before each use: a failed
    // commit may leave them half filled, and the next use starts them afresh.
    "tbltempassign",
    "tbltempjazpack",
    "tbltempsaledetails",
    "tbltempsumm",
};

// A column as text, a clock time masked unless it is the far-future date that marks a
// committed code.
std::string ColumnText(const std::string& column, const std::string& type) {
    const std::string name = "\"" + column + "\"";
    // NULL stays apart from a masked time, so a time set in only one run still shows as a
    // difference.
    if (type.find("timestamp") != std::string::npos || type == "date" || type.find("time") == 0)
        return "CASE WHEN " + name + " IS NULL THEN '<null>' WHEN extract(year FROM " + name + ") = 9999 THEN " + name +
               "::text ELSE '<time>' END";
    // Without coalesce, one NULL would turn the whole concatenated row into NULL.
    return "coalesce(" + name + "::text, '<null>')";
}

}  // namespace

DatabaseSnapshot TakeSnapshot(const testsupport::PgConnection& db) {
    // The ostrel_fault tables are skipped because their rows depend on the fault chosen, not on
    // the scenario.
    const auto columns = db.Rows(
        "SELECT c.table_name, c.column_name, c.data_type FROM information_schema.columns c "
        "JOIN information_schema.tables t USING (table_schema, table_name) "
        "WHERE c.table_schema = 'public' AND t.table_type = 'BASE TABLE' AND c.table_name NOT LIKE 'ostrel_fault%' "
        "ORDER BY c.table_name, c.ordinal_position");
    std::map<std::string, std::string> selects;
    for (const testsupport::PgRow& row : columns) {
        const std::string table = row[0].value_or("");
        if (kBookkeeping.count(table) != 0) continue;
        std::string& select = selects[table];
        select += (select.empty() ? "" : " || '|' || ") + ColumnText(row[1].value_or(""), row[2].value_or(""));
    }
    DatabaseSnapshot snapshot;
    for (const auto& [table, select] : selects) {
        std::vector<std::string> rows = db.Column("SELECT " + select + " FROM \"" + table + "\"");
        // The SELECT has no ORDER BY, so row order may vary between runs; duplicates stay and
        // count.
        std::sort(rows.begin(), rows.end());
        snapshot[table] = std::move(rows);
    }
    return snapshot;
}

std::vector<std::string> DifferingTables(const DatabaseSnapshot& a, const DatabaseSnapshot& b) {
    std::vector<std::string> tables;
    for (const auto& [table, rows] : a) {
        const auto other = b.find(table);
        if (other == b.end() || other->second != rows) tables.push_back(table);
    }
    // Tables in both were compared above, so this adds only those missing from a.
    for (const auto& [table, rows] : b)
        if (a.count(table) == 0) tables.push_back(table);
    return tables;
}

std::set<std::string> ReservedCodes(const testsupport::PgConnection& db) {
    // A null time or the year 9999 means not reserved; stream 3 with code 0012 gives "3:0012".
    const std::vector<std::string> codes = db.Column(
        "SELECT NumberStreamID || ':' || AllocRef FROM tblNumberStreamAlloc "
        "WHERE AllocDateTime IS NOT NULL AND extract(year FROM AllocDateTime) <> 9999");
    return {codes.begin(), codes.end()};
}

}  // namespace ostrel::e2e
