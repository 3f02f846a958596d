/*
 * Checks a session's life from start to end: a stored script is cut into chunks, the session gets
 * its number and its row, the chunks are run and recorded in tblDBTempObjects, and the end drops
 * what was recorded. The first test is pure text work; the others share one test database and the
 * current session number from GetSessionXID. CreateSession comes before the script runs, because
 * its number replaces the tag in object names and marks the records. DropAllSessionObjects then
 * marks the session terminated, and the drop works from records of terminated sessions. Two tests
 * bring in other connections, to see that sessions still running keep their rows and that two ends
 * at once do not collide.
 */
#include "foundation/session/startup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <thread>

#include "foundation/db/gendb.h"
#include "tests/support/pg_connection.h"
#include "tests/support/station_fixture.h"

namespace ostrel {
namespace {

using Texts = std::vector<std::string>;

TEST(SessionScript, IsCutAtEveryGoAndHeadersNameTheObjects) {
    struct Case {
        const char* what;
        std::string script;
        std::vector<std::string> chunks;  // name|type|sql
    };
    // The name is the text between the first and second "--", the type the text up to the third;
    // both are empty when there is no header. The header stays in the SQL, where it is only a line
    // comment. With number 42, "--sp_x_%%SessXIDTag%%--PROCEDURE--" gives the name sp_x_42 and the
    // type PROCEDURE. The separator needs no line of its own: "A//goB" is already two chunks.
    // Chunks are trimmed, and blank ones are left out.
    const Case cases[] = {
        {"go in any case", "A//goB\n//GO\nC", {"||A", "||B", "||C"}},
        {"a trailing go adds nothing", "  A  //go\n\n//go  \n", {"||A"}},
        {"header names and types",
         "--sp_x_%%SessXIDTag%%--PROCEDURE--\nCREATE x_%%SessXIDTag%%",
         {"sp_x_42|PROCEDURE|--sp_x_42--PROCEDURE--\nCREATE x_42"}},
        {"text before the first dashes", "/* note */ --v1--VIEW-- body", {"v1|VIEW|/* note */ --v1--VIEW-- body"}},
        {"a missing type", "--only_name", {"only_name||--only_name"}},
        {"the tag is matched exactly", "x %%sessxidtag%% %%SessXIDTag%%", {"||x %%sessxidtag%% 42"}},
        {"nothing but space", " \n //go \t", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> got;
        for (const ScriptChunk& chunk : SplitSessionScript(c.script, 42))
            got.push_back(chunk.objectName + "|" + chunk.objectType + "|" + chunk.sql);
        EXPECT_EQ(got, c.chunks) << c.what;
    }
}

class Session : public testing::StationTest {
protected:
    // The argument is pasted behind FROM, so it may carry a WHERE clause. Taking element 0 is
    // sound because count(*) without grouping gives exactly one row, even for an empty table.
    std::string Count(const std::string& fromWhere) const { return Column("SELECT count(*) FROM " + fromWhere)[0]; }
    std::string Sid() const { return std::to_string(GetSessionXID()); }
};

TEST_F(Session, CreateSessionWritesOneRowWithTheNameCut) {
    // 50 characters go in and the row must hold the 39 n's alone, so a cut one place too late
    // would show an x.
    const std::string name = std::string(39, 'n') + std::string(11, 'x');
    ASSERT_TRUE(CreateSession(name));
    // Numbers from 100000 up keep the program's own session apart from the small numbers, such as
    // 11 or 21, that these tests insert by hand.
    EXPECT_GE(GetSessionXID(), 100000);
    EXPECT_EQ(Column("SELECT SessionXID || '|' || LocalHumanIDCode || '|' || Terminated FROM tblDBSessions"),
              (Texts{Sid() + "|" + std::string(39, 'n') + "|0"}));
}

TEST_F(Session, NoSessionNumberMeansNoSessionRow) {
    // Without its row in the metatable no number can be drawn. The failure must leave the number
    // at 0 and write no session row, so that nothing later runs under a half-made session.
    Exec("DELETE FROM tblAutoIDMeta WHERE TableName='Session'");
    EXPECT_FALSE(CreateSession(kSessionName));
    EXPECT_EQ(GetSessionXID(), 0);
    EXPECT_EQ(Count("tblDBSessions"), "0");
    EXPECT_EQ(LoggedTexts(), (Texts{"JAZ:T:'New AutoID : Table Name ''Session'' not found in metatable !'"}));
}

TEST_F(Session, ScriptObjectsAreRecordedRunAndDroppedAtTheEnd) {
    ASSERT_TRUE(CreateSession(kSessionName));
    // Four chunks, each a different case: a view with a full header, a table whose SQL breaks off,
    // a table without a header, and a function whose header leaves out the schema. The outer quote
    // is $s$ so that the function body can use $$ inside it.
    Exec(R"SQL(INSERT INTO tblTextContainer (Label, text) VALUES ('TestScript', $s$
--session_objects.v_probe_%%SessXIDTag%%--VIEW--
CREATE VIEW session_objects.v_probe_%%SessXIDTag%% AS SELECT %%SessXIDTag%% AS SessionXID
//GO
--session_objects.broken_%%SessXIDTag%%--TABLE--
CREATE TABLE session_objects.broken_%%SessXIDTag%% (
//go
CREATE TABLE session_objects.t_plain_%%SessXIDTag%% (x integer)
//go
--f_probe_%%SessXIDTag%%--FUNCTION--
CREATE FUNCTION session_objects.f_probe_%%SessXIDTag%%() RETURNS integer LANGUAGE sql AS $$ SELECT 7 $$
//go
$s$))SQL");

    ProcessSpScript("TestScript");

    const std::string n = Sid();
    // A record is written for each chunk, whether or not its SQL succeeds: the broken table is
    // listed, and the chunk without a header has an empty name and type. The drop at the end
    // therefore has to cope with records that have no object behind them.
    EXPECT_EQ(Column("SELECT ObjectName || '|' || ObjectType || '|' || SessionXID FROM tblDBTempObjects "
                     "ORDER BY TempObjectXID"),
              (Texts{"session_objects.v_probe_" + n + "|VIEW|" + n, "session_objects.broken_" + n + "|TABLE|" + n,
                     "||" + n, "f_probe_" + n + "|FUNCTION|" + n}));
    EXPECT_EQ(Column("SELECT SessionXID FROM session_objects.v_probe_" + n), (Texts{n}));
    EXPECT_EQ(Column("SELECT session_objects.f_probe_" + n + "()"), (Texts{"7"}));
    const Texts logged = LoggedTexts();
    ASSERT_EQ(logged.size(), 1u) << "the broken chunk is reported and the next ones still run";
    // rfind with position 0 tests only how the text begins, so the rest of the failed SQL need not
    // be spelled out.
    EXPECT_EQ(
        logged[0].rfind(
            "JAZ:T:'ODBC_RunSQL(): Error 3001 - syntax error at end of input SQL:--session_objects.broken_" + n, 0),
        0u)
        << logged[0];

    DropAllSessionObjects();

    EXPECT_EQ(Column("SELECT Terminated FROM tblDBSessions"), (Texts{"1"}));
    EXPECT_EQ(Count("tblDBTempObjects"), "0");
    EXPECT_EQ(Count("pg_class WHERE relname = 'v_probe_" + n + "'"), "0");
    // The function was recorded as f_probe_ and the number, without a schema, yet it lives in
    // session_objects: the drop must find it there all the same.
    EXPECT_EQ(Count("pg_proc WHERE proname = 'f_probe_" + n + "'"), "0");
    EXPECT_EQ(Count("pg_class WHERE relname = 't_plain_" + n + "'"), "1") << "a chunk without a name drops nothing";
    // Still the one error from the broken chunk: dropping the table that was never made adds no
    // report.
    EXPECT_EQ(LoggedTexts().size(), 1u);
}

// A program killed on the way (a power cut, a closed window) leaves its session unended with
// its work rows. The next session to start clears them once the grace period is over (0
// here), but never those of a session whose program is still connected, this one's own after
// a reconnect included.
TEST_F(Session, AStartClearsTheWorkRowsOfSessionsWhoseProgramsHaveGone) {
    Exec(
        "INSERT INTO tblSharedGlobal (SharedGlobalID, LostSessionGraceSecs) VALUES (1, 0);"
        "INSERT INTO tblDBSessions VALUES (11, 'gone', 0), (12, 'running', 0);"
        "INSERT INTO tblTempJAZPack (SessionID, CartonSerial) VALUES (11, 1), (11, 2), (12, 3);"
        "INSERT INTO tblTempAssign (SessionID) VALUES (11), (12);"
        "INSERT INTO tblTempSumm (SessionID) VALUES (11), (12);");
    // The claim lasts only as long as this connection, so the object must live to the end of the
    // test. It is made before CreateSession, whose sweep would otherwise clear session 12 as well,
    // the grace period being 0.
    const testsupport::PgConnection running(db.conninfo() + " application_name='ostrel session 12'");
    running.Run("SELECT sp_lib_ClaimSession(12)");
    const auto rows = [this] {
        return Column(
            "SELECT 'pack ' || SessionID || ':' || CartonSerial FROM tblTempJAZPack UNION ALL "
            "SELECT 'assign ' || SessionID FROM tblTempAssign UNION ALL "
            "SELECT 'summ ' || SessionID FROM tblTempSumm ORDER BY 1");
    };

    ASSERT_TRUE(CreateSession(kSessionName));
    EXPECT_EQ(rows(), (Texts{"assign 12", "pack 12:3", "summ 12"}));
    // The limit of 100 leaves out the row of the session just created.
    EXPECT_EQ(Column("SELECT SessionXID || ':' || Terminated FROM tblDBSessions WHERE SessionXID < 100 ORDER BY 1"),
              (Texts{"11:0", "12:0"}))
        << "a session whose connection is gone may come back: its row stays";

    // This program loses its connection and opens another, named as the first: another
    // program's start leaves its rows alone.
    Exec("INSERT INTO tblTempJAZPack (SessionID, CartonSerial) VALUES (" + Sid() + ", 4)");
    // The process number is read before the connection is ended, to name the process and to prove
    // later that a new one serves the program. The 10000 is a wait in milliseconds for the process
    // to be gone, so that its locks are free when the program claims again.
    const Variant pid = ReturnRec("SELECT pg_backend_pid()");
    testsupport::RunSuperuserSql("postgres", "SELECT pg_terminate_backend(" + pid.ToText() + ", 10000)");
    ODBC_RunSQL("SELECT 1", true);  // connects again, and claims the session again
    ASSERT_NE(ReturnRec("SELECT pg_backend_pid()"), pid);
    // The sweep comes from a separate connection, so the rows cannot survive merely because a
    // sweeper spares its own session. With the grace period still 0, only the renewed claim keeps
    // them.
    testsupport::PgConnection(db).Run("SELECT sp_lib_ClearLostSessionWork()");
    Texts kept{"assign 12", "pack 12:3", "pack " + Sid() + ":4", "summ 12"};
    // Both lists are sorted again here, by bytes: the server's order depends on its collation, and
    // the place of this session's row depends on its number.
    Texts left = rows();
    std::sort(kept.begin(), kept.end());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, kept);
    Exec("DELETE FROM tblTempJAZPack WHERE SessionID = " + Sid());
}

TEST_F(Session, AMissingScriptDoesNothing) {
    ProcessSpScript("NoSuchScript");
    // A label that exists with a NULL text must behave like a label that does not exist: empty
    // text, no chunks, no records and no report.
    Exec("INSERT INTO tblTextContainer (Label, text) VALUES ('Empty', NULL)");
    ProcessSpScript("Empty");
    EXPECT_EQ(GetContainedText("Empty"), "");
    EXPECT_EQ(Count("tblDBTempObjects"), "0");
    EXPECT_TRUE(LoggedTexts().empty());
}

TEST_F(Session, TheEndDropsOnlyTerminatedSessionsObjects) {
    Exec(
        "INSERT INTO tblDBSessions VALUES (11, 'other', 0);"
        "CREATE VIEW v_other_11 AS SELECT 1 AS x;"
        "INSERT INTO tblDBTempObjects (ObjectName, ObjectType, SessionXID) VALUES ('v_other_11', 'VIEW', 11);");
    ASSERT_TRUE(CreateSession(kSessionName));
    CreateSessionTables();
    EXPECT_EQ(Count("tblDBTempObjects WHERE SessionXID=" + Sid()), "2");

    DropAllSessionObjects();

    EXPECT_EQ(Column("SELECT ObjectName FROM tblDBTempObjects"), (Texts{"v_other_11"}));
    EXPECT_EQ(Count("pg_class WHERE relname = 'v_other_11'"), "1");
    // Session 11 sorts before the program's own number, so the 0 is the other session, still
    // running, and the 1 is the one just ended.
    EXPECT_EQ(Column("SELECT Terminated FROM tblDBSessions ORDER BY SessionXID"), (Texts{"0", "1"}));
}

// The stored session script gives each session its own identifier procedure over the shared one.
TEST_F(Session, TheStoredScriptCreatesTheSessionsIdentifierProcedure) {
    ASSERT_TRUE(CreateSession(kSessionName));
    CreateSessionTables();
    const std::string proc = "session_objects.sp_qor_AddAutoID_" + Sid();
    EXPECT_EQ(Column("SELECT ObjectName || '|' || ObjectType FROM tblDBTempObjects ORDER BY TempObjectXID"),
              (Texts{proc + "|FUNCTION", "session_objects.sp_qor_AddSummaryRecs_" + Sid() + "|FUNCTION"}));

    // Key 3 goes in before key 1, so numbering by insertion order would be caught. The filter
    // takes keys 1 (ItemXID 0) and 3 (NULL); key 2 already has 55 and key 4 belongs to session 9.
    // If key 1 gets N, key 3 must get N+1.
    Exec(
        "CREATE TABLE work (BEUniqueID integer, SessionID integer, ItemXID bigint);"
        "INSERT INTO work VALUES (3, " +
        Sid() + ", NULL), (1, " + Sid() + ", 0), (2, " + Sid() + ", 55), (4, 9, NULL)");
    EXPECT_FALSE(
        ODBC_RunSQL("SELECT " + proc + "('tblTempWork', 'ItemXID', 'BEUniqueID', '', 'tblItems', 'ItemXID')", true))
        << "an unknown work table fails";
    ASSERT_TRUE(ODBC_RunSQL("SELECT " + proc +
                            "('work', 'ItemXID', 'BEUniqueID', "
                            "'WHERE coalesce(ItemXID,0)=0  AND SessionID=" +
                            Sid() + "', 'tblItems', 'ItemXID')"));
    const Texts ids = Column("SELECT coalesce(ItemXID::text, '-') FROM work ORDER BY BEUniqueID");
    ASSERT_EQ(ids.size(), 4u);
    EXPECT_EQ(std::stoll(ids[2]) - std::stoll(ids[0]), 1) << "new identifiers, one each, in key order";
    EXPECT_EQ(ids[1], "55");
    EXPECT_EQ(ids[3], "-") << "another session's row";

    DropAllSessionObjects();
    // PostgreSQL folds unquoted names to lower case, so the catalog must be searched with the
    // lowered name.
    EXPECT_EQ(Count("pg_proc WHERE proname = lower('sp_qor_AddAutoID_" + Sid() + "')"), "0");
}

// Two programs ending at the same moment: every recorded object is dropped by one of them.
TEST_F(Session, ProgramsEndingTogetherDropEachObjectOnce) {
    constexpr int kPerSession = 60;
    // Both sessions are already terminated, so each of the two callers may drop the objects of
    // both, and they compete for all 120.
    std::string sql = "INSERT INTO tblDBSessions VALUES (21, 'a', 1), (22, 'b', 1);";
    for (int s : {21, 22})
        for (int i = 0; i < kPerSession; ++i) {
            const std::string name = "v_" + std::to_string(s) + "_" + std::to_string(i);
            sql += "CREATE VIEW session_objects." + name +
                   " AS SELECT 1 AS x;"
                   "INSERT INTO tblDBTempObjects (ObjectName, ObjectType, SessionXID) VALUES ('" +
                   name + "', 'VIEW', " + std::to_string(s) + ");";
        }
    Exec(sql);

    int dropped[2] = {-1, -1};
    std::string errors[2];
    auto end = [&](int k) {
        try {
            // Each thread opens its own connection and writes only its own array slot, so no lock
            // is needed; the results are read after both joins. An exception is kept as text,
            // because one that left the thread would end the whole test program.
            dropped[k] = std::stoi(testsupport::PgConnection(db).Value("SELECT sp_lib_ScratchTempObjects()").value());
        } catch (const std::exception& e) {
            errors[k] = e.what();
        }
    };
    std::thread a(end, 0), b(end, 1);
    a.join();
    b.join();

    EXPECT_EQ(errors[0], "");
    EXPECT_EQ(errors[1], "");
    // An object counted by both callers would push the sum above 120, and one that both passed
    // over would leave it below.
    EXPECT_EQ(dropped[0] + dropped[1], 2 * kPerSession);
    EXPECT_EQ(Count("tblDBTempObjects"), "0");
    EXPECT_EQ(Count("pg_class WHERE relname LIKE 'v\\_2%'"), "0");
}

}  // namespace
}  // namespace ostrel
