// The server goes down in the middle of a receival: the intake weighs raw bins on the rows of
// db/pack_house.sql, and the server stops while the operator types a bin's weight, so the
// write fails. The receival the screen holds could not be read back then; until it is, the
// screen says so and writes nothing. Once the server is back, the next bins go into the
// receival's own produce, and the check counts every bin and kilogram of it.
//
// The server is stopped and started under the program, so this test runs on a cluster of its
// own: the shared test cluster serves other tests meanwhile.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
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

// The shell helpers of tests/support/pgcluster.sh on the cluster in dir: a command of theirs.
bool ClusterCommand(const std::string& dir, const std::string& command) {
    const std::string script = ". '" + testsupport::SourceDir() + "/tests/support/pgcluster.sh' && " + command + " '" +
                               dir + "/data'" +
                               (command == "cluster_start" ? " '" + dir + "' '" + dir + "/server.log'" : "");
    return std::system(("bash -c \"" + script + "\"").c_str()) == 0;
}

// A cluster of the test program's own, with the schema template that the shared one has.
class OwnCluster : public ::testing::Environment {
public:
    void SetUp() override {
        std::string pattern = "/tmp/ostrel-outage-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        const std::string start = "bash '" + testsupport::SourceDir() + "/tests/support/test_cluster.sh' start '" +
                                  dir_ + "' '" + testsupport::SourceDir() + "' >/dev/null";
        ASSERT_EQ(std::system(start.c_str()), 0) << "the test's own cluster did not start";
        ::setenv("OSTREL_TEST_CLUSTER", dir_.c_str(), 1);
    }
    void TearDown() override {
        if (dir_.empty()) return;
        const std::string stop =
            "bash '" + testsupport::SourceDir() + "/tests/support/test_cluster.sh' stop '" + dir_ + "'";
        (void)std::system(stop.c_str());
    }
    static std::string Dir() { return std::getenv("OSTREL_TEST_CLUSTER"); }

private:
    std::string dir_;
};

const auto* const kOwnCluster = ::testing::AddGlobalTestEnvironment(new OwnCluster);

// Menu 1, the first site; then "3" (batch later) or "1" (a new batch, acknowledged).
const std::string kNewReceivalBatchLater = "key x\nkey 1\nkey ENTER\nkey 3\n";
const std::string kNewReceivalNewBatch = "key x\nkey 1\nkey ENTER\nkey 1\nkey x\n";

// Bin 1 weighed 400 (in a batch, the word that it joined the batch acknowledged); bin 2
// scanned, and the terminal held at its weight while the server stops; 370 typed, the write
// failing, and its message acknowledged.
std::string ScansIntoTheOutage(const std::string& joined) {
    return "scan CODE_128 XA02190000001\ntext 400\n" + joined + "scan CODE_128 XA02190000002\nhold\ntext 370\nkey x\n";
}
// A scan while the server is still down, its message acknowledged.
const std::string kScanWhileDown = "scan CODE_128 XA02190000002\nkey x\n";
// Held while the server starts; then bin 2 again at 370 and bin 3 at 380, ".", "1" and the
// check acknowledged, and the program left.
std::string ScansAfterTheOutage(const std::string& joined) {
    return "hold\nscan CODE_128 XA02190000002\ntext 370\n" + joined + "scan CODE_128 XA02190000003\ntext 380\n" +
           joined + "key .\nkey 1\nkey x\nkey .\n";
}

struct Outage {
    const char* name;
    std::string receival;  // how the receival begins
    int scansWhileDown;
    bool inBatch;
};

class ServerOutage : public ::testing::TestWithParam<Outage> {
protected:
    void SetUp() override {
        ASSERT_NE(std::getenv("OSTREL_INTAKE"), nullptr);
        testsupport::RunSuperuserSql(db.name(), testsupport::WithoutPsqlCommands(testsupport::ReadFileText(
                                                    fs::path(testsupport::SourceDir()) / "db/pack_house.sql")));
    }

    TestDatabase db;
};

TEST_P(ServerOutage, TheReceivalStaysWholeAndItsCheckCountsEveryBin) {
    const Outage& outage = GetParam();
    // A bin that joins the receival's batch is said so, and the word acknowledged.
    const std::string joined = outage.inBatch ? "key x\n" : "";
    std::string script = outage.receival + ScansIntoTheOutage(joined);
    for (int scan = 0; scan < outage.scansWhileDown; ++scan) script += kScanWhileDown;
    // 30 columns, so that the check's weight shows whole.
    RaceTerminal intake(std::getenv("OSTREL_INTAKE"), script + ScansAfterTheOutage(joined), {{"RFTERM_COLS", "30"}});
    intake.Start(db);

    ASSERT_TRUE(intake.WaitsAtHold()) << intake.Tail();
    ASSERT_TRUE(intake.Printed("New Bin Weight:")) << intake.Tail();
    ASSERT_TRUE(ClusterCommand(OwnCluster::Dir(), "cluster_stop")) << "the server did not stop";
    intake.Release();
    ASSERT_TRUE(intake.WaitsAtHold()) << intake.Tail();
    ASSERT_TRUE(ClusterCommand(OwnCluster::Dir(), "cluster_start")) << "the server did not start again";
    intake.Release();
    EXPECT_EQ(intake.Finish(), 0) << intake.Tail();

    // The failed write said so, and so did each scan while the server was down, before any
    // weight was asked for.
    EXPECT_EQ(intake.TimesPrinted("Server not reached !"), 1 + outage.scansWhileDown) << intake.Tail();
    EXPECT_EQ(intake.TimesPrinted("New Bin Weight:"), 4) << intake.Tail();
    // The check: every bin and kilogram.
    EXPECT_TRUE(intake.Printed("Total Bin Count:  3")) << intake.Tail();
    EXPECT_TRUE(intake.Printed("Total Bin Weight: 1150")) << intake.Tail();

    const PgConnection watcher(db);
    EXPECT_EQ(watcher.Column("SELECT count(*) || ' ' || sum(Qty) FROM tblSummReceivals sr "
                             "JOIN tblSummary s ON s.SummaryXID = sr.SummaryXID"),
              Texts{"1 3"})
        << "one produce summary, of three bins";
    EXPECT_EQ(watcher.Column("SELECT OtherCode || ' ' || ItemWeight FROM v_ReceivalBins ORDER BY OtherCode"),
              (Texts{"000001 400", "000002 370", "000003 380"}));
    EXPECT_EQ(watcher.Column("SELECT ContainedProduceNumList FROM tblReceivals"), Texts{"APPLES BRAEBURN (3)"});
    if (outage.inBatch) {
        EXPECT_EQ(watcher.Column("SELECT RawBatchWeight || ' ' || _TotalUnitCount FROM tblBatches WHERE BatchXID IN "
                                 "(SELECT BatchXID FROM tblSummBatch)"),
                  Texts{"1150 3"});
        EXPECT_EQ(watcher.Column("SELECT count(*) FROM tblSummBatch"), Texts{"1"});
    }
    const auto broken = testsupport::BrokenDataRules(watcher);
    EXPECT_TRUE(broken.empty()) << testsupport::Describe(broken);
}

INSTANTIATE_TEST_SUITE_P(Receivals, ServerOutage,
                         ::testing::Values(Outage{"BackAtTheNextScan", kNewReceivalBatchLater, 0, false},
                                           Outage{"StillDownAtTheNextScan", kNewReceivalBatchLater, 1, false},
                                           Outage{"InANewBatch", kNewReceivalNewBatch, 0, true}),
                         [](const ::testing::TestParamInfo<Outage>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ostrel
