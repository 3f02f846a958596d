#include "foundation/session/lost_session_work.h"

#include <chrono>
#include <cstdint>
#include <string>

#include "foundation/db/gendb.h"
#include "foundation/db/sql_literal.h"
#include "foundation/values/process_values.h"

namespace ostrel {

namespace {

// Often enough that a dead program's cartons go soon after the grace period; seldom enough
// that sixty terminals' loaders do not sweep at every pallet.
constexpr std::chrono::seconds kSweepInterval{5};

struct LastSweep {
    int32_t session = 0;  // a new session (a test's) sweeps at once
    std::chrono::steady_clock::time_point at;
};

LastSweep& Last() {
    static LastSweep last;
    return last;
}

}  // namespace

bool ClearLostSessionWork() {
    return ODBC_RunSQL("SELECT public.sp_lib_ClearLostSessionWork(" +
                       sql::Typed(sql::Number(GetSessionXID()), "bigint") + ")");
}

void ClearLostSessionWorkNowAndThen() {
    const DbConnection* connection = ODBC_Connection();
    if (!connection || connection->InTransaction()) return;
    const LastSweep& last = Last();
    const auto now = std::chrono::steady_clock::now();
    if (last.session == GetSessionXID() && now - last.at < kSweepInterval) return;
    Last() = {GetSessionXID(), now};
    ClearLostSessionWork();
}

}  // namespace ostrel
