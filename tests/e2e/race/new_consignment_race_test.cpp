// Two stock-control terminals making new consignments at once. A consignment number names one
// consignment: of two Creates of one number, whether typed, offered to the other screen or
// free-entry, one is kept and the other is told "Consignment" / "Exists". And a Create whose
// COMMIT never reached the server, which could not be asked, looks afterwards for its own
// consignment only, never for the one another terminal made meanwhile.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/runner/race_terminal.h"
#include "tests/support/commit_cutter.h"
#include "tests/support/data_rules.h"
#include "tests/support/file_text.h"
#include "tests/support/pg_connection.h"
#include "tests/support/test_database.h"

namespace ostrel {
namespace {

namespace fs = std::filesystem;
using e2e::RaceTerminal;
using testsupport::CommitCutter;
using testsupport::PgConnection;
using testsupport::TestDatabase;
using Texts = std::vector<std::string>;

// Signed in, at New Consignment (offered the stream's next number, from C00001 on).
const std::string kNewConsignment = "text PACK42\nkey x\nkey 3\n";
// Out of the consignment menu or New Consignment, and out of the program.
const std::string kLeave = "key .\nkey .\nkey .\n";

std::string Yardkeep() { return std::getenv("YARDKEEP") ? std::getenv("YARDKEEP") : ""; }

class NewConsignmentRace : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(Yardkeep().empty());
        for (const char* file : {"01_demo.sql", "02_containers.sql", "20_users.sql", "12_consignments.sql"})
            testsupport::RunSuperuserSql(
                db.name(), testsupport::ReadFileText(fs::path(testsupport::SourceDir()) / "db/demo" / file));
    }

    // The programs of this database waiting for a lock.
    int Waiting() const {
        return std::stoi(watcher
                             .Value("SELECT count(DISTINCT l.pid) FROM pg_locks l JOIN pg_stat_activity a ON "
                                    "a.pid = l.pid WHERE NOT l.granted AND a.datname = current_database()")
                             .value_or("0"));
    }
    // "number stream" of each new consignment, by number.
    Texts NewConsignments() const {
        return watcher.Column(
            "SELECT SaleRef || ' ' || SaleRefStreamID FROM tblSales WHERE SaleXID < 135000 ORDER BY SaleRef");
    }
    void ExpectSoundData() const {
        const auto broken = testsupport::BrokenDataRules(watcher);
        EXPECT_TRUE(broken.empty()) << testsupport::Describe(broken);
    }

    TestDatabase db;
    PgConnection watcher{db};
};

// Whether the terminal opened the consignment menu of the number.
bool Opened(const RaceTerminal& terminal, const std::string& number) {
    for (const std::string& line : terminal.Transcript())
        if (line.starts_with("draw ") && line.find(" label 0 0 30 0 \"" + number + " (") != std::string::npos)
            return true;
    return false;
}

// A's COMMIT is lost on its way, with the network down when A asks what became of it and as A
// looks for its consignment: "Server Error Occurred", and nothing of A's is on file. B then
// creates C00002. A's Create again looks for A's consignment, finds none, and the screen ends
// as after any write not kept: A never opens B's consignment as its own.
TEST_F(NewConsignmentRace, ACreateWhoseCommitWasLostNeverOpensAnotherTerminalsConsignment) {
    CommitCutter cutter;
    cutter.LoseCommit(1, 1);
    cutter.EndConnectionAtStatement("SELECT SaleXID FROM tblSales WHERE SaleXID=", 1);
    RaceTerminal a(Yardkeep(), kNewConsignment + "fkey 1\nhold\nfkey 1\n" + kLeave,
                   {{"RFTERM_COLS", "30"}, {"OSTREL_CONNECTION", db.connection_string(cutter.host())}});
    RaceTerminal b(Yardkeep(), kNewConsignment + "fkey 1\n" + kLeave, {{"RFTERM_COLS", "30"}});
    a.Start(db);
    ASSERT_TRUE(a.WaitsAtHold()) << a.Tail();
    ASSERT_TRUE(a.Printed("    Server Error Occurred     ")) << a.Tail();
    ASSERT_TRUE(cutter.Cut());
    EXPECT_EQ(NewConsignments(), Texts{}) << "nothing of A's is on file";
    b.Start(db);
    EXPECT_EQ(b.Finish(), 0) << b.Tail();
    EXPECT_TRUE(Opened(b, "C00002")) << b.Tail();
    a.Release();
    EXPECT_EQ(a.Finish(), 0) << a.Tail();

    EXPECT_FALSE(Opened(a, "C00002")) << a.Tail();
    EXPECT_EQ(NewConsignments(), Texts{"C00002 106"});
    // A's number goes back to its stream, for the next consignment.
    EXPECT_EQ(watcher.Column("SELECT coalesce(AllocDateTime::text, 'free') FROM tblNumberStreamAlloc "
                             "WHERE NumberStreamID = 106 AND AllocRef = 'C00001'"),
              Texts{"free"});
    ExpectSoundData();
}

// Two Creates of one number, overlapping: the first waits, after writing its consignment,
// on a lock the test holds; the second Create comes meanwhile.
struct OneNumber {
    const char* name;
    std::string aTypes, bTypes;  // events before the Create
    std::string number;          // the number both write
    std::string aStream;         // the stream of A's consignment
};

void PrintTo(const OneNumber& c, std::ostream* out) { *out << c.name; }

class OneNumberTwice : public NewConsignmentRace, public ::testing::WithParamInterface<OneNumber> {};

TEST_P(OneNumberTwice, NamesOneConsignmentAndTheOtherScreenIsTold) {
    const OneNumber& c = GetParam();
    RaceTerminal a(Yardkeep(), kNewConsignment + c.aTypes + "hold\nfkey 1\n" + kLeave, {{"RFTERM_COLS", "30"}});
    RaceTerminal b(Yardkeep(), kNewConsignment + c.bTypes + "hold\nfkey 1\n" + kLeave, {{"RFTERM_COLS", "30"}});
    a.Start(db);
    ASSERT_TRUE(a.WaitsAtHold()) << a.Tail();
    b.Start(db);
    ASSERT_TRUE(b.WaitsAtHold()) << b.Tail();

    // A's consignment is written and waits, uncommitted, to link its trip.
    const PgConnection holder(db);
    holder.Run("BEGIN");
    holder.Run("LOCK TABLE tblCarrierTripsProcesses IN SHARE MODE");
    a.Release();
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (Waiting() < 1 && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(Waiting(), 1) << a.Tail();
    // B's Create: refused at once, or waiting behind A.
    b.Release();
    while (Waiting() < 2 && !b.Ended() && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    holder.Run("ROLLBACK");
    EXPECT_EQ(a.Finish(), 0) << a.Tail();
    EXPECT_EQ(b.Finish(), 0) << b.Tail();

    EXPECT_EQ(NewConsignments(), Texts{c.number + " " + c.aStream});
    EXPECT_TRUE(Opened(a, c.number)) << a.Tail();
    EXPECT_FALSE(Opened(b, c.number)) << b.Tail();
    EXPECT_TRUE(b.Drew("Consignment") && b.Drew("Exists")) << b.Tail();
    EXPECT_EQ(watcher.Value("SELECT count(*) FROM tblCodeErrorLog WHERE ErrorText NOT LIKE '%Log String%'"), "0")
        << "a refusal, not a failure";
    ExpectSoundData();
}

INSTANTIATE_TEST_SUITE_P(Yardkeep, OneNumberTwice,
                         ::testing::Values(
                             // A takes the offered C00001 while B types it: its stream refuses it to B.
                             OneNumber{"TypedWhileOffered", "", "widget \"CONS NO:\" C00001\n", "C00001", "106"},
                             // A number of no stream typed on both screens.
                             OneNumber{"FreeEntryOnBoth", "widget \"CONS NO:\" X100\n", "widget \"CONS NO:\" X100\n",
                                       "X100", "10"}),
                         [](const ::testing::TestParamInfo<OneNumber>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ostrel
