// The database is loaded anew while programs run, as `./dev db reset` does with the password
// kept: the programs signed in before find a database whose session numbers start again from
// the beginning. Programs are started one after another, each closed (its terminal gone) while
// the next starts, some before and some after the reload. A program whose session the database
// does not hold any more stops at its next statement and acts under that number no more: it
// makes no objects under it, and never ends the session that a program started since drew
// under the same number. Every program started on a database signs in, however those before
// it ended.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/runner/race_terminal.h"
#include "tests/support/data_rules.h"
#include "tests/support/file_text.h"
#include "tests/support/pg_connection.h"
#include "tests/support/test_database.h"

namespace ostrel {
namespace {

namespace fs = std::filesystem;
using e2e::RaceTerminal;
using testsupport::PgConnection;
using testsupport::TestDatabase;
using Texts = std::vector<std::string>;

// A program, by the setting that names its binary, and its sign-in up to its menu.
struct Program {
    const char* setting;
    const char* signIn;
};
const Program kMixedRun{"OSTREL_MIXED_RUN", "text pack42\n"};
const Program kYardkeep{"YARDKEEP", "text PACK42\nkey x\n"};

// One start: the program, whether the database is loaded anew first (while the program before
// waits at its menu), and whether the program before is closed before this one starts or once
// it has signed in.
struct Start {
    const Program* program;
    bool loadAnew;
    bool closeBeforeFirst;
};

// The demo's pack-house, kept as the template that each load clones.
class DemoTemplate {
public:
    DemoTemplate() {
        const fs::path source(testsupport::SourceDir());
        for (const char* file : {"01_demo.sql", "02_containers.sql", "07_packer.sql", "20_users.sql"})
            testsupport::RunSuperuserSql(db_.name(), testsupport::ReadFileText(source / "db/demo" / file));
    }
    const std::string& name() const { return db_.name(); }

private:
    TestDatabase db_;
};

// The session whose program is connected now, by its connections' name ("" when none is).
std::string RunningSession(const PgConnection& watcher) {
    return watcher
        .Value(
            "SELECT string_agg(DISTINCT substr(application_name, 16), ',') FROM pg_stat_activity "
            "WHERE datname = current_database() AND application_name LIKE 'ostrel session %'")
        .value_or("");
}

TEST(DatabaseLoadedAnew, ProgramsStartedOneAfterAnotherNeverShareASessionNumber) {
    const DemoTemplate demo;
    const TestDatabase db(demo.name());
    const std::vector<Start> starts{
        {&kMixedRun, false, true}, {&kYardkeep, true, true}, {&kMixedRun, true, false}, {&kMixedRun, false, false},
        {&kYardkeep, true, false}, {&kMixedRun, true, true}, {&kYardkeep, false, true}, {&kMixedRun, true, false},
    };

    std::unique_ptr<RaceTerminal> before;
    bool beforeSawLoad = false;  // the database was loaded anew since the program before signed in
    const auto closeBefore = [&] {
        if (!before) return;
        before->Release();  // its script runs out: its terminal is gone
        const int status = before->Finish();
        // Across a load it stops at its next statement; otherwise it ends as a lost terminal does.
        if (beforeSawLoad) {
            EXPECT_EQ(status, 3) << before->Tail();
        }
        before.reset();
    };
    for (size_t n = 0; n < starts.size(); ++n) {
        const Start& start = starts[n];
        SCOPED_TRACE("start " + std::to_string(n + 1));
        if (start.loadAnew) db.LoadAnew(demo.name());
        beforeSawLoad = beforeSawLoad || start.loadAnew;
        if (start.closeBeforeFirst) closeBefore();
        const char* binary = std::getenv(start.program->setting);
        ASSERT_NE(binary, nullptr) << start.program->setting;
        auto next = std::make_unique<RaceTerminal>(binary, std::string(start.program->signIn) + "hold\n");
        next->Start(db);
        ASSERT_TRUE(next->WaitsAtHold()) << "it did not sign in:\n" << next->Tail();
        closeBefore();

        // The program signed in holds its session alone: its row stands unterminated, every
        // object of the sessions' schema is one it recorded, and each it recorded is there.
        const PgConnection watcher(db);
        const std::string session = RunningSession(watcher);
        ASSERT_FALSE(session.empty());
        EXPECT_EQ(
            watcher.Column("SELECT SessionXID || ':' || Terminated FROM tblDBSessions WHERE SessionXID = " + session),
            Texts{session + ":0"});
        EXPECT_EQ(
            watcher.Column("SELECT p.proname || ' ' || coalesce(o.SessionXID::text, 'unrecorded') FROM pg_proc p "
                           "LEFT JOIN tblDBTempObjects o ON lower(o.ObjectName) = 'session_objects.' || p.proname "
                           "WHERE p.pronamespace = 'session_objects'::regnamespace AND o.SessionXID IS DISTINCT FROM " +
                           session + " ORDER BY 1"),
            Texts{});
        EXPECT_EQ(watcher.Column("SELECT o.ObjectName::text FROM tblDBTempObjects o WHERE NOT EXISTS (SELECT 1 FROM "
                                 "pg_proc p WHERE p.pronamespace = 'session_objects'::regnamespace AND "
                                 "'session_objects.' || p.proname = lower(o.ObjectName)) ORDER BY 1"),
                  Texts{});
        before = std::move(next);
        beforeSawLoad = false;
    }
    closeBefore();
    const PgConnection watcher(db);
    const std::vector<testsupport::BrokenRule> broken = testsupport::BrokenDataRules(watcher);
    EXPECT_TRUE(broken.empty()) << testsupport::Describe(broken);
}

}  // namespace
}  // namespace ostrel
