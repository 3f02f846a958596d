// Transactions under faults: a lost backend, a server gone as a whole, failing statements and
// the caller's own savepoints. Whatever happens, the table holds all of the transaction or none
// of it, COMMIT says which, every failure's log row is kept, and no session is left idle in a
// transaction.

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <functional>

#include "foundation/db/gendb.h"
#include "foundation/db/transaction.h"
#include "foundation/values/error.h"
#include "foundation/values/report.h"
#include "tests/support/commit_cutter.h"
#include "tests/support/db_fixture.h"

namespace ostrel {
namespace {

using Texts = std::vector<std::string>;

enum class Fault {
    None,
    EndBackend,          // the shared connection's server process is ended
    EndAllOfBase,        // every server process of the database is ended, as by a server restart
    LogError,            // the error logger writes a report
    EndBackendAtCommit,  // a deferred trigger on t ends the server process at the next COMMIT
};

struct Step {
    const char* sql;  // run through ODBC_RunSQL; nullptr for a fault
    int error;        // 0: the step succeeds; else the error number its report carries
    Fault fault = Fault::None;
    bool reported = true;  // false: it follows a failure of the transaction, which was reported
};

struct Scenario {
    const char* name;
    std::vector<Step> steps;
    Texts rows;  // what the table holds at the end
};

// A SELECT that writes: its words do not tell.
const std::string kPutOne =
    "CREATE OR REPLACE FUNCTION put_one() RETURNS integer LANGUAGE sql AS 'INSERT INTO t VALUES (1) RETURNING k'";

class TransactionFault : public testing::DbTest {
protected:
    void Apply(Fault fault) {
        const std::string pid = std::to_string(PQbackendPID(ODBC_Connection()->handle()));
        switch (fault) {
            case Fault::EndBackend:
                // With a time-out the call waits until the process has gone.
                testsupport::RunSuperuserSql("postgres", "SELECT pg_terminate_backend(" + pid + ", 10000)");
                break;
            case Fault::EndAllOfBase:
                testsupport::RunSuperuserSql("postgres",
                                             "SELECT pg_terminate_backend(pid, 10000) FROM pg_stat_activity "
                                             "WHERE datname = '" +
                                                 db.name() + "' AND pid <> pg_backend_pid()");
                break;
            case Fault::LogError: ostrel::LogError("reported inside the transaction"); break;
            case Fault::EndBackendAtCommit:
                Exec(
                    "CREATE OR REPLACE FUNCTION end_own_backend() RETURNS trigger LANGUAGE plpgsql AS $$ "
                    "BEGIN PERFORM pg_terminate_backend(pg_backend_pid()); RETURN NULL; END $$; "
                    "CREATE CONSTRAINT TRIGGER ends AFTER INSERT ON t DEFERRABLE INITIALLY DEFERRED "
                    "FOR EACH ROW EXECUTE FUNCTION end_own_backend()");
                break;
            case Fault::None: break;
        }
    }

    // A new connection through the cutter, a fresh table t, and put_one() writing to it.
    void ConnectWithFreshTable(const testsupport::CommitCutter& cutter) {
        ASSERT_NE(ODBC_Connection(db.connection_string(cutter.host()), true), nullptr);
        Exec("DROP TABLE IF EXISTS t; CREATE TABLE t (k integer PRIMARY KEY); DELETE FROM tblCodeErrorLog; " + kPutOne);
    }

    // For one loss and for two in a row: a fresh table, session 77 claimed by the next
    // connection, and the connection lost under that many claims; then the step, after which
    // the program's connection holds the claim.
    void AfterLossesUnderTheClaim(const std::function<void(int losses)>& step) {
        for (const int losses : {1, 2}) {
            SCOPED_TRACE(std::to_string(losses) + " lost under the claim");
            testsupport::CommitCutter cutter;
            ASSERT_NO_FATAL_FAILURE(ConnectWithFreshTable(cutter));
            ODBC_Disconnect();
            SetClaimedSession(77);
            for (int nth = 1; nth <= losses; ++nth) cutter.EndConnectionAtStatement("sp_lib_ClaimSession", nth);
            step(losses);
            EXPECT_TRUE(HoldsSessionClaim());
            SetClaimedSession(0);
            ODBC_Disconnect();
        }
    }

    std::string IdleInTransaction() const {
        return Column(
                   "SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() "
                   "AND state LIKE 'idle in transaction%'")
            .at(0);
    }
};

TEST_F(TransactionFault, TheTableHoldsAllOrNothingAndCommitTellsWhich) {
    const Scenario scenarios[] = {
        {"backend ended before a statement",
         {{"BEGIN", 0},
          {"INSERT INTO t VALUES (1)", 0},
          {nullptr, 0, Fault::EndBackend},
          {"INSERT INTO t VALUES (2)", kErrConnection},
          {"INSERT INTO t VALUES (3)", kErrConnection, Fault::None, false},
          {"COMMIT", kErrConnection, Fault::None, false},
          {"INSERT INTO t VALUES (4)", 0}},  // outside the transaction the connection is opened afresh
         {"4"}},
        {"backend ended before the first statement",
         {{"BEGIN", 0},
          {nullptr, 0, Fault::EndBackend},
          {"INSERT INTO t VALUES (1)", kErrConnection},
          {"COMMIT", kErrConnection, Fault::None, false},
          {"INSERT INTO t VALUES (4)", 0}},
         {"4"}},
        {"backend ended before COMMIT",
         {{"BEGIN", 0},
          {"INSERT INTO t VALUES (1)", 0},
          {"INSERT INTO t VALUES (2)", 0},
          {nullptr, 0, Fault::EndBackend},
          {"COMMIT", kErrConnection}},
         {}},
        {"server restarted inside the transaction",
         {{"BEGIN", 0},
          {"INSERT INTO t VALUES (1)", 0},
          {nullptr, 0, Fault::EndAllOfBase},
          {"INSERT INTO t VALUES (2)", kErrConnection},
          {"COMMIT", kErrConnection, Fault::None, false}},
         {}},
        {"backend ended during COMMIT",
         {{nullptr, 0, Fault::EndBackendAtCommit},
          {"BEGIN", 0},
          {"INSERT INTO t VALUES (1)", 0},
          {"COMMIT", kErrConnection}},  // the server is asked afterwards what became of it
         {}},
        {"backend ended, then rolled back",
         {{"BEGIN", 0},
          {"INSERT INTO t VALUES (1)", 0},
          {nullptr, 0, Fault::EndBackend},
          {"ROLLBACK", 0},
          {"INSERT INTO t VALUES (2)", 0}},
         {"2"}},
        {"a failing statement takes back only itself",
         {{"BEGIN", 0},
          {"SET TRANSACTION ISOLATION LEVEL SERIALIZABLE", 0},
          {"INSERT INTO t VALUES (1)", 0},
          {"INSERT INTO t VALUES (1)", kErrDatabase},
          {"INSERT INTO nosuch VALUES (1)", kErrDatabase},
          {"INSERT INTO t VALUES (2)", 0},
          {"COMMIT", 0}},
         {"1", "2"}},
        {"a failing first statement takes back only itself",
         {{"BEGIN", 0},
          {"INSERT INTO nosuch VALUES (1)", kErrDatabase},
          {"INSERT INTO t VALUES (", kErrDatabase},
          {"INSERT INTO t VALUES (1)", 0},
          {"INSERT INTO t VALUES (1)", kErrDatabase},
          {"INSERT INTO t VALUES (2)", 0},
          {"COMMIT", 0}},
         {"1", "2"}},
        {"the caller's own savepoint",
         {{"BEGIN", 0},
          {"INSERT INTO t VALUES (1)", 0},
          {"SAVEPOINT a", 0},
          {"INSERT INTO t VALUES (2)", 0},
          {"INSERT INTO t VALUES (2)", kErrDatabase},
          {"INSERT INTO t VALUES (3)", 0},
          {"ROLLBACK TO SAVEPOINT a", 0},
          {"INSERT INTO t VALUES (4)", 0},
          {"RELEASE SAVEPOINT a", 0},
          {"COMMIT", 0}},
         {"1", "4"}},
        {"an error logged, then the transaction rolled back",
         {{"BEGIN", 0},
          {"INSERT INTO t VALUES (1)", 0},
          {"INSERT INTO t VALUES (1)", kErrDatabase},
          {nullptr, 0, Fault::LogError},
          {"ROLLBACK", 0}},
         {}},
        {"a text the server cannot read takes back only itself",
         {{"BEGIN", 0},
          {"INSERT INTO t VALUES (1)", 0},
          {"INSERT INTO t VALUES (", kErrDatabase},  // the server runs nothing of its round trip
          {"INSERT INTO t VALUES (2)", 0},
          {"COMMIT", 0}},
         {"1", "2"}},
        {"a statement that cannot be taken back alone loses the transaction",
         {{"BEGIN; INSERT INTO t VALUES (1)", 0},  // no savepoint of ours is held yet
          {"INSERT INTO t VALUES (", kErrTransactionLost},
          {"INSERT INTO t VALUES (2)", kErrDatabase},
          {"COMMIT", kErrTransactionLost}},
         {}},
        {"a failing savepoint command of the caller's aborts the transaction",
         {{"BEGIN", 0},
          {"INSERT INTO t VALUES (1)", 0},
          {"ROLLBACK TO SAVEPOINT nosuch", kErrDatabase},
          {"COMMIT", kErrTransactionLost}},
         {}},
        {"COMMIT without a transaction", {{"INSERT INTO t VALUES (1)", 0}, {"COMMIT", kErrDatabase}}, {"1"}},
        {"chained COMMIT and ROLLBACK are refused, and the transaction stands",
         {{"BEGIN", 0},
          {"INSERT INTO t VALUES (1)", 0},
          {"COMMIT AND CHAIN", kErrDatabase},
          {"INSERT INTO t VALUES (2)", 0},
          {"ROLLBACK AND CHAIN", kErrDatabase},
          {"COMMIT", 0}},
         {"1", "2"}},
        {"a chained COMMIT right after BEGIN",
         {{"BEGIN", 0}, {"commit work and chain", kErrDatabase}, {"INSERT INTO t VALUES (1)", 0}, {"ROLLBACK", 0}},
         {}},
        {"a chained COMMIT outside a transaction",
         {{"COMMIT AND CHAIN", kErrDatabase}, {"INSERT INTO t VALUES (1)", 0}},
         {"1"}},
        {"a COMMIT behind a name with '$' in one text",
         {{"BEGIN", 0},
          {"INSERT INTO t VALUES (1)", 0},
          {"SELECT 1 AS x$y$; COMMIT", 0},
          {"INSERT INTO t VALUES (2)", 0}},  // outside the committed transaction
         {"1", "2"}},
        {"a chained COMMIT inside a text continued on the next line is text",
         {{"BEGIN", 0},
          {"INSERT INTO t VALUES (1)", 0},
          {"SELECT E'x'\n'\\';COMMIT AND CHAIN' AS v", 0},  // one SELECT, as the server reads it
          {"INSERT INTO t VALUES (2)", 0},
          {"ROLLBACK", 0}},
         {}},
    };
    for (const Scenario& s : scenarios) {
        SCOPED_TRACE(s.name);
        ASSERT_NE(ODBC_Connection(db.connection_string(), true), nullptr);
        Exec("DROP TABLE IF EXISTS t; CREATE TABLE t (k integer PRIMARY KEY); DELETE FROM tblCodeErrorLog");
        Texts expectedReports;
        for (const Step& step : s.steps) {
            if (!step.sql) {
                Apply(step.fault);
                if (step.fault == Fault::LogError) expectedReports.push_back("reported inside the transaction");
                continue;
            }
            EXPECT_EQ(ODBC_RunSQL(step.sql), step.error == 0) << step.sql;
            if (step.error != 0 && step.reported) {
                expectedReports.push_back("ODBC_RunSQL(): Error " + std::to_string(step.error) + " - ");
            }
        }
        EXPECT_EQ(Column("SELECT k::text FROM t ORDER BY k"), s.rows);
        const Texts logged = LoggedTexts();
        ASSERT_EQ(logged.size(), expectedReports.size());
        for (size_t i = 0; i < logged.size(); ++i) {
            EXPECT_EQ(logged[i].rfind("JAZ:T:'" + expectedReports[i], 0), 0u) << logged[i];
        }
        EXPECT_EQ(IdleInTransaction(), "0");
    }
}

// The server commits, and the answer is lost with the connection: the caller must hear
// "committed", since a second try would write everything twice. The same for a transaction
// that only read, and for one whose COMMIT never reached the server.
TEST_F(TransactionFault, ACommitWhoseAnswerIsLostIsLookedUpOnTheServer) {
    struct Case {
        const char* name;
        const char* work;  // inside BEGIN .. COMMIT
        bool reachServer;  // the COMMIT went through; otherwise the connection ended before it
        Texts rows;
    };
    const Case cases[] = {
        {"wrote, committed", "INSERT INTO t VALUES (1)", true, {"1"}},
        {"only read, committed", "SELECT count(*) FROM t", true, {}},
        {"wrote through a function that a SELECT calls, committed", "SELECT put_one()", true, {"1"}},
        {"wrote, never committed", "INSERT INTO t VALUES (1)", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::CommitCutter cutter;
        ASSERT_NO_FATAL_FAILURE(ConnectWithFreshTable(cutter));
        ASSERT_TRUE(ODBC_RunSQL("BEGIN"));
        ASSERT_TRUE(ODBC_RunSQL(c.work));
        if (c.reachServer) {
            cutter.LoseAnswerOfCommit(1);
        } else {
            Apply(Fault::EndBackend);
        }
        EXPECT_EQ(ODBC_RunSQL("COMMIT", true), c.reachServer);
        EXPECT_EQ(cutter.Cut(), c.reachServer);
        EXPECT_EQ(Column("SELECT k::text FROM t ORDER BY k"), c.rows);
        EXPECT_EQ(ReturnRec("SELECT 1"), Variant(1));  // the next statement connects again
        EXPECT_EQ(IdleInTransaction(), "0");
        ODBC_Disconnect();
    }
}

// The answer is lost, and the server cannot be reached to ask after it, as in a network
// outage: work that wrote may or may not be on file, and the caller hears exactly that, so
// that it looks before writing again. Work that wrote nothing has nothing to lose, and needs
// no look-up.
TEST_F(TransactionFault, ACommitThatCannotBeLookedUpIsNotKnownUnlessItWroteNothing) {
    struct Case {
        const char* name;
        const char* begin;  // the text that opens the transaction
        const char* work;   // nullptr: none after it
        WorkOutcome outcome;
        Texts rows;
    };
    const Case cases[] = {
        {"wrote", "BEGIN", "INSERT INTO t VALUES (1)", WorkOutcome::NotKnown, {"1"}},
        {"wrote in the text that began it", "BEGIN; INSERT INTO t VALUES (1)", nullptr, WorkOutcome::NotKnown, {"1"}},
        {"wrote, then took it back",
         "BEGIN",
         "SAVEPOINT a; INSERT INTO t VALUES (1); ROLLBACK TO SAVEPOINT a",
         WorkOutcome::NotKnown,
         {}},
        {"wrote through a function that a SELECT calls", "BEGIN", "SELECT put_one()", WorkOutcome::NotKnown, {"1"}},
        {"only read", "BEGIN", "SELECT count(*) FROM t", WorkOutcome::Kept, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::CommitCutter cutter;
        ASSERT_NO_FATAL_FAILURE(ConnectWithFreshTable(cutter));
        ASSERT_TRUE(ODBC_RunSQL(c.begin));
        if (c.work) {
            ASSERT_TRUE(ODBC_RunSQL(c.work));
        }
        cutter.LoseAnswerOfCommit(1, 1);
        EXPECT_EQ(ODBC_RunSQLOutcome("COMMIT"), c.outcome);
        EXPECT_TRUE(cutter.Cut());
        EXPECT_EQ(cutter.Refused(), c.outcome == WorkOutcome::NotKnown ? 1 : 0) << "the look-up";
        EXPECT_EQ(Column("SELECT k::text FROM t ORDER BY k"), c.rows);
        const Texts logged = LoggedTexts();
        if (c.outcome == WorkOutcome::NotKnown) {
            ASSERT_EQ(logged.size(), 1u);
            EXPECT_NE(logged[0].find("whether the transaction was committed is not known"), std::string::npos)
                << logged[0];
        } else {
            EXPECT_EQ(logged, Texts{});
        }
        EXPECT_EQ(IdleInTransaction(), "0");
        ODBC_Disconnect();
    }
    // The transaction's own guard tells the caller so too.
    testsupport::CommitCutter cutter;
    ASSERT_NE(ODBC_Connection(db.connection_string(cutter.host()), true), nullptr);
    DbTransaction work;
    ASSERT_TRUE(ODBC_RunSQL("INSERT INTO t VALUES (2)"));
    cutter.LoseAnswerOfCommit(1, 1);
    EXPECT_FALSE(work.Commit());
    EXPECT_EQ(work.Outcome(), WorkOutcome::NotKnown);
    EXPECT_EQ(Column("SELECT k::text FROM t ORDER BY k"), Texts{"2"});
    ODBC_Disconnect();
}

// After SELECTs the transaction's id is asked just before the COMMIT. When the connection ends
// under that question, the COMMIT was never sent: the caller hears that nothing was committed.
TEST_F(TransactionFault, AConnectionLostJustBeforeTheCommitCommitsNothing) {
    for (const char* work : {"SELECT put_one()", "SELECT count(*) FROM t"}) {
        SCOPED_TRACE(work);
        testsupport::CommitCutter cutter;
        ASSERT_NO_FATAL_FAILURE(ConnectWithFreshTable(cutter));
        ASSERT_TRUE(ODBC_RunSQL("BEGIN"));
        ASSERT_TRUE(ODBC_RunSQL(work));
        cutter.EndConnectionAtStatement("pg_current_xact_id_if_assigned", 1);
        EXPECT_EQ(ODBC_RunSQLOutcome("COMMIT"), WorkOutcome::NotKept);
        EXPECT_EQ(cutter.Commits(), 0);
        EXPECT_EQ(Column("SELECT k::text FROM t ORDER BY k"), Texts{});
        const Texts logged = LoggedTexts();
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_NE(logged[0].find("nothing of the transaction was committed"), std::string::npos) << logged[0];
        EXPECT_EQ(IdleInTransaction(), "0");
        ODBC_Disconnect();
    }
}

// The session claim that the layer makes before a statement is its own question: a connection
// lost under it fails no statement of the caller's, which goes over a connection opened afresh
// (and claiming the session) instead. A second loss under the fresh connection's claim is the
// statement's: it fails, reported once, and the next statement connects again.
TEST_F(TransactionFault, AConnectionLostUnderTheClaimFailsNoStatement) {
    AfterLossesUnderTheClaim([this](int losses) {
        EXPECT_EQ(ODBC_RunSQL("INSERT INTO t VALUES (1)"), losses == 1);
        EXPECT_EQ(ReturnRec("SELECT count(*) FROM t").ToLong(), losses == 1 ? 1 : 0);
        EXPECT_EQ(LoggedTexts().size(), losses == 1 ? 0u : 1u);
    });
}

// The connection is lost under the claim that comes before the work's BEGIN: the work begins
// on a new connection in its own way (here: it ends at its first failure), or, when that one is
// lost too, its BEGIN fails, reported once. It keeps no pointer to the connection that went.
TEST_F(TransactionFault, WorkBegunAfterALossUnderTheClaimKeepsItsWay) {
    AfterLossesUnderTheClaim([this](int losses) {
        {
            DbTransaction work(DbTransaction::StatementFailure::EndsTheWork);
            EXPECT_EQ(work.IsOpen(), losses == 1);
            if (work.IsOpen()) {
                EXPECT_TRUE(ODBC_RunSQL("INSERT INTO t VALUES (1)", true));
                EXPECT_TRUE(work.NoneFailed());
                EXPECT_FALSE(ODBC_RunSQL("INSERT INTO t VALUES (1)", true));
                EXPECT_FALSE(work.NoneFailed());
                EXPECT_FALSE(ODBC_RunSQL("INSERT INTO t VALUES (2)", true)) << "the first failure ends the work";
            }
            EXPECT_FALSE(work.Commit());
        }
        EXPECT_EQ(Column("SELECT k::text FROM t ORDER BY k"), Texts{});
        // Reported once: the COMMIT refused after the failure, or the BEGIN that failed.
        const Texts logged = LoggedTexts();
        ASSERT_EQ(logged.size(), 1u) << ::testing::PrintToString(logged);
        EXPECT_NE(logged[0].find(losses == 1 ? "SQL:COMMIT" : "SQL:BEGIN"), std::string::npos) << logged[0];
        EXPECT_EQ(ReturnRec("SELECT 1"), Variant(1));
        EXPECT_EQ(IdleInTransaction(), "0");
    });
}

// A chained COMMIT or ROLLBACK would open the next transaction under the layer's eyes: it is
// refused with a clear error, as a statement the server refuses is. Work that ends at its first
// failure ends there.
TEST_F(TransactionFault, ChainedEndsAreRefusedAsAFailingStatement) {
    Exec("CREATE TABLE t (k integer PRIMARY KEY)");
    {
        DbTransaction work(DbTransaction::StatementFailure::EndsTheWork);
        ASSERT_TRUE(ODBC_RunSQL("INSERT INTO t VALUES (1)"));
        EXPECT_FALSE(ODBC_RunSQL("COMMIT AND CHAIN"));
        EXPECT_FALSE(ODBC_RunSQL("INSERT INTO t VALUES (2)", true));
        EXPECT_FALSE(work.Commit());
    }
    EXPECT_EQ(Column("SELECT k::text FROM t ORDER BY k"), Texts{});
    const Texts logged = LoggedTexts();
    ASSERT_FALSE(logged.empty());
    EXPECT_NE(logged[0].find("COMMIT AND CHAIN and ROLLBACK AND CHAIN are not supported"), std::string::npos)
        << logged[0];
    EXPECT_EQ(IdleInTransaction(), "0");
}

TEST_F(TransactionFault, ReadersInsideALostTransactionFailToo) {
    ASSERT_TRUE(ODBC_RunSQL("BEGIN"));
    Apply(Fault::EndBackend);
    EXPECT_EQ(ReturnRec("SELECT 1"), Variant());  // not Null: the read failed
    EXPECT_EQ(ReturnRec("SELECT 1"), Variant());  // and it still does: no reconnect inside
    EXPECT_TRUE(ODBC_RunSQL("ROLLBACK"));
    EXPECT_EQ(ReturnRec("SELECT 1"), Variant(1));
    EXPECT_EQ(LoggedTexts().size(), 1u) << "the loss is reported where it was met, once";
}

TEST_F(TransactionFault, ErrorsCarryTheirServerStateAndStatement) {
    Exec("CREATE TABLE t (k integer PRIMARY KEY); INSERT INTO t VALUES (1)");
    struct Case {
        const char* sql;
        int number;
        const char* sqlState;
    };
    const Case cases[] = {
        {"INSERT INTO t VALUES (1)", kErrDatabase, "23505"},
        {"SELECT * FROM nosuch", kErrDatabase, "42P01"},
        {"SELEC 1", kErrDatabase, "42601"},
        {"SELECT 1/0", kErrDatabase, "22012"},
    };
    for (const Case& c : cases) {
        try {
            ODBC_Connection()->Exec(c.sql);
            ADD_FAILURE() << c.sql << " ran";
        } catch (const DbError& e) {
            EXPECT_EQ(e.number(), c.number) << c.sql;
            EXPECT_EQ(e.sqlState(), c.sqlState) << c.sql;
            EXPECT_EQ(e.statement(), c.sql);
            EXPECT_FALSE(e.IsConnectionLost());
        }
    }
    // The backend ends under the statement (one ended while the connection was idle is found so
    // before the next statement, which goes over a new connection).
    const std::string ending = "SELECT pg_terminate_backend(pg_backend_pid())";
    try {
        ODBC_Connection()->Exec(ending);
        ADD_FAILURE() << "ran on an ended backend";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.IsConnectionLost()) << e.number() << " " << e.sqlState();
        EXPECT_EQ(e.statement(), ending);
    }
}

}  // namespace
}  // namespace ostrel
