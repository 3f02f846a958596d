// Two packing terminals scan the same carton onto two pallets. The first has loaded it and
// sits at the fill question ("Confirm ?") while the second loads it too; then one of them
// commits and the other answers later. Whatever the order, the carton ends on one pallet
// with the label data its own terminal scanned, and the later commit is refused with the
// list that names the pallet holding the carton.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/e2e/runner/race_terminal.h"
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

using Terminal = e2e::RaceTerminal;

// A packer and two terminals' ways to the same carton, each up to the fill question of its
// commit; then the ways out after a kept commit and after a refused one.
struct PackerRace {
    const char* name;
    const char* program;  // the environment setting naming the binary
    std::vector<const char*> demoFiles;
    std::string first, second;  // each up to and with the Enter of "Conf ...?"
    std::string firstPallet, secondPallet;
    std::string kept;     // after the Enter of "Confirm ?": no card, leave
    std::string refused;  // after it: the other-pallet list, cancel the visit, leave
    long serial;
    // The carton's label data as each terminal scanned it: "line batch".
    std::string firstLabel, secondLabel;
};

const std::string kSignIn = "text pack42\n";
const std::string kKeptSession = "key 2\nkey .\n";
const std::string kRefusedSession = "key 0\nkey .\nkey ENTER\nkey .\n";

void PrintTo(const PackerRace& race, std::ostream* out) { *out << race.name; }

std::vector<PackerRace> Races() {
    return {
        {"SessionRun",
         "OSTREL_SESSION_RUN",
         {"01_demo.sql", "02_containers.sql", "09_session_run.sql", "20_users.sql"},
         // P000051 under line 01, P000050 under line 02, both of block 91 (BT00091)
         kSignIn + "key 2\nscan CODE_128 VP000051\nscan CODE_128 L01\nscan CODE_128 K91\nkey .\n"
                   "scan CODE_128 E07005101\nkey 2\nkey ENTER\n",
         kSignIn + "key 2\nscan CODE_128 VP000050\nscan CODE_128 L02\nscan CODE_128 K91\nkey .\n"
                   "scan CODE_128 E07005101\nkey 2\nkey ENTER\n",
         "P000051",
         "P000050",
         kKeptSession,
         kRefusedSession,
         5101,
         "01 BT00091",
         "02 BT00091"},
        {"MixedRun",
         "OSTREL_MIXED_RUN",
         {"01_demo.sql", "02_containers.sql", "07_packer.sql", "20_users.sql", "14_mixed_run.sql"},
         // serial 9101 under block 81 (BT00081) onto P000100, under block 82 (BT00082) onto P000108
         kSignIn + "key 2\nscan CODE_128 VP000100\nscan CODE_128 C018100009101\nkey 2\nkey ENTER\n",
         kSignIn + "key 2\nscan CODE_128 VP000108\nscan CODE_128 C018200009101\nkey 2\nkey ENTER\n",
         "P000100",
         "P000108",
         kKeptSession,
         kRefusedSession,
         9101,
         "01 BT00081",
         "01 BT00082"},
        {"ChosenRun",
         "OSTREL_CHOSEN_RUN",
         {"01_demo.sql", "02_containers.sql", "07_packer.sql", "16_chosen_run.sql", "20_users.sql"},
         // serial 10201 of line 04 into the active batch BT00120 onto P000121, into BT00121 onto P000122
         kSignIn + "key 1\nfkey 24\nkey ENTER\nkey 3\nscan CODE_128 VP000121\nscan CODE_128 C04B100010201\n"
                   "key 2\nkey ENTER\n",
         kSignIn + "key 1\nfkey 24\nfkey 24\nkey ENTER\nkey 3\nscan CODE_128 VP000122\n"
                   "scan CODE_128 C04B100010201\nkey 2\nkey ENTER\n",
         "P000121",
         "P000122",
         kKeptSession,
         kRefusedSession,
         10201,
         "04 BT00120",
         "04 BT00121"},
    };
}

class CartonRace : public ::testing::TestWithParam<PackerRace> {
protected:
    void SetUp() override {
        const PackerRace& race = GetParam();
        program = std::getenv(race.program) ? std::getenv(race.program) : "";
        ASSERT_FALSE(program.empty()) << race.program << " names no program";
        for (const char* file : race.demoFiles)
            testsupport::RunSuperuserSql(
                db.name(), testsupport::ReadFileText(fs::path(testsupport::SourceDir()) / "db/demo" / file));
    }

    // Each label data row of the serial: "pallet line batch" (the pallet "-" for none).
    std::vector<std::string> LabelData(const PgConnection& watcher) const {
        return watcher.Column(
            "SELECT coalesce(pl.OtherCode::text, '-') || ' ' || d.PackerShedRef || ' ' || coalesce(b.BatchRef::text, "
            "'-') FROM tblItemAddlPackData d LEFT JOIN tblItems c ON c.ItemXID = d.ItemXID "
            "LEFT JOIN tblItems pl ON pl.ItemXID = c.ParentItemXID LEFT JOIN tblBatches b ON b.BatchXID = d.BatchXID "
            "WHERE d.CartonRef = " +
            std::to_string(GetParam().serial) + " ORDER BY 1");
    }
    // The pallets whose summaries count the carton.
    std::vector<std::string> CountedOn(const PgConnection& watcher) const {
        return watcher.Column(
            "SELECT pl.OtherCode::text FROM tblItemAddlPackData d JOIN tblSummItemsBase sb ON sb.ItemBaseXID = "
            "d.ItemXID JOIN tblSummItems si ON si.SummaryXID = sb.SummaryXID JOIN tblItems pl ON pl.ItemXID = "
            "si.ItemXID WHERE d.CartonRef = " +
            std::to_string(GetParam().serial) + " ORDER BY 1");
    }
    void ExpectSoundData(const PgConnection& watcher) const {
        const auto broken = testsupport::BrokenDataRules(watcher);
        EXPECT_TRUE(broken.empty()) << testsupport::Describe(broken);
    }

    void BlinkAtTheFillQuestion(const std::string& graceSeconds, const std::string& rowsAfterStart,
                                bool confirmedAgain);

    TestDatabase db;
    std::string program;
};

// The second terminal loads, confirms and commits the carton while the first waits at its
// fill question; the first then confirms and is told where the carton is.
TEST_P(CartonRace, WhileOneWaitsAtItsQuestionTheOtherPacksTheCarton) {
    const PackerRace& race = GetParam();
    Terminal waiting(program, race.first + "hold\n" + "key ENTER\n" + race.refused);
    Terminal other(program, race.second + "key ENTER\n" + race.kept);
    waiting.Start(db);
    ASSERT_TRUE(waiting.WaitsAtHold()) << waiting.Tail();
    other.Start(db);
    EXPECT_EQ(other.Finish(), 0) << other.Tail();
    const PgConnection watcher(db);
    EXPECT_EQ(LabelData(watcher),
              (std::vector<std::string>{"- " + race.firstLabel, race.secondPallet + " " + race.secondLabel}))
        << "the waiting terminal's carton keeps the label it scanned";
    waiting.Release();
    EXPECT_EQ(waiting.Finish(), 0) << waiting.Tail();

    EXPECT_EQ(LabelData(watcher), std::vector<std::string>{race.secondPallet + " " + race.secondLabel});
    EXPECT_EQ(CountedOn(watcher), std::vector<std::string>{race.secondPallet});
    EXPECT_TRUE(waiting.Printed("!! Other Pallet")) << "the later commit is refused as taken\n" << waiting.Tail();
    EXPECT_FALSE(other.Printed("!! Other Pallet"));
    ExpectSoundData(watcher);
}

// Both terminals have loaded the carton and wait at their fill questions; the first to have
// loaded it commits first, the other after it.
TEST_P(CartonRace, TheTerminalThatWaitedLongestPacksTheCartonWithItsOwnLabel) {
    const PackerRace& race = GetParam();
    Terminal waiting(program, race.first + "hold\n" + "key ENTER\n" + race.kept);
    Terminal other(program, race.second + "hold\n" + "key ENTER\n" + race.refused);
    waiting.Start(db);
    ASSERT_TRUE(waiting.WaitsAtHold()) << waiting.Tail();
    other.Start(db);
    ASSERT_TRUE(other.WaitsAtHold()) << other.Tail();
    waiting.Release();
    EXPECT_EQ(waiting.Finish(), 0) << waiting.Tail();
    other.Release();
    EXPECT_EQ(other.Finish(), 0) << other.Tail();

    const PgConnection watcher(db);
    EXPECT_EQ(LabelData(watcher), std::vector<std::string>{race.firstPallet + " " + race.firstLabel});
    EXPECT_EQ(CountedOn(watcher), std::vector<std::string>{race.firstPallet});
    EXPECT_TRUE(other.Printed("!! Other Pallet")) << "the later commit is refused as taken\n" << other.Tail();
    EXPECT_FALSE(waiting.Printed("!! Other Pallet"));
    ExpectSoundData(watcher);
}

// The first terminal waits at its fill question when its connection is lost, and another
// terminal's program starts meanwhile. Within the grace period the start leaves the waiting
// session's rows alone; past it (a grace period of 0) the start takes the session for one whose
// program has gone and empties its rows, and the commit must not finalise the pallet without
// its carton: it is refused, the operator told so in words of the box's own until a key (the
// server was fine), and confirmed again it packs the carton. Either way the carton ends on the
// first pallet, and the card is offered once.
void CartonRace::BlinkAtTheFillQuestion(const std::string& graceSeconds, const std::string& rowsAfterStart,
                                        bool confirmedAgain) {
    const PackerRace& race = GetParam();
    const std::string again = confirmedAgain ? "key 0\nkey 2\nkey ENTER\nkey ENTER\n" : "";
    Terminal waiting(program, race.first + "hold\n" + "key ENTER\n" + again + race.kept);
    waiting.Start(db);
    ASSERT_TRUE(waiting.WaitsAtHold()) << waiting.Tail();
    const PgConnection watcher(db);
    watcher.Run("UPDATE tblSharedGlobal SET LostSessionGraceSecs = " + graceSeconds);
    const std::string sessions =
        "FROM pg_stat_activity WHERE datname = current_database() AND application_name LIKE 'ostrel session %'";
    watcher.Run("SELECT pg_terminate_backend(pid) " + sessions);
    for (int tries = 0; tries < 100 && watcher.Value("SELECT count(*) " + sessions) != "0"; ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    Terminal starting(program, kSignIn + "key .\n");
    starting.Start(db);
    EXPECT_EQ(starting.Finish(), 0) << starting.Tail();
    ASSERT_EQ(watcher.Value("SELECT count(*) FROM tblTempJAZPack"), rowsAfterStart);
    waiting.Release();
    EXPECT_EQ(waiting.Finish(), 0) << waiting.Tail();

    EXPECT_EQ(LabelData(watcher), std::vector<std::string>{race.firstPallet + " " + race.firstLabel});
    EXPECT_EQ(CountedOn(watcher), std::vector<std::string>{race.firstPallet});
    int cards = 0;
    for (const std::string& line : waiting.Transcript())
        if (line.starts_with("print ") && line.ends_with(" \"1 - Print Pallet Card\"")) ++cards;
    EXPECT_EQ(cards, 1) << "the card is offered once, for the commit that was kept\n" << waiting.Tail();
    EXPECT_EQ(waiting.Printed("   Cartons let go   "), confirmedAgain) << waiting.Tail();
    EXPECT_EQ(waiting.Printed("------- Press a Key "), confirmedAgain);
    for (const std::string& line : waiting.Transcript())
        EXPECT_EQ(line.find("Server Error"), std::string::npos) << line;
    ExpectSoundData(watcher);
}

TEST_P(CartonRace, ACommitWhoseRowsWereLetGoMeanwhileIsRefusedAndTheCartonPackedOnTheNextTry) {
    BlinkAtTheFillQuestion("0", "0", true);
}

TEST_P(CartonRace, WithinTheGracePeriodACommitAfterABlinkIsKeptAtOnce) { BlinkAtTheFillQuestion("NULL", "1", false); }

INSTANTIATE_TEST_SUITE_P(Packers, CartonRace, ::testing::ValuesIn(Races()),
                         [](const ::testing::TestParamInfo<PackerRace>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ostrel
