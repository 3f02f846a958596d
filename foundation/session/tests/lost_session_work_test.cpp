// A session's liveness: the claim that a program's connection holds, the sweep that clears the
// work rows of sessions whose programs have gone, and the grace period that keeps the rows of
// a program whose connection only blinked.

#include "foundation/session/lost_session_work.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "foundation/db/gendb.h"
#include "foundation/session/startup.h"
#include "tests/support/pg_connection.h"
#include "tests/support/station_fixture.h"

namespace ostrel {
namespace {

using Texts = std::vector<std::string>;
using testsupport::PgConnection;

class LostSessionWork : public testing::StationTest {
protected:
    void SetUp() override {
        testing::StationTest::SetUp();
        ASSERT_TRUE(CreateSession(kSessionName));
    }
    std::string Sid() const { return std::to_string(GetSessionXID()); }

    // Session `session` on file, found lost `lostFor` ago (never found lost when none).
    void SessionRow(int session, const std::optional<std::string>& lostFor) const {
        Exec("INSERT INTO tblDBSessions (SessionXID, LocalHumanIDCode, Terminated, LostSince) VALUES (" +
             std::to_string(session) + ", 'other', 0, " +
             (lostFor ? "localtimestamp - interval '" + *lostFor + "'" : "NULL") + ")");
    }
    // Session `session` on file with work rows in every work table, found lost `lostFor` ago.
    void OtherSession(int session, std::optional<std::string> lostFor) const {
        const std::string s = std::to_string(session);
        SessionRow(session, lostFor);
        Exec("INSERT INTO tblTempJAZPack (SessionID, CartonSerial, IsNew) VALUES (" + s + ", 1, 1), (" + s +
             ", 2, 1);INSERT INTO tblTempAssign (SessionID) VALUES (" + s +
             ");INSERT INTO tblTempSumm (SessionID) VALUES (" + s + ")");
    }
    // A routine of session `session` in the sessions' schema, made by the terminals' role and
    // recorded as a session script records it.
    void SessionObject(int session) const {
        const std::string s = std::to_string(session);
        Exec("SET ROLE ostrel_terminal;CREATE FUNCTION session_objects.f_probe_" + s +
             "() RETURNS integer LANGUAGE sql AS 'SELECT 1';RESET ROLE;"
             "INSERT INTO tblDBTempObjects (ObjectName, ObjectType, SessionXID) VALUES ('session_objects.f_probe_" +
             s + "', 'FUNCTION', " + s + ")");
    }
    // "routines|records": the routines in the sessions' schema under the session's number, and
    // its records of tblDBTempObjects.
    std::string Objects(int64_t session) const {
        const std::string s = std::to_string(session);
        return Column(
            "SELECT (SELECT count(*) FROM pg_proc WHERE pronamespace = 'session_objects'::regnamespace "
            "AND proname LIKE '%\\_" +
            s + "') || '|' || (SELECT count(*) FROM tblDBTempObjects WHERE SessionXID = " + s + ")")[0];
    }
    // "rows|mark" of the session: its work rows over the three tables, and whether it is marked.
    std::string State(int session) const {
        const std::string s = std::to_string(session);
        return Column("SELECT ((SELECT count(*) FROM tblTempJAZPack WHERE SessionID = " + s +
                      ") + (SELECT count(*) FROM tblTempAssign WHERE SessionID = " + s +
                      ") + (SELECT count(*) FROM tblTempSumm WHERE SessionID = " + s +
                      "))::text || '|' || CASE WHEN LostSince IS NULL THEN 'unmarked' ELSE 'marked' END "
                      "FROM tblDBSessions WHERE SessionXID = " +
                      s)[0];
    }
    void Grace(const std::string& seconds) const {
        Exec("INSERT INTO tblSharedGlobal (SharedGlobalID, LostSessionGraceSecs) VALUES (1, " + seconds +
             ") ON CONFLICT (SharedGlobalID) DO UPDATE SET LostSessionGraceSecs = EXCLUDED.LostSessionGraceSecs");
    }
};

// Each case: a session with work rows, its program's connection holding the claim or not, the
// time a sweep first found it lost, the grace period; then what one sweep leaves.
TEST_F(LostSessionWork, ASweepClearsOnlyRowsWhoseLockStayedFreePastTheGracePeriod) {
    struct Case {
        const char* what;
        bool held;
        std::optional<std::string> lostFor;
        const char* grace;  // seconds; NULL: the default of two minutes
        const char* after;
    };
    const Case cases[] = {
        {"held: kept", true, std::nullopt, "NULL", "4|unmarked"},
        {"held again after a blink: kept, the mark goes", true, "10 minutes", "NULL", "4|unmarked"},
        {"free, first found so: kept and marked", false, std::nullopt, "NULL", "4|marked"},
        {"free within the grace period: kept", false, "90 seconds", "NULL", "4|marked"},
        {"free past the grace period: cleared", false, "150 seconds", "NULL", "0|marked"},
        {"free past a grace period set short", false, "10 seconds", "5", "0|marked"},
        {"free with no grace period: cleared at once", false, std::nullopt, "0", "0|marked"},
    };
    int session = 11;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Grace(c.grace);
        // Claimed first: the mark stands for one that a sweep set while the lock was free.
        std::optional<PgConnection> program;
        if (c.held) {
            program.emplace(db);
            program->Run("SELECT sp_lib_ClaimSession(" + std::to_string(session + 1) + ")");
        }
        OtherSession(++session, c.lostFor);
        EXPECT_TRUE(ClearLostSessionWork());
        EXPECT_EQ(State(session), c.after);
    }
}

// The sweeping program's own session is never taken for gone, though its own try of its lock
// would succeed: its rows and its objects stay.
TEST_F(LostSessionWork, TheSweepingSessionKeepsItsOwnRows) {
    Grace("0");
    ASSERT_TRUE(MakeSessionObjects(CreateSessionTables));
    Exec("INSERT INTO tblTempJAZPack (SessionID, CartonSerial, IsNew) VALUES (" + Sid() + ", 1, 1)");
    EXPECT_TRUE(ClearLostSessionWork());
    EXPECT_EQ(State(GetSessionXID()), "1|unmarked");
    EXPECT_EQ(Objects(GetSessionXID()), "2|2");
}

// Each case: a session with objects and no work rows (a program gone at its menu, stock
// control left), its program there or not, the time a sweep first found it lost, the grace
// period; then what one sweep leaves of its objects, and whether it is marked.
TEST_F(LostSessionWork, ASweepDropsTheObjectsOfSessionsGonePastTheGracePeriod) {
    struct Case {
        const char* what;
        const char* program;  // "held": its connection holds the claim; "waiting": for its claim
        std::optional<std::string> lostFor;
        const char* grace;
        const char* after;  // routines|records|mark
    };
    const Case cases[] = {
        {"held: kept", "held", "10 minutes", "0", "1|1|unmarked"},
        {"waiting for its claim: kept", "waiting", "10 minutes", "0", "1|1|marked"},
        {"free, first found so: kept and marked", "", std::nullopt, "NULL", "1|1|marked"},
        {"free within the grace period: kept", "", "90 seconds", "NULL", "1|1|marked"},
        {"free past the grace period: dropped", "", "150 seconds", "NULL", "0|0|marked"},
        {"free with no grace period: dropped at once", "", std::nullopt, "0", "0|0|marked"},
    };
    int session = 60;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ++session;
        Grace(c.grace);
        std::optional<PgConnection> program;
        if (*c.program) {
            program.emplace(db);
            program->Run(std::string(c.program) == "held"
                             ? "SELECT sp_lib_ClaimSession(" + std::to_string(session) + ")"
                             : "SELECT pg_advisory_lock_shared(1634955123, " + std::to_string(session) + ")");
        }
        SessionRow(session, c.lostFor);
        SessionObject(session);
        EXPECT_TRUE(ClearLostSessionWork());
        EXPECT_EQ(Objects(session) + "|" + State(session).substr(2), c.after);
    }
}

// A program whose connection was lost for longer than the grace period comes back to find its
// objects swept: its next connection claims the session again and makes them again, once.
TEST_F(LostSessionWork, AProgramBackAfterASweepMakesItsObjectsAgain) {
    ASSERT_TRUE(MakeSessionObjects(CreateSessionTables));
    const Texts made = Column("SELECT ObjectName FROM tblDBTempObjects ORDER BY 1");
    ASSERT_EQ(made.size(), 2u);
    const auto endConnection = [] {
        testsupport::RunSuperuserSql(
            "postgres", "SELECT pg_terminate_backend(" + ReturnRec("SELECT pg_backend_pid()").ToText() + ", 10000)");
    };
    endConnection();
    Grace("0");
    const PgConnection other(db);
    other.Run("SELECT sp_lib_ClearLostSessionWork(0)");
    ASSERT_EQ(Objects(GetSessionXID()), "0|0") << "swept";

    EXPECT_EQ(ReturnRec("SELECT 1"), Variant(1));
    EXPECT_TRUE(HoldsSessionClaim());
    EXPECT_EQ(Objects(GetSessionXID()), "2|2") << "made again";
    EXPECT_EQ(Column("SELECT ObjectName FROM tblDBTempObjects ORDER BY 1"), made);
    // A blink with no sweep: nothing is made again.
    endConnection();
    EXPECT_EQ(ReturnRec("SELECT 1"), Variant(1));
    EXPECT_EQ(Objects(GetSessionXID()), "2|2");
    EXPECT_EQ(LoggedTexts(), Texts{});
}

// Swept while it was away, the program cannot make its objects again (a routine planted under
// one of their names meanwhile): it ends as a start-up that could not make them ends.
TEST_F(LostSessionWork, AProgramBackThatCannotMakeItsObjectsAgainEnds) {
    ASSERT_TRUE(MakeSessionObjects(CreateSessionTables));
    testsupport::RunSuperuserSql(
        "postgres", "SELECT pg_terminate_backend(" + ReturnRec("SELECT pg_backend_pid()").ToText() + ", 10000)");
    Grace("0");
    PgConnection(db).Run("SELECT sp_lib_ClearLostSessionWork(0)");
    Exec("SET ROLE ostrel_terminal;CREATE FUNCTION session_objects.sp_qor_AddAutoID_" + Sid() +
         "(worktable integer) RETURNS integer LANGUAGE sql AS 'SELECT 0';RESET ROLE");
    const testing::ProcessEndCatcher ends;
    const int64_t session = GetSessionXID();
    ReturnRec("SELECT 1");
    EXPECT_EQ(ends.reasons, Texts{ObjectsNotMadeText()});
    EXPECT_EQ(Column("SELECT Terminated::text FROM tblDBSessions WHERE SessionXID = " + std::to_string(session)),
              Texts{"1"});
    EXPECT_EQ(Objects(session), "0|0");
}

// The program claims its session on its first connection and again on every connection after
// a loss: the claim clears the mark a sweep left meanwhile, and its rows stay.
TEST_F(LostSessionWork, AReconnectingProgramClaimsItsSessionAgain) {
    Exec("INSERT INTO tblTempJAZPack (SessionID, CartonSerial, IsNew) VALUES (" + Sid() + ", 1, 1)");
    EXPECT_TRUE(HoldsSessionClaim());
    const PgConnection other(db);
    const std::string claim = "SELECT sp_lib_ClaimSession(" + Sid() + ")::text";
    EXPECT_EQ(other.Value(claim), "false") << "one connection holds a session's claim";

    const Variant pid = ReturnRec("SELECT pg_backend_pid()");
    testsupport::RunSuperuserSql("postgres", "SELECT pg_terminate_backend(" + pid.ToText() + ", 10000)");
    other.Run("SELECT sp_lib_ClearLostSessionWork(0)");
    EXPECT_EQ(State(GetSessionXID()), "1|marked") << "a sweep found the lock free";

    ODBC_RunSQL("SELECT 1", true);  // meets the loss
    EXPECT_EQ(ReturnRec("SELECT 1"), Variant(1));
    EXPECT_TRUE(HoldsSessionClaim());
    EXPECT_EQ(State(GetSessionXID()), "1|unmarked") << "the claim clears the mark";
    Grace("0");
    other.Run("SELECT sp_lib_ClearLostSessionWork(0)");
    EXPECT_EQ(State(GetSessionXID()), "1|unmarked");
}

// The program's earlier connection is not yet seen gone when the new one claims: the claim is
// tried again before each later statement until it holds.
TEST_F(LostSessionWork, AClaimRefusedIsTriedAgainUntilItHolds) {
    ODBC_Disconnect();
    std::optional<PgConnection> earlier(db);
    earlier->Run("SELECT sp_lib_ClaimSession(" + Sid() + ")");
    EXPECT_EQ(ReturnRec("SELECT 1"), Variant(1));
    EXPECT_FALSE(HoldsSessionClaim());
    earlier.reset();
    for (int tries = 0; tries < 500 && !HoldsSessionClaim(); ++tries) {
        ReturnRec("SELECT 1");
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(HoldsSessionClaim());
}

// A program whose claim was refused is there all the same: when its earlier connection ends while
// the terminal sits idle, a sweep past the grace period leaves its rows (and marks nothing), and
// the program's next statement claims the session.
TEST_F(LostSessionWork, AProgramWaitingForItsClaimKeepsItsRows) {
    Grace("0");
    Exec("INSERT INTO tblTempJAZPack (SessionID, CartonSerial, IsNew) VALUES (" + Sid() + ", 1, 1)");
    ODBC_Disconnect();
    const PgConnection earlier(db);
    earlier.Run("SELECT sp_lib_ClaimSession(" + Sid() + ")");
    EXPECT_EQ(ReturnRec("SELECT 1"), Variant(1));
    ASSERT_FALSE(HoldsSessionClaim()) << "the earlier connection still holds the claim";
    // The earlier connection's server process ends while the terminal sits idle.
    testsupport::RunSuperuserSql("postgres", "SELECT pg_terminate_backend(" +
                                                 earlier.Value("SELECT pg_backend_pid()").value_or("0") + ", 10000)");
    const PgConnection other(db);
    other.Run("SELECT sp_lib_ClearLostSessionWork(0)");
    EXPECT_EQ(State(GetSessionXID()), "1|unmarked");
    EXPECT_EQ(ReturnRec("SELECT 1"), Variant(1));
    EXPECT_TRUE(HoldsSessionClaim());
    other.Run("SELECT sp_lib_ClearLostSessionWork(0)");
    EXPECT_EQ(State(GetSessionXID()), "1|unmarked");
}

// Two sweeps find the session of a program gone at once: the one that holds the session's
// decision clears its rows; the other leaves the session as it is, and waits for nothing.
TEST_F(LostSessionWork, ASweepLeavesASessionThatAnotherSweepDecides) {
    Grace("0");
    OtherSession(51, std::nullopt);
    const PgConnection deciding(db);
    deciding.Run("BEGIN");
    deciding.Run("SELECT sp_lib_ClearLostSessionWork(0)");
    EXPECT_TRUE(ClearLostSessionWork());
    deciding.Run("COMMIT");
    EXPECT_EQ(State(51), "0|marked");
}

// Sweeps of many programs at once over the same lost sessions: no deadlock, each session's rows
// cleared, the first mark kept.
TEST_F(LostSessionWork, SweepsAtOnceNeverWaitInARing) {
    Grace("0");
    for (int session = 21; session <= 40; ++session) OtherSession(session, std::nullopt);
    std::vector<std::thread> sweepers;
    std::vector<std::string> failures(6);
    for (size_t i = 0; i < failures.size(); ++i) {
        sweepers.emplace_back([&, i] {
            try {
                const PgConnection sweeper(db);
                for (int round = 0; round < 5; ++round) sweeper.Run("SELECT sp_lib_ClearLostSessionWork(0)");
            } catch (const std::exception& e) {
                failures[i] = e.what();
            }
        });
    }
    for (std::thread& sweeper : sweepers) sweeper.join();
    EXPECT_EQ(failures, std::vector<std::string>(failures.size()));
    EXPECT_EQ(Column("SELECT count(*) FROM tblTempJAZPack WHERE SessionID BETWEEN 21 AND 40"), Texts{"0"});
}

}  // namespace
}  // namespace ostrel
