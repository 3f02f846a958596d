// Work that must stand together: all of it is kept, or none, alone or inside a caller's
// transaction, and a lost connection is never reported as kept.

#include "foundation/db/transaction.h"

#include <gtest/gtest.h>

#include "foundation/db/gendb.h"
#include "tests/support/captured_reports.h"
#include "tests/support/db_fixture.h"

namespace ostrel {
namespace {

using Texts = std::vector<std::string>;

class Transaction : public testing::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        Exec("CREATE TABLE work_rows (n integer PRIMARY KEY)");
    }
    static bool Insert(int n) { return ODBC_RunSQL("INSERT INTO work_rows VALUES (" + std::to_string(n) + ")", true); }
    Texts Rows() const { return Column("SELECT n FROM work_rows ORDER BY n"); }
    void EndBackend() const {
        Exec(
            "SELECT pg_terminate_backend(pid, 10000) FROM pg_stat_activity WHERE datname = current_database() "
            "AND pid <> pg_backend_pid()");
    }
};

TEST_F(Transaction, KeepsAllOrNothing) {
    {
        DbTransaction work;
        ASSERT_TRUE(work.IsOpen());
        ASSERT_TRUE(Insert(1) && Insert(2));
        EXPECT_TRUE(work.Commit());
    }
    {
        DbTransaction work;  // left without a commit, as when a routine fails midway
        ASSERT_TRUE(Insert(3));
        EXPECT_FALSE(Insert(1));  // a duplicate takes back only itself
    }
    {
        DbTransaction work;
        ASSERT_TRUE(Insert(4));
        work.Rollback();
        EXPECT_FALSE(work.Commit()) << "nothing is left to keep";
    }
    EXPECT_EQ(Rows(), (Texts{"1", "2"}));
}

// Nothing runs under a savepoint right after BEGIN: a first statement that fails is taken back
// by beginning the transaction again, as the caller began it, and the work goes on in it.
TEST_F(Transaction, AFailingFirstStatementLeavesTheTransactionAsBegun) {
    ASSERT_TRUE(ODBC_RunSQL("BEGIN ISOLATION LEVEL SERIALIZABLE"));
    const uint64_t number = ODBC_Connection()->TransactionNumber();
    EXPECT_FALSE(ODBC_RunSQL("SELECT 1/0", true));
    EXPECT_EQ(ReturnRec("SELECT current_setting('transaction_isolation')"), Variant("serializable"));
    EXPECT_EQ(ODBC_Connection()->TransactionNumber(), number) << "still the caller's transaction";
    ASSERT_TRUE(Insert(1));
    EXPECT_FALSE(Insert(1));
    ASSERT_TRUE(Insert(2));
    EXPECT_TRUE(ODBC_RunSQL("COMMIT"));
    EXPECT_EQ(Rows(), (Texts{"1", "2"}));
}

// Savepoints of ours stand one above the other for a while and are let go together: a failure
// at any height, and one of a text the server cannot read, takes back only itself, and the
// caller's own savepoint still works among them.
TEST_F(Transaction, EachOfManyStatementsTakesBackOnlyItself) {
    DbTransaction work;
    Texts kept;
    for (int n = 1; n <= 40; ++n) {
        ASSERT_TRUE(Insert(n));
        EXPECT_FALSE(Insert(n)) << n;
        if (n % 7 == 0) {
            EXPECT_FALSE(ODBC_RunSQL("INSERT INTO work_rows VALUES (", true)) << n;
        }
        kept.push_back(std::to_string(n));
    }
    ASSERT_TRUE(ODBC_RunSQL("SAVEPOINT mine"));
    ASSERT_TRUE(Insert(41));
    EXPECT_FALSE(Insert(41));
    ASSERT_TRUE(ODBC_RunSQL("ROLLBACK TO SAVEPOINT mine"));
    ASSERT_TRUE(Insert(42));
    EXPECT_TRUE(work.Commit());
    kept.push_back("42");
    EXPECT_EQ(Rows(), kept);
}

TEST_F(Transaction, TellsWhetherAnyStatementOfTheWorkFailed) {
    DbTransaction work;
    ASSERT_TRUE(Insert(1));
    EXPECT_TRUE(work.NoneFailed());
    EXPECT_TRUE(ReturnRec("SELECT no_such_column FROM work_rows", false, true).IsEmpty());  // a read counts too
    ASSERT_TRUE(Insert(2));
    EXPECT_FALSE(work.NoneFailed()) << "a later success does not hide the failure";
    {
        DbTransaction inner;  // a failure before the inner work began is not the inner work's
        EXPECT_TRUE(inner.NoneFailed());
    }
    work.Rollback();
    EXPECT_FALSE(work.NoneFailed()) << "work taken back is not whole";
}

TEST_F(Transaction, InsideTheCallersTransactionItIsASavepoint) {
    ASSERT_TRUE(ODBC_RunSQL("BEGIN"));
    ASSERT_TRUE(Insert(1));
    {
        DbTransaction kept;
        ASSERT_TRUE(Insert(2));
        EXPECT_TRUE(kept.Commit());
    }
    {
        DbTransaction dropped;
        ASSERT_TRUE(Insert(3));
    }
    ASSERT_TRUE(ODBC_RunSQL("COMMIT"));
    EXPECT_EQ(Rows(), (Texts{"1", "2"}));

    ASSERT_TRUE(ODBC_RunSQL("BEGIN"));
    {
        DbTransaction inner;
        ASSERT_TRUE(Insert(5));
        EXPECT_TRUE(inner.Commit());
    }
    ASSERT_TRUE(ODBC_RunSQL("ROLLBACK"));
    EXPECT_EQ(Rows(), (Texts{"1", "2"})) << "the caller's rollback takes the inner work with it";
}

TEST_F(Transaction, ALostConnectionIsNeverReportedAsKept) {
    {
        DbTransaction work;
        ASSERT_TRUE(Insert(1));
        EndBackend();
        EXPECT_FALSE(Insert(2));
        EXPECT_FALSE(work.Commit());
    }
    {
        DbTransaction work;  // the layer connects afresh once the lost transaction has ended
        ASSERT_TRUE(work.IsOpen());
        ASSERT_TRUE(Insert(3));
        EXPECT_TRUE(work.Commit());
    }
    EXPECT_EQ(Rows(), (Texts{"3"}));
}

// Work that cannot connect does not begin, and the connect's report is the only one.
TEST_F(Transaction, WorkWithoutAConnectionIsReportedOnce) {
    ODBC_Disconnect();
    const std::string allow = "ALTER DATABASE " + db.name() + " WITH ALLOW_CONNECTIONS ";
    testsupport::RunSuperuserSql("postgres", allow + "false");
    const testing::CapturedReports reports;
    {
        DbTransaction work(DbTransaction::StatementFailure::EndsTheWork);
        EXPECT_FALSE(work.IsOpen());
        EXPECT_FALSE(work.NoneFailed());
        EXPECT_FALSE(work.Commit());
    }
    testsupport::RunSuperuserSql("postgres", allow + "true");
    const Texts& reported = testing::CapturedReports::Texts();
    ASSERT_EQ(reported.size(), 1u) << ::testing::PrintToString(reported);
    EXPECT_EQ(reported[0].rfind("ODBC_Connection(): Error ", 0), 0u) << reported[0];
}

// Work whose outcome was not known is found by a read of the row it writes: on file, not on
// file, or not known while the read itself fails.
TEST_F(Transaction, TheOutcomeOnFileIsReadFromTheRowTheWorkWrites) {
    ASSERT_TRUE(Insert(1));
    const std::string row = "SELECT n FROM work_rows WHERE n = ";
    EXPECT_EQ(OutcomeOnFile(ReturnRec(row + "1")), WorkOutcome::Kept);
    EXPECT_EQ(OutcomeOnFile(ReturnRec(row + "2")), WorkOutcome::NotKept);
    EXPECT_EQ(OutcomeOnFile(ReturnRec("SELECT n FROM no_such_rows WHERE n = 1", false, true)), WorkOutcome::NotKnown);
}

// Work that only reads gets no transaction id from the server, so that its COMMIT has nothing
// to write to the disk; its first write gets one, which the layer learns before the COMMIT.
TEST_F(Transaction, WorkThatOnlyReadsIsGivenNoTransactionId) {
    for (const auto failure :
         {DbTransaction::StatementFailure::TakesBackItself, DbTransaction::StatementFailure::EndsTheWork}) {
        DbTransaction work(failure);
        ASSERT_TRUE(work.IsOpen());
        EXPECT_EQ(ReturnRec("SELECT count(*) FROM work_rows").ToLong(), 0);
        EXPECT_TRUE(ReturnRec("SELECT pg_current_xact_id_if_assigned()::text").IsNull());
        ASSERT_TRUE(Insert(1));
        EXPECT_FALSE(ReturnRec("SELECT pg_current_xact_id_if_assigned()::text").IsNull());
        work.Rollback();
    }
}

// Work that must follow a transaction's outcome runs once the transaction has ended, however
// it ends, and outside it; at once when none is open.
TEST_F(Transaction, WorkAfterTheTransactionWaitsForItsEnd) {
    Texts ran;
    auto note = [&ran](const std::string& what) {
        return [&ran, what] { ran.push_back(what + (ODBC_Connection()->InTransaction() ? " inside" : "")); };
    };
    AfterTransactionEnds(note("no transaction"));
    {
        DbTransaction work;
        ASSERT_TRUE(Insert(1));
        AfterTransactionEnds(note("kept"));
        {
            DbTransaction inner;
            AfterTransactionEnds(note("inner"));
            EXPECT_TRUE(inner.Commit());
        }
        EXPECT_EQ(ran, Texts{"no transaction"}) << "nothing runs before the transaction's end";
        EXPECT_TRUE(work.Commit());
    }
    {
        DbTransaction work;
        AfterTransactionEnds(note("taken back"));
    }
    {
        DbTransaction work;
        ASSERT_TRUE(Insert(2));
        AfterTransactionEnds(note("lost"));
        EndBackend();
        EXPECT_FALSE(work.Commit());
    }
    EXPECT_EQ(ran, (Texts{"no transaction", "kept", "inner", "taken back", "lost"}));
}

// The rows of the open transaction that were written under a savepoint: they carry the
// savepoint's own transaction id, taken after the top one. Read on the work's own connection.
std::string RowsWrittenUnderASavepoint() {
    return ReturnRec(
               "SELECT coalesce(string_agg(n::text, ',' ORDER BY n), '') FROM work_rows "
               "WHERE xmin::text::bigint > pg_current_xact_id()::text::bigint % 4294967296")
        .ToText();
}

TEST_F(Transaction, WorkThatEndsAtItsFirstFailureTakesNoSavepoints) {
    {
        DbTransaction work(DbTransaction::StatementFailure::EndsTheWork);
        ASSERT_TRUE(Insert(1) && Insert(2));
        EXPECT_EQ(RowsWrittenUnderASavepoint(), "");
        {
            DbTransaction nested;  // follows the transaction's way, and still stands apart
            ASSERT_TRUE(Insert(3));
            EXPECT_FALSE(Insert(3));
            EXPECT_FALSE(Insert(4)) << "after a failure nothing of the nested work runs";
        }
        ASSERT_TRUE(Insert(5)) << "the nested work's rollback leaves the transaction usable";
        EXPECT_EQ(RowsWrittenUnderASavepoint(), "");
        EXPECT_TRUE(work.Commit());
    }
    EXPECT_EQ(Rows(), (Texts{"1", "2", "5"}));
    {
        DbTransaction work(DbTransaction::StatementFailure::EndsTheWork);
        ASSERT_TRUE(Insert(6));
        EXPECT_FALSE(Insert(1));
        EXPECT_FALSE(Insert(7)) << "the first failure ends the work";
        EXPECT_FALSE(ReturnRec("SELECT count(*) FROM work_rows", false, true).IsNumber());
        EXPECT_FALSE(work.NoneFailed());
        EXPECT_FALSE(work.Commit()) << "failed work is never reported as kept";
    }
    {
        // The next transaction takes its savepoints again (from its second statement: the
        // first is taken back by beginning again).
        DbTransaction work;
        ASSERT_TRUE(Insert(8));
        ASSERT_TRUE(Insert(9));
        EXPECT_FALSE(Insert(1));
        EXPECT_EQ(RowsWrittenUnderASavepoint(), "9");
        EXPECT_TRUE(work.Commit());
    }
    EXPECT_EQ(Rows(), (Texts{"1", "2", "5", "8", "9"}));
}

// The failure that ends the work is reported once: what follows it is neither sent nor
// reported, whichever runner or reader meets it, and the work is still not kept.
TEST_F(Transaction, TheFailureThatEndsTheWorkIsReportedOnce) {
    const auto followers = [] {
        EXPECT_FALSE(ODBC_RunSQL("INSERT INTO work_rows VALUES (7)"));
        EXPECT_EQ(ReturnRec("SELECT count(*) FROM work_rows"), Variant());
        EXPECT_EQ(SQLRecsToDelimStr("SELECT n FROM work_rows", "", ",", false), "");
        Variant n;
        EXPECT_EQ(ODBC_ReturnRecs("SELECT n FROM work_rows", {{Variant(0), &n}}), Variant());
        EXPECT_EQ(GetNextAutoID("tblItems"), 0);
    };
    ASSERT_TRUE(Insert(1));
    {
        DbTransaction work(DbTransaction::StatementFailure::EndsTheWork);
        ASSERT_TRUE(Insert(2));
        EXPECT_FALSE(ODBC_RunSQL("INSERT INTO work_rows VALUES (1)"));  // refused: the work ends here
        followers();
        EXPECT_FALSE(work.NoneFailed());
    }
    {
        DbTransaction work(DbTransaction::StatementFailure::EndsTheWork);
        ASSERT_TRUE(Insert(3));
        EndBackend();
        EXPECT_FALSE(ODBC_RunSQL("INSERT INTO work_rows VALUES (4)"));  // the loss ends the work
        followers();
        EXPECT_FALSE(work.Commit());
    }
    EXPECT_EQ(Rows(), (Texts{"1"}));
    const Texts logged = LoggedTexts();
    ASSERT_EQ(logged.size(), 2u) << ::testing::PrintToString(logged);
    EXPECT_NE(logged[0].find("duplicate key"), std::string::npos) << logged[0];
    EXPECT_NE(logged[1].find("INSERT INTO work_rows VALUES (4)"), std::string::npos) << logged[1];
}

}  // namespace
}  // namespace ostrel
