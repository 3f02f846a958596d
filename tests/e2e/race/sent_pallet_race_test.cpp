// A packer has scanned cartons for a pallet and waits at a prompt over it, when stock control,
// on another terminal, adds that pallet to a consignment or transfer, confirms it as loaded and
// sends the record. A sent record is read, never changed: the packer's commit, when the
// operator goes on, is refused with the record's name, and the pallet keeps what it was sent
// with. So too when the send is still under way as the packer commits: the commit waits for
// it. Each packer, with a record of either kind.

#include <gtest/gtest.h>

#include <algorithm>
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
using testsupport::PgConnection;
using testsupport::TestDatabase;

using Terminal = e2e::RaceTerminal;

struct SentRace {
    const char* name;
    const char* program;  // the environment setting naming the binary
    std::vector<const char*> demoFiles;
    std::string toPrompt;  // the cartons scanned, up to the prompt the packer waits at
    std::string commit;    // the keys from that prompt on that write the pallet
    std::string pallet;    // its number
    std::string record;    // the consignment or transfer that takes it and is sent
};

const std::string kSignIn = "text pack42\n";
// After the refusal's box: its key, then away from every screen until the script runs out.
const std::string kAfterRefusal = "key .\nkey 0\nkey .\nkey .\nkey .\nkey .\n";

void PrintTo(const SentRace& race, std::ostream* out) { *out << race.name; }

std::vector<SentRace> Races() {
    return {
        {"Carton",
         "OSTREL_CARTON",
         {"07_packer.sql"},
         kSignIn + "key 2\nscan CODE_128 P000001\nscan CODE_128 JGAQ1100C18BT00001\n",
         "key 2\nkey ENTER\n",
         "P000001",
         "C00075"},
        {"SessionRun",
         "OSTREL_SESSION_RUN",
         {"09_session_run.sql"},
         kSignIn + "key 2\nscan CODE_128 VP000051\nscan CODE_128 L01\nscan CODE_128 K91\nkey .\n"
                   "scan CODE_128 E07005101\nkey 2\nkey ENTER\n",
         "key ENTER\n",
         "P000051",
         "T00075"},
        {"MixedRun",
         "OSTREL_MIXED_RUN",
         {"07_packer.sql", "14_mixed_run.sql"},
         kSignIn + "key 2\nscan CODE_128 VP000100\nscan CODE_128 C018100009101\nkey 2\nkey ENTER\n",
         "key ENTER\n",
         "P000100",
         "T00075"},
        {"ChosenRun",
         "OSTREL_CHOSEN_RUN",
         {"07_packer.sql", "16_chosen_run.sql"},
         kSignIn + "key 1\nfkey 24\nkey ENTER\nkey 3\nscan CODE_128 VP000121\nscan CODE_128 C04B100010201\n"
                   "key 2\nkey ENTER\n",
         "key ENTER\n",
         "P000121",
         "T00075"},
        {"Precoded",
         "OSTREL_PRECODED",
         {"15_precoded_packing.sql"},
         kSignIn + "key 2\nscan CODE_128 VP000110\nscan CODE_128 W00020009531\nscan CODE_128 W00020009532\n",
         "key 1\nkey ENTER\nkey ENTER\n",
         "P000110",
         "T00075"},
    };
}

// Stock control adds the pallet to the record, confirms it and the record's other pallet as
// loaded, and sends the record.
std::string SendScript(const SentRace& race) {
    const bool transfer = race.record.starts_with("T");
    const std::string label = "P01" + race.pallet.substr(1);
    return "text PACK42\nkey x\nkey " + std::string(transfer ? "5" : "4") + "\nwidget \"" +
           (transfer ? "OR Enter Tfr#" : "OR Enter Cons#") + "\" " + race.record + "\nkey 0\nscan CODE_128 " + label +
           "\nfkey 1\nkey .\nkey 3\nscan CODE_128 " + label + "\nfkey 1\nscan CODE_128 " +
           (transfer ? "P01000078" : "P01000076") + "\nfkey 1\nkey .\nkey 9\nkey 1\nkey .\nkey .\nkey .\n";
}

class SentPalletRace : public ::testing::TestWithParam<SentRace> {
protected:
    void SetUp() override {
        const SentRace& race = GetParam();
        program = std::getenv(race.program) ? std::getenv(race.program) : "";
        ASSERT_FALSE(program.empty()) << race.program << " names no program";
        std::vector<std::string> files{"01_demo.sql", "02_containers.sql", "12_consignments.sql", "20_users.sql"};
        files.insert(files.end(), race.demoFiles.begin(), race.demoFiles.end());
        std::sort(files.begin(), files.end());
        for (const std::string& file : files)
            testsupport::RunSuperuserSql(
                db.name(), testsupport::ReadFileText(fs::path(testsupport::SourceDir()) / "db/demo" / file));
    }

    // What the pallet holds: each summary's quantity, produce state and record, in order.
    std::vector<std::string> Contents(const PgConnection& watcher) const {
        return watcher.Column(
            "SELECT si.SummaryXID || ' ' || s.Qty || ' ' || coalesce(p.ProductTypeStr::text, '-') || ' ' || "
            "coalesce((SELECT string_agg(SaleXID::text, ',') FROM tblSummSales ss WHERE ss.SummaryXID = "
            "si.SummaryXID), '-') FROM tblItems pl JOIN tblSummItems si ON si.ItemXID = pl.ItemXID JOIN tblSummary s "
            "ON s.SummaryXID = si.SummaryXID LEFT JOIN tblSummProduce sp ON sp.SummaryXID = si.SummaryXID LEFT JOIN "
            "tblProduce p ON p.ProduceXID = sp.ProduceXID WHERE pl.OtherCode = '" +
            GetParam().pallet + "' ORDER BY si.SummaryXID");
    }
    std::vector<std::string> Cartons(const PgConnection& watcher) const {
        return watcher.Column(
            "SELECT c.ItemXID::text FROM tblItems pl JOIN tblItems c ON c.ParentItemXID = pl.ItemXID WHERE "
            "pl.OtherCode = '" +
            GetParam().pallet + "' ORDER BY 1");
    }

    TestDatabase db;
    std::string program;
};

// Whether a line of the transcript shows the text.
bool Shows(const Terminal& terminal, const std::string& text) {
    const std::vector<std::string> lines = terminal.Transcript();
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

TEST_P(SentPalletRace, APalletSentWhileThePackerWaitsKeepsWhatItWasSentWith) {
    const SentRace& race = GetParam();
    Terminal packer(program, race.toPrompt + "hold\n" + race.commit + kAfterRefusal);
    Terminal stock(std::getenv("YARDKEEP"), SendScript(race), {{"RFTERM_COLS", "30"}});
    packer.Start(db);
    ASSERT_TRUE(packer.WaitsAtHold()) << packer.Tail();
    stock.Start(db);
    EXPECT_EQ(stock.Finish(), 0) << stock.Tail();
    const std::string kind = race.record.starts_with("T") ? "Transfer" : "Consignment";
    ASSERT_TRUE(stock.Drew(kind + " Sent !")) << stock.Tail();

    const PgConnection watcher(db);
    const std::vector<std::string> sent = Contents(watcher);
    const std::vector<std::string> sentCartons = Cartons(watcher);
    packer.Release();
    EXPECT_EQ(packer.Finish(), 0) << packer.Tail();

    EXPECT_TRUE(Shows(packer, kind + " " + race.record) && Shows(packer, "was sent !"))
        << "the commit is refused, naming the record\n"
        << packer.Tail();
    EXPECT_EQ(Contents(watcher), sent);
    EXPECT_EQ(Cartons(watcher), sentCartons);
    const auto broken = testsupport::BrokenDataRules(watcher);
    EXPECT_TRUE(broken.empty()) << testsupport::Describe(broken);
}

// The programs of this database waiting for a lock, once one does or the terminal has ended (a
// minute and a half at most).
int WaitingPrograms(const TestDatabase& db, const Terminal& terminal) {
    const PgConnection watcher(db);
    const std::string sql =
        "SELECT count(DISTINCT l.pid) FROM pg_locks l JOIN pg_stat_activity a ON a.pid = l.pid WHERE NOT l.granted "
        "AND a.datname = current_database()";
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (watcher.Value(sql).value_or("0") == "0" && !terminal.Ended() && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return std::stoi(watcher.Value(sql).value_or("0"));
}

TEST_P(SentPalletRace, ACommitWhileTheSendIsUnderWayWaitsForItAndIsRefused) {
    const SentRace& race = GetParam();
    Terminal packer(program, race.toPrompt + "hold\n" + race.commit + kAfterRefusal);
    packer.Start(db);
    ASSERT_TRUE(packer.WaitsAtHold()) << packer.Tail();
    // The record takes the pallet, as stock control's Add does, and its send begins.
    const PgConnection sender(db);
    const std::string pallet = "(SELECT ItemXID FROM tblItems WHERE OtherCode = '" + race.pallet + "')";
    const bool transfer = race.record.starts_with("T");
    sender.Run(transfer ? "INSERT INTO tblItemsStockTransfer (StockTransferXID, ItemXID) SELECT StockTransferXID, " +
                              pallet + " FROM tblStockTransfer WHERE TransferRef = '" + race.record + "'"
                        : "INSERT INTO tblSummSales (SummaryXID, SaleXID) SELECT si.SummaryXID, s.SaleXID FROM "
                          "tblSummItems si, tblSales s WHERE si.ItemXID = " +
                              pallet + " AND s.SaleRef = '" + race.record + "'");
    sender.Run(
        "UPDATE tblSummProduce SET IsSold = 1, IsSalePicked = 1 FROM tblSummItems si WHERE si.SummaryXID = "
        "tblSummProduce.SummaryXID AND si.ItemXID = " +
        pallet);
    const std::vector<std::string> sent = Contents(sender);
    const std::vector<std::string> sentCartons = Cartons(sender);
    sender.Run("BEGIN");
    sender.Run(std::string("UPDATE ") + (transfer ? "tblStockTransfer" : "tblSales") +
               " SET TransportStatusStr = 'S' WHERE " + (transfer ? "TransferRef" : "SaleRef") + " = '" + race.record +
               "'");
    packer.Release();
    const int waiting = WaitingPrograms(db, packer);
    sender.Run("COMMIT");
    EXPECT_EQ(packer.Finish(), 0) << packer.Tail();

    EXPECT_EQ(waiting, 1) << "the commit waits for the send";
    const std::string kind = transfer ? "Transfer" : "Consignment";
    EXPECT_TRUE(Shows(packer, kind + " " + race.record) && Shows(packer, "was sent !"))
        << "the commit is refused, naming the record\n"
        << packer.Tail();
    const PgConnection watcher(db);
    EXPECT_EQ(Contents(watcher), sent);
    EXPECT_EQ(Cartons(watcher), sentCartons);
    const auto broken = testsupport::BrokenDataRules(watcher);
    EXPECT_TRUE(broken.empty()) << testsupport::Describe(broken);
}

INSTANTIATE_TEST_SUITE_P(Packers, SentPalletRace, ::testing::ValuesIn(Races()),
                         [](const ::testing::TestParamInfo<SentRace>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ostrel
