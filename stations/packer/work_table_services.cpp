/*
 * Thin calls behind the packers' table work: one hands a batch number to clsBatch, one builds the
 * call of a per-session database procedure that numbers table rows, and one reads a system default
 * as a number.
 */
#include "domain/batch.h"
#include "foundation/db/gendb.h"
#include "foundation/db/sql_literal.h"
#include "foundation/session/owner_defaults.h"
#include "foundation/session/startup.h"
#include "foundation/values/helpers.h"
#include "foundation/values/process_values.h"
#include "foundation/values/report.h"
#include "stations/packer/packer_work.h"

namespace ostrel::packer {

bool CreateEmptyBatchCalcRec(const std::string& batchXID) {
    return Trapped("CreateEmptyBatchCalcRec", false, [&] {
        clsBatch batch;
        batch.BatchID = sql::Number(Variant(batchXID));
        return batch.CreateEmptyBatchCalcRec();
    });
}

bool EXEC_add_auto_id(const std::string& table, const std::string& column, const std::string& key,
                      const std::string& idTable, const std::string& idColumn, const std::string& where) {
    return Trapped("vba Odds and Ends:EXEC_add_auto_id", false, [&] {
        const std::string session = sql::Number(GetSessionXID());
        // A condition given replaces this default whole, session filter included, so it must name
        // the session itself; the default takes only this session's rows whose column is null or
        // 0.
        const std::string selected =
            where.empty() ? "WHERE coalesce(" + column + ",0)=0  AND SessionID=" + session : where;
        const auto t = sql::TypedText;
        // The procedure takes the condition before the ID table and column, unlike the parameters
        // above.
        return ODBC_RunSQL("SELECT " + SessionObjectName("sp_qor_AddAutoID_") + "(" + t(table) + "," + t(column) + "," +
                           t(key) + "," + t(selected) + "," + t(idTable) + "," + t(idColumn) + ")");
    });
}

// A null default reads as 0.
int32_t GetPackerRegEntityID() { return nz(QORSysDefault("PackerRegEntityID"), Variant(0)).ToLong(); }

}  // namespace ostrel::packer
