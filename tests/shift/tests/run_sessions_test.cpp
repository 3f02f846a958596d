// A run's program renames its connection after its database session when it signs in, and
// names the connections it opens again so; the faults and checks of a shift must still find
// the run behind each of them.
#include <gtest/gtest.h>

#include "tests/shift/run_sessions.h"
#include "tests/support/pg_connection.h"
#include "tests/support/test_database.h"

namespace ostrel::shift {
namespace {

using testsupport::PgConnection;
using testsupport::TestDatabase;

TEST(RunSessions, ARunIsFoundUnderTheNameOfTheSessionItSignedInTo) {
    const TestDatabase db;
    testsupport::RunSuperuserSql(db.name(), RunSessionsSql());
    const PgConnection program(db.conninfo() + " application_name=shift-t007-r2");
    const std::string session = *program.Value("SELECT nextID FROM sp_lib_nextAutoID('Session')");
    program.Run("SET application_name = 'ostrel session " + session + "'");
    const std::string pid = *program.Value("SELECT pg_backend_pid()");
    // Its connection lost, the program connects again under the session's name.
    const PgConnection again(db.conninfo() + " application_name='ostrel session " + session + "'");
    const std::string againPid = *again.Value("SELECT pg_backend_pid()");
    // A program of no run is none of the shift's.
    const PgConnection other(db.conninfo() + " application_name=someone");
    other.Value("SELECT nextID FROM sp_lib_nextAutoID('Session')");

    const PgConnection watcher(db.conninfo());
    EXPECT_EQ(watcher.Column("SELECT pid || ' ' || run FROM shift_runs ORDER BY pid = " + pid + " DESC"),
              (std::vector<std::string>{pid + " shift-t007-r2", againPid + " shift-t007-r2"}));
}

}  // namespace
}  // namespace ostrel::shift
