#include "stations/packer/loaded_work_rows.h"

#include <string>

#include "foundation/db/gendb.h"
#include "foundation/db/sql_literal.h"
#include "foundation/values/error.h"
#include "foundation/values/process_values.h"

namespace ostrel::packer {

namespace {

struct LoadedRows {
    int32_t session = 0;
    int64_t rows = 0;
    bool letGo = false;  // found gone, and said so
};

LoadedRows& Loaded() {
    static LoadedRows loaded;
    return loaded;
}

// The session's rows counted under a lock that a sweep's deletion waits for.
std::string CountSql() {
    return "SELECT count(*) FROM (SELECT 1 FROM tblTempJAZPack WHERE SessionID=" + sql::Number(GetSessionXID()) +
           " FOR UPDATE) tW";
}

}  // namespace

void NoteLoadedWorkRows(int64_t rows) { Loaded() = {GetSessionXID(), rows, false}; }

void EnsureLoadedWorkRowsKept() {
    LoadedRows& loaded = Loaded();
    if (loaded.letGo && loaded.session == GetSessionXID())
        throw DbError(kErrInternal, "The loaded cartons were let go while the screen waited", "", "", true);
    const Variant count = ReturnRec(CountSql());
    if (count.IsEmpty()) throw DbError(kErrInternal, "The loaded cartons could not be checked", "", "", true);
    const int64_t expected = loaded.session == GetSessionXID() ? loaded.rows : 0;
    if (!count.IsNull() && count.ToLongLong() == expected) return;
    loaded.letGo = true;
    // The server is fine: the operator is told what happened and that the step was not done.
    throw OperatorError(kErrInternal, "The loaded cartons were let go while the screen waited",
                        {"Cartons let go", "while you waited.", "This step was not", "done: do it again."});
}

}  // namespace ostrel::packer
