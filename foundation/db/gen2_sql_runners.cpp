// The later generation's runners: the foundation's with the SQL log of successes off.

#include "foundation/db/gen2_sql_runners.h"

namespace ostrel::gen2 {

namespace {
// Goes in as the last argument, noLog, of each call below.
constexpr bool kNoSqlLog = true;
}  // namespace

bool ODBC_RunSQL(const std::string& sql, bool noReport, bool unused) {
    // The qualifier is needed: inside gen2 the plain name finds this function, which takes no
    // fourth argument.
    return ostrel::ODBC_RunSQL(sql, noReport, unused, kNoSqlLog);
}

Variant ReturnRec(const std::string& sql, bool unused, bool noReport) {
    // noReport is third here but second in ODBC_RunSQL; both are bool, so a swap compiles
    // unnoticed.
    return ostrel::ReturnRec(sql, unused, noReport, kNoSqlLog);
}

Variant ODBC_ReturnRecs(const std::string& sql, const std::vector<FieldTarget>& pairs) {
    return ostrel::ODBC_ReturnRecs(sql, pairs, kNoSqlLog);
}

std::string SQLRecsToDelimStr(const std::string& sql, const std::string& fieldName, const std::string& delimiter,
                              bool quote) {
    return ostrel::SQLRecsToDelimStr(sql, fieldName, delimiter, quote, kNoSqlLog);
}

int32_t GetNextAutoID(const std::string& tableName) { return ostrel::GetNextAutoID(tableName, kNoSqlLog); }

Variant GetNextFullAutoID(const std::string& tableName, const std::string& columnName) {
    // A failure comes back as Empty here, not as the 0 of GetNextAutoID.
    return ostrel::GetNextFullAutoID(tableName, columnName, kNoSqlLog);
}

}  // namespace ostrel::gen2
