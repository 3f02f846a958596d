// The later generation's error logger: the code error log row and the error box, nothing
// posted to the application event log.

#include "foundation/session/gen2_error_log.h"

#include <gtest/gtest.h>

#include "foundation/db/gen2_sql_runners.h"
#include "foundation/session/error_log.h"
#include "foundation/session/gen2_startup.h"
#include "platform/os/event_log.h"
#include "tests/support/station_fixture.h"

namespace ostrel {
namespace {

using Texts = std::vector<std::string>;

// Listens to the application event log through a hook, so that a test can show that nothing was
// posted there.
class Gen2ErrorLog : public testing::StationTest {
protected:
    void SetUp() override {
        // The station's own set-up runs first; the hook and the logger are then put on top of it.
        StationTest::SetUp();
        previousHook_ =
            os::SetEventLogHook([this](std::string_view text, os::EventLevel) { posted.emplace_back(text); });
        gen2::InstallErrorLogger();
    }
    void TearDown() override {
        // The hook captures this fixture, so it must be replaced before the object goes away, or a
        // later post would write to a destroyed list.
        os::SetEventLogHook(previousHook_);
        StationTest::TearDown();
    }

    Texts posted;  // what reached the application event log

private:
    os::EventLogHook previousHook_;
};

TEST_F(Gen2ErrorLog, WritesTheRowAndShowsTheBoxButPostsNothing) {
    gen2::LogError("It's down");
    // Called through the foundation's function, yet it reaches the installed logger: it adds the
    // second row and the second box.
    LogErrorDetails(5, "Bad thing", "clList:LocateVal");  // the libraries' reports end here too
    EXPECT_EQ(LoggedTexts(), (Texts{"JAZ:T:'It''s down'", "JAZ:T:'[clList:LocateVal] 5 - Bad thing'"}));
    ASSERT_EQ(sleeps.size(), 2u);
    EXPECT_EQ(sleeps[0].milliseconds, 2000);
    EXPECT_EQ(sleeps[0].screen[4], "Server Error Occurr>");
    EXPECT_EQ(sleeps[0].screen[5], " (Logged to table)  ");
    EXPECT_EQ(posted, Texts{});

    // The foundation's logger, for contrast, posts each error.
    InstallErrorLogger();
    // Proves that the hook works, without which the empty lists in these tests would mean nothing.
    LogError("first generation");
    EXPECT_EQ(posted, Texts{"first generation"});
}

TEST_F(Gen2ErrorLog, AFailedStatementIsReportedUnlessAskedNotTo) {
    // The second argument silences the report, both row and box, but the false result still tells
    // the caller of the failure.
    EXPECT_FALSE(gen2::ODBC_RunSQL("UPDATE nosuch SET x = 1", true));
    EXPECT_EQ(LoggedTexts(), Texts{});
    EXPECT_TRUE(sleeps.empty());

    // The same statement without it leaves one row, holding the database's message and the SQL
    // text, and one box of two seconds.
    EXPECT_FALSE(gen2::ODBC_RunSQL("UPDATE nosuch SET x = 1"));
    EXPECT_EQ(
        LoggedTexts(),
        Texts{"JAZ:T:'ODBC_RunSQL(): Error 3001 - relation \"nosuch\" does not exist SQL:UPDATE nosuch SET x = 1'"});
    ASSERT_EQ(sleeps.size(), 1u);
    EXPECT_EQ(sleeps[0].milliseconds, 2000);
    EXPECT_EQ(posted, Texts{});
}

TEST_F(Gen2ErrorLog, LongMessagesAreCutTo3900Characters) {
    // Exactly 3900 characters come before the tail, so one character too many in the cut would
    // show.
    gen2::LogError(std::string(3900, 'a') + "never stored");
    EXPECT_EQ(LoggedTexts(), Texts{"JAZ:T:'" + std::string(3900, 'a') + "'"});
}

TEST_F(Gen2ErrorLog, TheRowOutlivesARollbackOfTheCallersTransaction) {
    Exec("CREATE TABLE t (k integer PRIMARY KEY)");
    ASSERT_TRUE(gen2::ODBC_RunSQL("BEGIN"));
    ASSERT_TRUE(gen2::ODBC_RunSQL("INSERT INTO t VALUES (1)"));
    // A PostgreSQL rollback undoes whatever was written inside the transaction. The row can
    // outlive it only if it is written outside the caller's transaction.
    gen2::LogError("inside the transaction");
    ASSERT_TRUE(gen2::ODBC_RunSQL("ROLLBACK"));
    // The caller's own insert is gone, which shows that the rollback really took place.
    EXPECT_EQ(Column("SELECT count(*) FROM t"), Texts{"0"});
    EXPECT_EQ(LoggedTexts(), Texts{"JAZ:T:'inside the transaction'"});
}

TEST_F(Gen2ErrorLog, ALogThatCannotBeWrittenDoesNotReportItselfWithoutEnd) {
    Exec("ALTER TABLE tblCodeErrorLog RENAME TO tblCodeErrorLogAway");
    gen2::LogError("first");  // its row fails; the report of that failure is dropped
    LogString("second");
    EXPECT_EQ(sleeps.size(), 1u) << "one box, for the error itself";
    Exec("ALTER TABLE tblCodeErrorLogAway RENAME TO tblCodeErrorLog");
    gen2::LogError("third");
    EXPECT_EQ(LoggedTexts(), Texts{"JAZ:T:'third'"});
    EXPECT_EQ(posted, Texts{});
}

TEST_F(Gen2ErrorLog, StartUpInstallsThisGenerationsLogger) {
    InstallErrorLogger();  // the foundation's, as a program has before start-up
    // Start-up has to replace the logger installed above, and its second argument becomes the tag
    // in the log rows.
    gen2::App_Startup(db.connection_string(), "OstrelPrecoded");
    ASSERT_GT(GetSessionXID(), 0);
    LogError("after start-up");
    EXPECT_EQ(LoggedTexts(), Texts{"JAZ:OstrelPrecoded:'after start-up'"});
    // The foundation's logger would have posted this error, so an empty list shows which logger
    // was in place.
    EXPECT_EQ(posted, Texts{});
}

}  // namespace
}  // namespace ostrel
