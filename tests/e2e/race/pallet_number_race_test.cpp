// A number names one record whatever two terminals do. A packer's NEW offers the pallet stream's
// next number, P000003, and waits for its operator while the intake packs onto the preprinted
// label Z01000003 of the same stream: the intake's pallet takes the number, and the packer's
// Create then offers the next one. And an intake that looked a label's number up and found no
// container writes none when another terminal's container takes the number before its own
// write: it refuses the label.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <thread>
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

const std::string kSignIn = "text pack42\n";

// Menu 5, the batch BT00001 by its raw bin, the preprinted label of pallet 3 on line 01:
// created; "2 - Choose another pallet", ". - Cancel", and the program left.
const std::string kPackOntoPallet3 =
    "key 5\nscan CODE_128 X101101000001\nkey x\nscan CODE_128 Z01000003\nkey 2\nkey .\nkey .\n";

std::string Program(const char* setting) { return std::getenv(setting) ? std::getenv(setting) : ""; }

class PalletNumberRace : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(Program("OSTREL_INTAKE").empty());
        ASSERT_FALSE(Program("OSTREL_CARTON").empty());
        for (const char* file : {"01_demo.sql", "02_containers.sql", "04_batches.sql", "05_pallet_packing.sql",
                                 "06_bin_packing.sql", "07_packer.sql", "20_users.sql"})
            testsupport::RunSuperuserSql(
                db.name(), testsupport::ReadFileText(fs::path(testsupport::SourceDir()) / "db/demo" / file));
    }

    // "number item type" of every pallet or bin of the stream with one of the numbers.
    std::vector<std::string> Holders(const std::string& stream, const std::string& numbers) const {
        return watcher.Column("SELECT OtherCode || ' ' || ItemTypeID FROM tblItems WHERE ItemRefStreamID = " + stream +
                              " AND OtherCode IN (" + numbers + ") ORDER BY ItemXID");
    }
    void ExpectSoundData() const {
        const auto broken = testsupport::BrokenDataRules(watcher);
        EXPECT_TRUE(broken.empty()) << testsupport::Describe(broken);
    }

    TestDatabase db;
    PgConnection watcher{db};
};

TEST_F(PalletNumberRace, ThePackersCreateOffersTheNextNumberWhenTheIntakeTookTheOfferedOne) {
    // NEW offers P000003; Create, after the hold, finds it taken and is offered P000004, which
    // the next "1" creates; the count of the new pallet is cancelled and the program left.
    RaceTerminal packer(Program("OSTREL_CARTON"), kSignIn + "key 1\nhold\nkey 1\nkey 1\nkey .\nkey ENTER\nkey .\n");
    RaceTerminal intake(Program("OSTREL_INTAKE"), kSignIn + kPackOntoPallet3);
    packer.Start(db);
    ASSERT_TRUE(packer.WaitsAtHold()) << packer.Tail();
    ASSERT_TRUE(packer.Printed("1 - Create 'P000003'")) << packer.Tail();
    intake.Start(db);
    EXPECT_EQ(intake.Finish(), 0) << intake.Tail();
    EXPECT_TRUE(intake.Printed("Pallet has been created.")) << intake.Tail();
    packer.Release();
    EXPECT_EQ(packer.Finish(), 0) << packer.Tail();

    // The intake's pallet (the intake's pallet type) holds P000003, the packer's P000004.
    EXPECT_EQ(Holders("101", "'P000003', 'P000004'"), (std::vector<std::string>{"P000003 100100", "P000004 100100"}));
    EXPECT_TRUE(packer.Printed("1 - Create 'P000004'")) << "the next number is offered as NEW offers it\n"
                                                        << packer.Tail();
    EXPECT_TRUE(packer.Printed("[Add Boxes to P000004]")) << packer.Tail();
    EXPECT_FALSE(packer.Printed("[Add Boxes to P000003]")) << packer.Tail();
    EXPECT_EQ(watcher.Value("SELECT count(*) FROM tblCodeErrorLog"), "0") << "nothing failed";
    ExpectSoundData();
}

// The packer's operator cancels instead: the number the intake's pallet took is not given back
// to the stream, which would count it free to hand out again.
TEST_F(PalletNumberRace, ThePackersCancelLeavesTheNumberThatTheIntakeTookTaken) {
    RaceTerminal packer(Program("OSTREL_CARTON"), kSignIn + "key 1\nhold\nkey .\nkey .\n");
    RaceTerminal intake(Program("OSTREL_INTAKE"), kSignIn + kPackOntoPallet3);
    packer.Start(db);
    ASSERT_TRUE(packer.WaitsAtHold()) << packer.Tail();
    intake.Start(db);
    EXPECT_EQ(intake.Finish(), 0) << intake.Tail();
    packer.Release();
    EXPECT_EQ(packer.Finish(), 0) << packer.Tail();

    EXPECT_EQ(Holders("101", "'P000003'"), std::vector<std::string>{"P000003 100100"});
    EXPECT_EQ(watcher.Value("SELECT count(*) FROM tblNumberStreamAlloc WHERE NumberStreamID = 101 AND AllocRef = "
                            "'P000003' AND AllocDateTime IS NULL"),
              "0")
        << "P000003 is not free";
    ExpectSoundData();
}

// A label of the intake's, and the container that another terminal writes under its number
// (uncommitted while the intake looks the label up, and kept while the intake writes its own).
struct TakenLabel {
    const char* name;
    std::string events;  // up to and with the label's scan, then past the refusal and out
    std::string stream, number, otherContainer;
    const char* created;     // the intake's text for a container it made
    const char* refusal[2];  // its refusal of the label
};

void PrintTo(const TakenLabel& label, std::ostream* out) { *out << label.name; }

class LabelTakenMeanwhile : public PalletNumberRace, public ::testing::WithParamInterface<TakenLabel> {};

TEST_P(LabelTakenMeanwhile, TheIntakeRefusesTheLabelAndWritesNothing) {
    const TakenLabel& label = GetParam();
    const PgConnection other(db);
    other.Run("BEGIN");
    other.Run(
        "INSERT INTO tblItems (ItemXID, PhysicalItemXID, ItemTypeID, Barcode, OtherCode, RecursionDepth, IsHidden, "
        "PartCount, ItemRefStreamID, ItemStatusStr, OwnerEntityID, ItemWeight) VALUES " +
        label.otherContainer);
    other.Run("SELECT sp_lib_MarkStreamCodeTaken(" + label.stream + ", '" + label.number + "')");
    RaceTerminal intake(Program("OSTREL_INTAKE"), kSignIn + label.events);
    intake.Start(db);
    // The intake's write waits on the other terminal's row; then the other terminal keeps it.
    const std::string waiting =
        "SELECT count(*) FROM pg_locks l JOIN pg_stat_activity a ON a.pid = l.pid WHERE NOT l.granted "
        "AND a.datname = current_database()";
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (watcher.Value(waiting) == "0" && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(watcher.Value(waiting), "1") << intake.Tail();
    other.Run("COMMIT");
    EXPECT_EQ(intake.Finish(), 0) << intake.Tail();

    EXPECT_EQ(watcher.Column("SELECT ItemXID FROM tblItems WHERE ItemRefStreamID = " + label.stream +
                             " AND OtherCode = '" + label.number + "'"),
              std::vector<std::string>{"990001"});
    EXPECT_TRUE(intake.Printed(label.refusal[0])) << intake.Tail();
    EXPECT_TRUE(intake.Printed(label.refusal[1])) << intake.Tail();
    EXPECT_FALSE(intake.Printed(label.created)) << intake.Tail();
    EXPECT_EQ(watcher.Value("SELECT count(*) FROM tblCodeErrorLog"), "0") << "a refusal, not a failure";
    ExpectSoundData();
}

std::vector<TakenLabel> TakenLabels() {
    return {
        {"Pallet",
         // menu 5, BT00001 by its raw bin, pallet 3 of line 01; a key for the refusal, ". - Cancel", out
         "key 5\nscan CODE_128 X101101000001\nkey x\nscan CODE_128 Z01000003\nkey x\nkey .\nkey .\n",
         "101",
         "P000003",
         "(990001, 990001, 100100, ' ', 'P000003', 2, 0, 0, 101, 'PCP', 100001, 0)",
         "Pallet has been created.",
         {"You cannot add cartons to", "a finalised pallet!"}},
        {"Bin",
         // menu 6, BT00001 by its raw bin, bin 5010 of line 05; a key for the refusal, ". - Cancel", out
         "key 6\nscan CODE_128 X101101000001\nkey x\nscan CODE_128 Y05005010\nkey x\nkey .\nkey .\n",
         "102",
         "B005010",
         "(990001, 990001, 100110, ' ', 'B005010', 2, 0, 0, 102, 'PCB', 100001, 0)",
         "Bin has been created.",
         {"You cannot alter", "a finalised bin!"}},
    };
}

INSTANTIATE_TEST_SUITE_P(Intake, LabelTakenMeanwhile, ::testing::ValuesIn(TakenLabels()),
                         [](const ::testing::TestParamInfo<TakenLabel>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ostrel
