// clList: writing single cells or whole columns back to a database table.

#include "foundation/db/gendb.h"
#include "foundation/db/sql_names.h"
#include "foundation/tables/cl_list.h"
#include "foundation/values/error.h"
#include "foundation/values/report.h"

namespace ostrel {

namespace {

// Call inside a catch block, since CaughtError reads the exception being handled. When
// CaughtFollowsFailure says yes, nothing is logged here.
void ReportWriteBackFailure() {
    if (CaughtFollowsFailure()) return;
    const CaughtErrorInfo e = CaughtError();
    LogErrorText(std::to_string(e.number) + ": " + e.description, 0, "");
}

}  // namespace

bool clList::updateCellValue(bool UseJet, const std::string& TableName, int16_t keyFieldNo, int16_t FieldNo,
                             int32_t IndexNo, const std::optional<Variant>& ValueToSet) {
    try {
        // The table is changed before anything is checked or sent and is not put back, so a false
        // result can still leave the new value in the cell.
        if (ValueToSet) SetVal(IndexNo, FieldNo, *ValueToSet);
        // Read back from the cell, so that a call with ValueToSet and one without send their value
        // the same way.
        const Variant value = ReadVal(IndexNo, FieldNo, false);
        const Variant key = ReadVal(IndexNo, keyFieldNo, false);
        // A cell outside the table has been reported by ReadVal; no statement is sent for it.
        if (!IsRecord(IndexNo) || !IsField(FieldNo) || !IsField(keyFieldNo)) return false;

        // Names stand in the statement as they are, not as literals, so table, field and key field
        // each pass RequirePlainSqlName first; a throw there ends in the catch below with false.
        const std::string& table = RequirePlainSqlName(TableName);
        const std::string field = RequirePlainSqlName(ReadFieldName(FieldNo).ToText());
        const std::string keyField = RequirePlainSqlName(ReadFieldName(keyFieldNo).ToText());
        const std::string valueLiteral = SqlFormat(value, true, -1, UseJet);
        const std::string keyLiteral = SqlFormat(key, true, -1, UseJet);
        // SqlFormat has reported a value it cannot write (an Empty cell); never send half a statement.
        if (valueLiteral.empty() || keyLiteral.empty()) return false;

        const std::string sql =
            "UPDATE " + table + " SET " + field + " = " + valueLiteral + " WHERE " + keyField + " = " + keyLiteral;
        ODBC_Connection();
        ODBC_RunSQL(sql);  // reports its own failure
        return true;
    } catch (...) {
        ReportWriteBackFailure();
        return false;
    }
}

bool clList::updateCellValueByFieldName(bool UseJet, const std::string& TableName, std::string_view keyFieldName,
                                        std::string_view FieldName, int32_t IndexNo,
                                        const std::optional<Variant>& ValueToSet) {
    // An unknown name arrives as field -1, which fails IsField in updateCellValue: no statement
    // goes out and the result is false.
    return updateCellValue(UseJet, TableName, FieldRefFromFieldName(keyFieldName), FieldRefFromFieldName(FieldName),
                           IndexNo, ValueToSet);
}

bool clList::updateColValue(bool UseJet, const std::string& TableName, int16_t keyFieldNo, int16_t FieldNo) {
    try {
        // Each record gets a statement of its own and its result is dropped, so one that cannot be
        // built does not stop the later ones.
        for (int32_t r = 0; r < rowCount_; ++r) updateCellValue(UseJet, TableName, keyFieldNo, FieldNo, r);
        return true;
    } catch (...) {
        ReportWriteBackFailure();
        return false;
    }
}

bool clList::updateColValueByFieldName(bool UseJet, const std::string& TableName, std::string_view keyFieldName,
                                       std::string_view FieldName) {
    try {
        // Both names are looked up again for each record; a table without records sends nothing
        // and still gives true.
        for (int32_t r = 0; r < rowCount_; ++r) {
            updateCellValueByFieldName(UseJet, TableName, keyFieldName, FieldName, r);
        }
        return true;
    } catch (...) {
        ReportWriteBackFailure();
        return false;
    }
}

}  // namespace ostrel
