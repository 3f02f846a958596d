// A packing terminal is switched off in the middle of its pallet's commit: its program dies
// (SIGKILL) with its cartons in the shared work table and its session never ended. The next
// program to start clears that session's work rows, and leaves alone those of a session whose
// program is still connected.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/runner/program_run.h"
#include "tests/support/file_text.h"
#include "tests/support/pg_connection.h"
#include "tests/support/test_database.h"

namespace ostrel {
namespace {

namespace fs = std::filesystem;
using testsupport::PgConnection;
using testsupport::TestDatabase;
using Texts = std::vector<std::string>;

// One terminal of the session packer, with the events of its script.
struct Terminal {
    fs::path work;

    explicit Terminal(const std::string& events) {
        std::string pattern = (fs::temp_directory_path() / "ostrel-killed-XXXXXX").string();
        work = ::mkdtemp(pattern.data());
        fs::create_directory(work / "home");
        std::ofstream(work / "script") << events;
    }
    ~Terminal() { fs::remove_all(work); }

    pid_t Start(const TestDatabase& db) const {
        return e2e::StartProgram(std::getenv("OSTREL_SESSION_RUN"),
                                 {{"RFTERM_BACKEND", "script"},
                                  {"RFTERM_SCRIPT", (work / "script").string()},
                                  {"RFTERM_TRANSCRIPT", (work / "transcript").string()},
                                  {"OSTREL_CONNECTION", db.connection_string()},
                                  {"OSTREL_HOME", (work / "home").string()}});
    }
};

// Waits up to a minute and a half for the condition; false when it never held.
template <class Condition>
bool Eventually(Condition condition) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

TEST(KilledTerminal, TheNextStartClearsItsWorkRowsButNotThoseOfARunningProgram) {
    ASSERT_NE(std::getenv("OSTREL_SESSION_RUN"), nullptr);
    const TestDatabase db;
    const fs::path source(testsupport::SourceDir());
    for (const char* file : {"01_demo.sql", "02_containers.sql", "07_packer.sql", "20_users.sql"})
        testsupport::RunSuperuserSql(db.name(), testsupport::ReadFileText(source / "db/demo" / file));
    testsupport::RunSuperuserSql(db.name(),
                                 testsupport::ReadFileText(source / "tests/e2e/OstrelSessionRun/rows/pack_rows.sql"));
    // Cartons 5530 and 5531 are on file; session 115991's program is running with a carton of
    // its own in the work table.
    testsupport::RunSuperuserSql(
        db.name(),
        "INSERT INTO tblItemAddlPackData (ItemXID, CartonRef, PackerShedRef, BatchXID, BatchRevNum, GradingLineBinID, "
        "EmployeeID) VALUES (115230, 5530, '01', 100501, 0, 100401, 1), (115231, 5531, '01', 100501, 0, 100401, 1);"
        "INSERT INTO tblDBSessions (SessionXID, LocalHumanIDCode, Terminated) VALUES (115991, 'PACK-B', 0);"
        "INSERT INTO tblTempJAZPack (SessionID, PackerShedRef, BlockCode, CartonSerial, WorkerCode, ItemXID, IsNew, "
        "SummaryXID, MiscXID) VALUES (115991, '01', '-', 5599, '12', NULL, 1, 100401, 100501)");
    const PgConnection running(db.conninfo() + " application_name='ostrel session 115991'");
    const PgConnection watcher(db);
    const auto workRows = [&] {
        return watcher.Column("SELECT SessionID || ':' || CartonSerial FROM tblTempJAZPack ORDER BY 1");
    };

    // The first terminal scans both cartons onto a new pallet and finishes it later: the
    // commit waits to write the cartons' pack data, held here, and the terminal dies meanwhile.
    PgConnection holder(db);
    holder.Run("BEGIN");
    holder.Run("LOCK TABLE tblItemAddlPackData IN SHARE MODE");
    const Terminal killed(
        "text pack42\nkey 1\nkey 1\nscan CODE_128 L01\nscan CODE_128 K71\nkey .\nscan CODE_128 E12005530\n"
        "scan CODE_128 E12005531\nkey 2\nkey ENTER\nkey ENTER\nkey 2\nkey .\n");
    const pid_t program = killed.Start(db);
    ASSERT_GT(program, 0);
    const bool waited = Eventually([&] {
        return watcher
                   .Value(
                       "SELECT count(*) FROM pg_locks l JOIN pg_stat_activity a ON a.pid = l.pid "
                       "WHERE NOT l.granted AND a.datname = current_database()")
                   .value_or("0") != "0";
    });
    ::kill(program, SIGKILL);
    EXPECT_EQ(e2e::WaitProgram(program), 128 + SIGKILL);
    holder.Run("ROLLBACK");
    ASSERT_TRUE(waited) << "the commit never waited to write the cartons";
    const std::string session =
        watcher.Value("SELECT max(SessionXID) FROM tblDBSessions WHERE SessionXID <> 115991").value_or("");
    ASSERT_FALSE(session.empty());
    // Its server process goes once it finds its program gone.
    ASSERT_TRUE(Eventually([&] {
        return watcher
                   .Value("SELECT count(*) FROM pg_stat_activity WHERE application_name = 'ostrel session " + session +
                          "'")
                   .value_or("") == "0";
    }));
    ASSERT_EQ(workRows(), (Texts{"115991:5599", session + ":005530", session + ":005531"}))
        << "the killed terminal left its cartons in the work table";

    // Another terminal signs in and leaves.
    const Terminal next("text pack42\nkey .\n");
    EXPECT_EQ(e2e::WaitProgram(next.Start(db)), 0);
    EXPECT_EQ(workRows(), Texts{"115991:5599"});
    EXPECT_EQ(watcher.Column("SELECT Terminated::text FROM tblDBSessions WHERE SessionXID IN (115991, " + session +
                             ") ORDER BY SessionXID"),
              (Texts{"0", "0"}))
        << "the session rows stay as they were";
}

}  // namespace
}  // namespace ostrel
