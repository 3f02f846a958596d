#pragma once
// The runners and readers of the later generation: the foundation's (gendb.h), same
// statements, results and failure reports, except that a statement that succeeds is never
// written to the SQL log, whatever JAZ_LogAllSQL says, and that ODBC_RunSQL has no argument
// to keep a statement out of that log. Failures go to LogError, so a program of this
// generation installs its error logger (gen2::InstallErrorLogger) before it runs anything.
//
// The foundation's other database helpers (ReturnRecVal, DLookup, the builders, clList)
// serve this generation unchanged: their only SQL log is under JAZ_LogAllSQL, which this
// generation's LoadAppDefaults keeps off.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/db/gendb.h"

namespace ostrel::gen2 {

// Runs the statement; true when it ran. A failure is reported unless noReport.
bool ODBC_RunSQL(const std::string& sql, bool noReport = false, bool unused = false);

// First field of the first row; Null when no row; Empty on failure (reported unless noReport).
Variant ReturnRec(const std::string& sql, bool unused = false, bool noReport = false);

// Null when no row; otherwise Empty, and each target receives its field of the first row.
Variant ODBC_ReturnRecs(const std::string& sql, const std::vector<FieldTarget>& pairs);

// One field over all rows as delimited text (the first field when the name is empty).
std::string SQLRecsToDelimStr(const std::string& sql, const std::string& fieldName, const std::string& delimiter,
                              bool quote);

// Next identifier of a table; 0 on failure; -1 (reported) for a table not in the meta table.
int32_t GetNextAutoID(const std::string& tableName);
Variant GetNextFullAutoID(const std::string& tableName, const std::string& columnName);

}  // namespace ostrel::gen2
