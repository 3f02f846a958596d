// A packing terminal is switched off in the middle of its pallet's commit: its program dies
// (SIGKILL) with its cartons in the shared work table and its session never ended. Once its
// lock has been free for the grace period, the next program to start clears that session's
// work rows, and leaves alone those of a session whose program is still connected; a loader
// of the same cartons frees them without another start. So too the session's own objects: those
// of a terminal killed at its menu, and of stock control, which never ends its session, go.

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
#include "tests/e2e/runner/transcript_view.h"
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

    // The session packer unless another program is named, with its settings.
    pid_t Start(const TestDatabase& db, const char* program = std::getenv("OSTREL_SESSION_RUN"),
                e2e::ProgramEnv settings = {}) const {
        settings.insert(settings.end(), {{"RFTERM_BACKEND", "script"},
                                         {"RFTERM_SCRIPT", (work / "script").string()},
                                         {"RFTERM_TRANSCRIPT", (work / "transcript").string()},
                                         {"OSTREL_CONNECTION", db.connection_string()},
                                         {"OSTREL_HOME", (work / "home").string()}});
        return e2e::StartProgram(program, settings);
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

// Whether the terminal's script has come to a hold, within a minute and a half.
bool WaitsAtHold(const Terminal& terminal) {
    return Eventually([&] {
        for (const std::string& line : e2e::ReadLines((terminal.work / "transcript").string()))
            if (line.starts_with("hold ")) return true;
        return false;
    });
}

// Whether the server process of the session's program has gone, within a minute and a half.
bool ConnectionGone(const PgConnection& watcher, const std::string& session) {
    return Eventually([&] {
        return watcher
                   .Value("SELECT count(*) FROM pg_stat_activity WHERE application_name = 'ostrel session " + session +
                          "'")
                   .value_or("") == "0";
    });
}

// The demo pack-house with the session packer's rows: cartons 5530 and 5531 on file.
void FillPackerRows(const TestDatabase& db) {
    const fs::path source(testsupport::SourceDir());
    for (const char* file : {"01_demo.sql", "02_containers.sql", "07_packer.sql", "20_users.sql"})
        testsupport::RunSuperuserSql(db.name(), testsupport::ReadFileText(source / "db/demo" / file));
    testsupport::RunSuperuserSql(db.name(),
                                 testsupport::ReadFileText(source / "tests/e2e/OstrelSessionRun/rows/pack_rows.sql"));
}

TEST(KilledTerminal, TheNextStartClearsItsWorkRowsButNotThoseOfARunningProgram) {
    ASSERT_NE(std::getenv("OSTREL_SESSION_RUN"), nullptr);
    const TestDatabase db;
    FillPackerRows(db);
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
    running.Run("SELECT sp_lib_ClaimSession(115991)");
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
    ASSERT_TRUE(ConnectionGone(watcher, session));
    ASSERT_EQ(workRows(), (Texts{"115991:5599", session + ":005530", session + ":005531"}))
        << "the killed terminal left its cartons in the work table";

    // Another terminal signs in and leaves, the grace period over.
    watcher.Run("UPDATE tblSharedGlobal SET LostSessionGraceSecs = 0");
    const Terminal next("text pack42\nkey .\n");
    EXPECT_EQ(e2e::WaitProgram(next.Start(db)), 0);
    EXPECT_EQ(workRows(), Texts{"115991:5599"});
    EXPECT_EQ(watcher.Column("SELECT Terminated::text FROM tblDBSessions WHERE SessionXID IN (115991, " + session +
                             ") ORDER BY SessionXID"),
              (Texts{"0", "0"}))
        << "the session rows stay as they were";
}

// A packing terminal is switched off while it waits at its pallet's fill question, its cartons
// loaded and held. Another terminal, started meanwhile, finds them held for the grace period;
// once it is over, that terminal's own commit of the cartons frees and packs them.
TEST(KilledTerminal, ItsLoadedCartonsAreHeldForTheGracePeriodThenFreed) {
    ASSERT_NE(std::getenv("OSTREL_SESSION_RUN"), nullptr);
    const TestDatabase db;
    FillPackerRows(db);
    const PgConnection watcher(db);
    watcher.Run("UPDATE tblSharedGlobal SET LostSessionGraceSecs = 3");
    const std::string scans =
        "text pack42\nkey 1\nkey 1\nscan CODE_128 L01\nscan CODE_128 K71\nkey .\nscan CODE_128 E12005530\n"
        "scan CODE_128 E12005531\n";
    const Terminal killed(scans + "key 2\nkey ENTER\nhold " + (fs::temp_directory_path() / "never").string() + "\n");
    const pid_t program = killed.Start(db);
    ASSERT_GT(program, 0);
    ASSERT_TRUE(WaitsAtHold(killed));
    const std::string session = watcher.Value("SELECT max(SessionXID) FROM tblDBSessions").value_or("");
    const std::string heldRows = "SELECT count(*) FROM v_HeldLabelData WHERE SessionID = " + session;
    ASSERT_EQ(watcher.Value(heldRows), "2") << "its cartons are loaded and held";
    ::kill(program, SIGKILL);
    EXPECT_EQ(e2e::WaitProgram(program), 128 + SIGKILL);
    ASSERT_TRUE(ConnectionGone(watcher, session));

    // The next terminal scans the same cartons and waits at its confirmation: its start found
    // the killed session's lock free, and the cartons stay held for the grace period.
    const fs::path release = fs::temp_directory_path() / ("ostrel-killed-go-" + session);
    fs::remove(release);
    const Terminal next(scans + "hold " + release.string() + "\nkey 2\nkey ENTER\nkey ENTER\nkey 2\nkey .\n");
    const pid_t nextProgram = next.Start(db);
    ASSERT_GT(nextProgram, 0);
    ASSERT_TRUE(WaitsAtHold(next));
    EXPECT_EQ(watcher.Value(heldRows), "2") << "held within the grace period";
    EXPECT_EQ(watcher.Value("SELECT (LostSince IS NOT NULL)::text FROM tblDBSessions WHERE SessionXID = " + session),
              "true");
    ASSERT_TRUE(Eventually([&] {
        return watcher
                   .Value(
                       "SELECT (LostSince < localtimestamp - LostSessionGrace())::text FROM tblDBSessions "
                       "WHERE SessionXID = " +
                       session)
                   .value_or("") == "true";
    }));
    std::ofstream(release) << "go\n";
    EXPECT_EQ(e2e::WaitProgram(nextProgram), 0);
    fs::remove(release);

    EXPECT_EQ(watcher.Value(heldRows), "0") << "freed by the loader's sweep";
    const Texts pallets = watcher.Column(
        "SELECT coalesce(p.OtherCode::text, '-') FROM tblItemAddlPackData d JOIN tblItems c ON c.ItemXID = d.ItemXID "
        "LEFT JOIN tblItems p ON p.ItemXID = c.ParentItemXID WHERE d.CartonRef IN (5530, 5531) ORDER BY d.CartonRef");
    ASSERT_EQ(pallets.size(), 2u);
    EXPECT_NE(pallets[0], "-") << "packed by the next terminal";
    EXPECT_EQ(pallets[1], pallets[0]);
}

// A packing terminal is switched off at its menu, and stock control is run and left (it never
// ends its session); another terminal stays at its menu. Their objects stay within the grace
// period (a second here); the programs that start once it is over drop those of the two
// sessions gone, and leave the running terminal's alone. The sessions stay unterminated.
TEST(KilledTerminal, ProgramsStartedPastTheGracePeriodDropTheObjectsOfSessionsGone) {
    ASSERT_NE(std::getenv("OSTREL_SESSION_RUN"), nullptr);
    ASSERT_NE(std::getenv("YARDKEEP"), nullptr);
    const TestDatabase db;
    FillPackerRows(db);
    const PgConnection watcher(db);
    watcher.Run("UPDATE tblSharedGlobal SET LostSessionGraceSecs = 1");
    const auto lastSession = [&] { return watcher.Value("SELECT max(SessionXID) FROM tblDBSessions").value_or(""); };
    // "routines|records": the session's routines in the sessions' schema, and its records.
    const auto objects = [&](const std::string& session) {
        return watcher
            .Value(
                "SELECT (SELECT count(*) FROM pg_proc WHERE pronamespace = 'session_objects'::regnamespace AND "
                "proname LIKE '%\\_" +
                session + "') || '|' || (SELECT count(*) FROM tblDBTempObjects WHERE SessionXID = " + session + ")")
            .value_or("");
    };
    const auto signInAndLeave = [&] {
        const Terminal next("text pack42\nkey .\n");
        EXPECT_EQ(e2e::WaitProgram(next.Start(db)), 0);
    };

    const fs::path release = fs::temp_directory_path() / ("ostrel-menu-" + db.name());
    fs::remove(release);
    const Terminal running("text pack42\nhold " + release.string() + "\nkey .\n");
    const pid_t runningProgram = running.Start(db);
    ASSERT_GT(runningProgram, 0);
    ASSERT_TRUE(WaitsAtHold(running));
    const std::string runningSession = lastSession();

    const Terminal killed("text pack42\nhold " + (fs::temp_directory_path() / "never").string() + "\n");
    const pid_t program = killed.Start(db);
    ASSERT_GT(program, 0);
    ASSERT_TRUE(WaitsAtHold(killed));
    const std::string killedSession = lastSession();
    ::kill(program, SIGKILL);
    EXPECT_EQ(e2e::WaitProgram(program), 128 + SIGKILL);
    ASSERT_TRUE(ConnectionGone(watcher, killedSession));

    const Terminal stock("text PACK42\nkey x\nkey .\n");
    EXPECT_EQ(e2e::WaitProgram(stock.Start(db, std::getenv("YARDKEEP"), {{"RFTERM_COLS", "30"}})), 0);
    const std::string stockSession = lastSession();
    ASSERT_TRUE(ConnectionGone(watcher, stockSession));
    EXPECT_EQ(objects(runningSession), "2|2");
    EXPECT_EQ(objects(killedSession), "2|2") << "a killed terminal leaves its objects";
    EXPECT_EQ(objects(stockSession), "5|5") << "stock control leaves its objects";

    // A start finds both gone and marks them; once the grace period is over, the next drops them.
    signInAndLeave();
    ASSERT_TRUE(Eventually([&] {
        return watcher
                   .Value("SELECT count(*) FROM tblDBSessions WHERE SessionXID IN (" + killedSession + ", " +
                          stockSession + ") AND LostSince < localtimestamp - LostSessionGrace()")
                   .value_or("") == "2";
    })) << "the start found the two sessions gone";
    signInAndLeave();
    EXPECT_EQ(objects(killedSession), "0|0");
    EXPECT_EQ(objects(stockSession), "0|0");
    EXPECT_EQ(objects(runningSession), "2|2") << "the running terminal keeps its objects";
    EXPECT_EQ(watcher.Column("SELECT Terminated::text FROM tblDBSessions WHERE SessionXID IN (" + killedSession + ", " +
                             stockSession + ")"),
              (Texts{"0", "0"}));

    std::ofstream(release) << "go\n";
    EXPECT_EQ(e2e::WaitProgram(runningProgram), 0);
    fs::remove(release);
    EXPECT_EQ(watcher.Value("SELECT count(*) FROM pg_proc WHERE pronamespace = 'session_objects'::regnamespace"), "0")
        << "no program left anything behind";
    EXPECT_EQ(watcher.Value("SELECT count(*) FROM tblDBTempObjects"), "0");
}

}  // namespace
}  // namespace ostrel
