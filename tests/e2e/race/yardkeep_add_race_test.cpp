// Two stock-control terminals add the same free pallet to two records at once (two
// consignments; a consignment and a transfer). The test holds the pallet's item row until
// both programs wait on it, then lets them go: one adds the pallet, the other is told which
// record has it, and the pallet is in one only. And a pallet added while the consignment is
// being sent stays out of it.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/runner/program_run.h"
#include "tests/e2e/runner/transcript_view.h"
#include "tests/support/data_rules.h"
#include "tests/support/file_text.h"
#include "tests/support/pg_connection.h"
#include "tests/support/test_database.h"

namespace ostrel {
namespace {

namespace fs = std::filesystem;
using testsupport::PgConnection;
using testsupport::TestDatabase;

// One terminal: log in, open the record (menu entry 4 for a consignment, 5 for a transfer) by
// its reference, Add, scan the pallet, ACTION.
struct Terminal {
    fs::path work;
    int status = -1;

    Terminal(const std::string& ref, const std::string& palletLabel) {
        std::string pattern = (fs::temp_directory_path() / "ostrel-race-XXXXXX").string();
        work = ::mkdtemp(pattern.data());
        fs::create_directory(work / "home");
        const bool transfer = ref.starts_with("T");
        std::ofstream(work / "script") << "text PACK42\nkey x\nkey " << (transfer ? "5" : "4") << "\nwidget \""
                                       << (transfer ? "OR Enter Tfr#" : "OR Enter Cons#") << "\" " << ref
                                       << "\nkey 0\nscan CODE_128 " << palletLabel
                                       << "\nfkey 1\nkey .\nkey .\nkey .\nkey .\n";
    }
    ~Terminal() { fs::remove_all(work); }

    void Run(const TestDatabase& db) {
        status = e2e::RunProgram(std::getenv("YARDKEEP"), {{"RFTERM_BACKEND", "script"},
                                                           {"RFTERM_COLS", "30"},
                                                           {"RFTERM_SCRIPT", (work / "script").string()},
                                                           {"RFTERM_TRANSCRIPT", (work / "transcript").string()},
                                                           {"OSTREL_CONNECTION", db.connection_string()},
                                                           {"OSTREL_HOME", (work / "home").string()}});
    }
    bool Told(const std::string& text) const {
        for (const std::string& line : e2e::ReadLines((work / "transcript").string()))
            if (line.starts_with("draw ") && line.ends_with(" \"" + text + "\"")) return true;
        return false;
    }
};

// The programs of this database waiting for a lock.
int Waiting(const PgConnection& watcher, const TestDatabase& db) {
    return std::stoi(watcher
                         .Value("SELECT count(DISTINCT l.pid) FROM pg_locks l JOIN pg_stat_activity a ON a.pid = l.pid "
                                "WHERE NOT l.granted AND a.datname = '" +
                                db.name() + "'")
                         .value_or("0"));
}

// Waits (90 seconds at most) until that many programs wait for a lock; how many then do.
int WaitForWaiting(const TestDatabase& db, int programs) {
    const PgConnection watcher(db);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (Waiting(watcher, db) < programs && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return Waiting(watcher, db);
}

// The demo with P000131 (item 11031, summary 11232) free, C00130 and C00075 being loaded,
// T00130 too.
void LoadDemo(const TestDatabase& db) {
    for (const char* file :
         {"01_demo.sql", "02_containers.sql", "20_users.sql", "12_consignments.sql", "17_membership.sql"})
        testsupport::RunSuperuserSql(db.name(),
                                     testsupport::ReadFileText(fs::path(testsupport::SourceDir()) / "db/demo" / file));
}

// Runs the two terminals while the test holds P000131, lets them go once both wait on it.
void Race(const TestDatabase& db, Terminal& first, Terminal& second) {
    const PgConnection holder(db);
    holder.Run("BEGIN");
    holder.Run("SELECT ItemXID FROM tblItems WHERE ItemXID = 11031 FOR UPDATE");
    std::thread a([&] { first.Run(db); });
    std::thread b([&] { second.Run(db); });

    // Both additions wait on the pallet; without waiting on it they would both have run.
    const int waiting = WaitForWaiting(db, 2);
    holder.Run("ROLLBACK");
    a.join();
    b.join();
    EXPECT_EQ(waiting, 2);
    EXPECT_EQ(first.status, 0);
    EXPECT_EQ(second.status, 0);
}

// The records holding P000131 afterwards, by reference.
std::vector<std::string> Holders(const PgConnection& conn) {
    return conn.Column(
        "SELECT SaleRef::text FROM tblSummSales JOIN tblSales USING (SaleXID) WHERE SummaryXID = 11232 "
        "UNION ALL SELECT TransferRef::text FROM tblItemsStockTransfer JOIN tblStockTransfer USING (StockTransferXID) "
        "WHERE ItemXID = 11031");
}

// Races a terminal adding P000131 to record a against one adding it to record b: one record
// holds the pallet, marked as added, and the other terminal is told which kind of record has it.
void RaceForP000131(const std::string& a, const std::string& b) {
    const TestDatabase db;
    LoadDemo(db);
    Terminal first(a, "P01000131");
    Terminal second(b, "P01000131");
    Race(db, first, second);

    const PgConnection watcher(db);
    const std::vector<std::string> holders = Holders(watcher);
    ASSERT_EQ(holders.size(), 1u);
    const bool firstWon = holders[0] == a;
    const Terminal& loser = firstWon ? second : first;
    const Terminal& winner = firstWon ? first : second;
    EXPECT_TRUE(loser.Told("Pallet in other"));
    EXPECT_TRUE(loser.Told(holders[0].starts_with("T") ? "transfer : " : "consignment : "));
    EXPECT_FALSE(winner.Told("Pallet in other"));
    EXPECT_EQ(watcher.Column("SELECT IsSold || '/' || IsSalePicked FROM tblSummProduce WHERE SummaryXID = 11232"),
              std::vector<std::string>{"1/0"});
    const auto broken = testsupport::BrokenDataRules(watcher);
    EXPECT_TRUE(broken.empty()) << testsupport::Describe(broken);
}

TEST(YardkeepRace, TwoTerminalsAddingOnePalletLeaveItInOneConsignment) {
    ASSERT_NE(std::getenv("YARDKEEP"), nullptr);
    RaceForP000131("C00130", "C00075");
}

TEST(YardkeepRace, AConsignmentAndATransferAddingOnePalletLeaveItInOne) {
    ASSERT_NE(std::getenv("YARDKEEP"), nullptr);
    RaceForP000131("C00130", "T00130");
}

// A consignment sent by another terminal while a pallet is being added to it: the addition
// waits for the send, then is refused, saying the consignment was sent; the sent consignment
// keeps what it was sent with.
TEST(YardkeepRace, APalletAddedWhileTheConsignmentIsSentStaysOut) {
    ASSERT_NE(std::getenv("YARDKEEP"), nullptr);
    const TestDatabase db;
    LoadDemo(db);
    const PgConnection sender(db);
    sender.Run("BEGIN");
    sender.Run("UPDATE tblSales SET TransportStatusStr = 'S' WHERE SaleXID = 165001");
    Terminal adding("C00130", "P01000131");
    std::thread a([&] { adding.Run(db); });

    const int waiting = WaitForWaiting(db, 1);
    sender.Run("COMMIT");
    a.join();
    const PgConnection watcher(db);
    EXPECT_EQ(waiting, 1);
    EXPECT_EQ(adding.status, 0);
    EXPECT_TRUE(adding.Told("was sent !"));
    EXPECT_EQ(Holders(watcher), std::vector<std::string>{});
    EXPECT_EQ(watcher.Column("SELECT IsSold || '/' || IsSalePicked FROM tblSummProduce WHERE SummaryXID = 11232"),
              std::vector<std::string>{"0/0"});
}

}  // namespace
}  // namespace ostrel
