// The external-label write path below the screen: the pallet checks, the grouping of new
// cartons into produce lines and the pallet's data transaction, its failures included.
#include <gtest/gtest.h>
#include <spawn.h>
#include <unistd.h>

#include <sys/wait.h>
#include <algorithm>

#include "foundation/db/db_connection.h"
#include "stations/packer/packer_work.h"
#include "stations/packer/tests/work_fixture.h"
#include "stations/packer/write_path.h"

extern char** environ;

namespace ostrel::testing {
namespace {

using namespace packer;

constexpr const char* kPallet = "200001";

class WritePath : public PackerWorkTest {
protected:
    void SetUp() override {
        PackerWorkTest::SetUp();
        Pallet(200001, "P200001");
        Pallet(200002, "P200002");
        Exec("UPDATE tblAutoIDMeta SET LastID = 400000");
    }
    // Loads, groups and writes the rows onto the pallet as the commit does after its checks.
    bool Commit(const std::vector<Texts>& rows, bool finalise, const char* pallet = kPallet) {
        if (!AddListToTempJAZTable(CartonList(rows))) return false;
        if (!CreateTempProduceTableData(DateValue::FromParts(2026, 3, 1))) return false;
        return CreatePalletData(pallet, finalise);
    }
    Texts Rows(const std::string& sql) const { return Column(sql); }
    bool NoTransactionOpen() const {
        return !ODBC_Connection()->InTransaction() &&
               Count("pg_stat_activity WHERE datname = current_database() AND state LIKE 'idle in transaction%'") ==
                   "0";
    }
};

// Two lines (01 in the block's open batch, 03 in a batch made for it), cartons of two
// workers: one produce row, summary and set of links per line, the cartons under the pallet.
TEST_F(WritePath, APalletIsWrittenLineByLine) {
    ASSERT_TRUE(Commit({{"01", "K1", "11", "W1"}, {"01", "K1", "12", "W2"}, {"03", "K1", "13", "W3"}}, false));
    const Texts created = Rows("SELECT BatchXID FROM tblBatches WHERE VarietyID = 1102 AND BlockNum = 'K1'");
    ASSERT_EQ(created.size(), 1u) << "line 03 had no batch: one was made";
    EXPECT_EQ(
        Rows("SELECT BatchXID || '|' || ProduceTypeID || '|' || VarietyID || '|' || BrandID || '|' || ClassID || "
             "'|' || GradeID || '|' || ItemTypeID || '|' || ColourID || '|' || PackCount || '|' || "
             "coalesce(PickingRef, '-') || '|' || ProductTypeStr || '|' || OwnedByEntityID || '|' || "
             "BatchPackDate::date || '|' || MeasureID FROM tblProduce WHERE ProduceXID > 400000 ORDER BY VarietyID"),
        (Texts{"100511|101|1101|1301|1401|1501|100120|1|2||PMU|100011|2026-03-01|100",
               created[0] + "|101|1102|1301|1401|1501|100120|1|1|W3|PMU|100011|2026-03-01|100"}))
        << "one line per combination; two workers leave no worker's code; the grower owns the produce";
    EXPECT_EQ(
        Rows("SELECT s.Qty || '|' || s.HasBaseRecs || '|' || l.LocationID || '|' || p.VarietyID FROM tblSummItems si "
             "JOIN tblSummary s ON s.SummaryXID = si.SummaryXID JOIN tblSummLocation l ON l.SummaryXID = "
             "si.SummaryXID JOIN tblSummProduce sp ON sp.SummaryXID = si.SummaryXID JOIN tblProduce p ON "
             "p.ProduceXID = sp.ProduceXID WHERE si.ItemXID = 200001 ORDER BY p.VarietyID"),
        (Texts{"2|1|100101|1101", "1|1|100101|1102"}));
    EXPECT_EQ(Rows("SELECT d.CartonRef || '|' || i.OtherCode || '|' || p.VarietyID FROM tblItems i JOIN "
                   "tblItemAddlPackData d ON d.ItemXID = i.ItemXID JOIN tblSummItemsBase b ON b.ItemBaseXID = "
                   "i.ItemXID JOIN tblSummProduce sp ON sp.SummaryXID = b.SummaryXID JOIN tblProduce p ON p.ProduceXID "
                   "= sp.ProduceXID WHERE i.ParentItemXID = 200001 ORDER BY d.CartonRef"),
              (Texts{"11|0000011|1101", "12|0000012|1101", "13|0000013|1102"}));
    EXPECT_EQ(Rows("SELECT coalesce(BatchPackStartDate::date::text, '-') FROM tblBatches WHERE BatchXID IN (100511, " +
                   created[0] + ") ORDER BY BatchXID"),
              (Texts{"-", "2026-03-01"}))
        << "the made batch started today and moves back to its produce's pack date; a batch without dates stays";
    EXPECT_TRUE(NoTransactionOpen());
    EXPECT_EQ(LoggedTexts(), Texts{});
}

TEST_F(WritePath, FinalisingMarksAllTheProduceOfThePallet) {
    ASSERT_TRUE(Commit({{"01", "K1", "21", "W"}}, false));
    ASSERT_TRUE(Commit({{"03", "K1", "22", "W"}}, true));
    EXPECT_EQ(Rows("SELECT DISTINCT p.ProductTypeStr FROM tblProduce p JOIN tblSummProduce sp ON sp.ProduceXID = "
                   "p.ProduceXID JOIN tblSummItems si ON si.SummaryXID = sp.SummaryXID WHERE si.ItemXID = 200001"),
              (Texts{"PMF"}));
    // Nothing new: a pallet with cartons is finalised through the same path.
    Exec("UPDATE tblProduce SET ProductTypeStr = 'PMU'");
    Exec("DELETE FROM tblTempJAZPack");
    ASSERT_TRUE(CreateTempProduceTableData(DateValue::FromParts(2026, 3, 1)));
    ASSERT_TRUE(CreatePalletData(kPallet, true));
    EXPECT_EQ(Count("tblProduce WHERE ProductTypeStr = 'PMU'"), "3") << "the demo's own rows only";
}

// Where the summaries stand: the batch's own summary location, its receival's store when that
// is the floor, the floor when it has neither.
TEST_F(WritePath, SummariesStandAtTheFirstBatchsLocation) {
    struct Case {
        const char* rows;
        int32_t expected;
    };
    const Case cases[] = {
        {"", 100101},
        {"INSERT INTO tblSummary (SummaryXID) VALUES (990001); INSERT INTO tblSummBatch VALUES (990001, 100511);"
         "INSERT INTO tblSummLocation (SummaryXID, LocationID) VALUES (990001, 100102)",
         100102},
        {"UPDATE tblSummLocation SET LocationID = 100101 WHERE SummaryXID = 990001;"
         "INSERT INTO tblSummReceivals (SummaryXID, ReceivalXID) VALUES (990001, 100901)",
         100102},
    };
    // Receival RCV00001 (100901) of the demo is stored in location 100102. The summaries are
    // written by hand, below the paths that keep the batches' and receivals' totals of bins.
    allowedDataRules.insert("batch_totals_equal_its_bins");
    allowedDataRules.insert("receival_batch_list_equals_its_bins");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        if (*c.rows) Exec(c.rows);
        EXPECT_EQ(GetBatchLocationID("100511"), c.expected);
    }
}

TEST_F(WritePath, CartonsAlreadyOnThePalletAreAQuestion) {
    Cartons(200001, 500001, 600001, {31, 32, 33});
    struct Case {
        std::vector<Event> answer;
        bool expected;
    };
    for (const Case& c : {Case{{Event::Enter()}, true}, Case{{Event::Key("x")}, false}}) {
        ASSERT_TRUE(AddListToTempJAZTable(CartonList(
            {{"01", "K1", "31", "W"}, {"01", "K1", "32", "W"}, {"01", "K1", "33", "W"}, {"01", "K1", "34", "W"}})));
        auto& script = UseTerminal(c.answer);
        EXPECT_EQ(CheckCartonsOnPallet(kPallet), c.expected);
        EXPECT_EQ(script.Remaining(), 0u);
        EXPECT_TRUE(Printed("3 cartons already"));
        EXPECT_TRUE(Printed("on pallet"));
        EXPECT_TRUE(Printed("Confirm OK ?"));
    }
    UseTerminal({});
    EXPECT_TRUE(CheckCartonsOnPallet("200002")) << "none lies on the other pallet: no question";
    EXPECT_FALSE(Printed("Confirm OK ?"));
}

// A pallet of this type holds 500 cartons of line 01: 499, 500 and 501 cartons fill it to
// 0.998, 1 and 1.002.
TEST_F(WritePath, APalletMoreOrLessThanFullIsAQuestion) {
    Exec("UPDATE tblContainerRelationships SET MaxNumContained = 500 WHERE ContainsItemTypeID = 100120");
    struct Case {
        int cartons;
        std::vector<Event> answer;
        const char* question;  // none when the fill passes
        bool expected;
    };
    const Case cases[] = {
        {499, {Event::Enter()}, "Pallet underfull !", true},
        {499, {Event::Key("2")}, "Pallet underfull !", false},
        {500, {}, nullptr, true},
        {501, {Event::Enter()}, "Pallet overfull !", true},
        {501, {Event::Key("x")}, "Pallet overfull !", false},
        {0, {Event::Enter()}, "Pallet underfull !", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cartons) + " cartons");
        Exec(
            "DELETE FROM tblTempJAZPack; DELETE FROM tblItemAddlPackData WHERE ItemXID >= 700000;"
            "INSERT INTO tblItemAddlPackData (ItemXID, CartonRef, GradingLineBinID) SELECT 700000 + n, n, 100401 "
            "FROM generate_series(1, " +
            std::to_string(c.cartons) +
            ") n;"
            "INSERT INTO tblTempJAZPack (SessionID, CartonSerial, ItemXID) SELECT " +
            Sid() + ", n, 700000 + n FROM generate_series(1, " + std::to_string(c.cartons) + ") n");
        auto& script = UseTerminal(c.answer);
        EXPECT_EQ(CheckPalletFull(kPallet, 100100), c.expected);
        EXPECT_EQ(script.Remaining(), 0u);
        if (c.question) {
            EXPECT_TRUE(Printed(c.question));
            EXPECT_TRUE(Printed("(" + std::to_string(c.cartons) + " boxes total)"));
            EXPECT_TRUE(Printed("Confirm ?"));
        } else {
            EXPECT_FALSE(Printed("Confirm ?"));
        }
    }
}

// A new carton that no line takes would be written under its line code's ID as a summary:
// the commit is refused before anything is written.
TEST_F(WritePath, AnUnmarkedNewCartonRefusesTheCommit) {
    ASSERT_TRUE(AddListToTempJAZTable(CartonList({{"01", "K1", "41", "W"}, {"01", "K1", "42", "W"}})));
    ASSERT_TRUE(CreateTempProduceTableData(DateValue::FromParts(2026, 3, 1)));
    Exec("UPDATE tblTempJAZPack SET SummaryXID = 100401 WHERE CartonSerial = 42");
    EXPECT_FALSE(CreatePalletData(kPallet, false));
    EXPECT_EQ(Count("tblSummItems WHERE ItemXID = 200001") + Count("tblItems WHERE ParentItemXID = 200001"), "00");
    ASSERT_EQ(LoggedTexts().size(), 1u);
    EXPECT_NE(LoggedTexts()[0].find("[CreatePalletData]"), std::string::npos) << LoggedTexts()[0];
    EXPECT_TRUE(NoTransactionOpen());
}

// A statement inside the transaction fails: nothing of the pallet stays, the failure is
// reported, and the connection is left outside any transaction.
TEST_F(WritePath, AFailureInsideTheTransactionLeavesNothing) {
    for (const char* table : {"tblSummLocation", "tblSummItemsBase", "tblProduce"}) {
        SCOPED_TRACE(table);
        Exec(std::string("CREATE OR REPLACE FUNCTION test_refuse() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                         "RAISE EXCEPTION 'refused by the test'; END $$;"
                         "CREATE TRIGGER test_refuse BEFORE INSERT OR UPDATE ON ") +
             table + " FOR EACH ROW EXECUTE FUNCTION test_refuse()");
        sleeps.clear();
        EXPECT_FALSE(Commit({{"01", "K1", "51", "W"}, {"03", "K1", "52", "W"}}, true));
        EXPECT_EQ(Count("tblProduce WHERE ProduceXID > 400000") + Count("tblSummItems WHERE ItemXID = 200001") +
                      Count("tblItems WHERE ParentItemXID = 200001") + Count("tblSummary WHERE SummaryXID > 400000"),
                  "0000");
        EXPECT_FALSE(LoggedTexts().empty());
        EXPECT_FALSE(sleeps.empty()) << "the failure is shown";
        EXPECT_TRUE(NoTransactionOpen());
        Exec(std::string("DROP TRIGGER test_refuse ON ") + table + "; DELETE FROM tblCodeErrorLog");
    }
    EXPECT_TRUE(Commit({{"01", "K1", "51", "W"}, {"03", "K1", "52", "W"}}, true)) << "and the same list commits later";
    EXPECT_EQ(Count("tblItems WHERE ParentItemXID = 200001"), "2");
}

// Another terminal put a loaded carton on its pallet before this commit began: the commit
// is refused and lists the carton with that pallet.
TEST_F(WritePath, ACartonTakenSinceLoadingRefusesTheCommit) {
    ASSERT_TRUE(AddListToTempJAZTable(CartonList({{"01", "K1", "71", "W"}, {"01", "K1", "72", "W"}})));
    ASSERT_TRUE(CreateTempProduceTableData(DateValue::FromParts(2026, 3, 1)));
    Exec(
        "INSERT INTO tblItems (ItemXID, ParentItemXID) VALUES (390072, 200002);"
        "INSERT INTO tblItemAddlPackData (ItemXID, CartonRef) VALUES (390072, 72)");
    auto& script = UseTerminal({Event::Key("0")});
    EXPECT_FALSE(CreatePalletData(kPallet, false));
    EXPECT_EQ(script.Remaining(), 0u);
    EXPECT_TRUE(Printed("!! Other Pallet"));
    bool serial = false, pallet = false;
    for (const std::string& row : rfterm::TranscriptLines()) {
        serial = serial || row == "print 1 7 1 \"72        \"";
        pallet = pallet || row == "print 11 7 1 \" (P200002)\"";  // whole: the screen's edge marks the cut
    }
    EXPECT_TRUE(serial && pallet) << "the carton is listed with the pallet that took it";
    EXPECT_EQ(Count("tblItems WHERE ParentItemXID = 200001") + Count("tblSummItems WHERE ItemXID = 200001"), "00");
    EXPECT_TRUE(NoTransactionOpen());
}

// Two terminals commit the same new carton to two pallets at the same moment, both having
// loaded it while it lay on no pallet: it ends on one of them, and the other commit is
// refused and lists the carton on the pallet that took it.
TEST_F(WritePath, TwoTerminalsCommittingOneNewCartonAtOnce) {
    const std::string gate = "4242";
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string serial = std::to_string(61 + round);
        // Both load the carton and wait at the gate before either writes.
        const std::vector<int> exits =
            RaceAtGate(gate, {{OSTREL_PALLET_PACKER, db.connection_string(), gate, "200001", serial},
                              {OSTREL_PALLET_PACKER, db.connection_string(), gate, "200002", serial}});
        EXPECT_EQ(exits, (std::vector<int>{0, 3})) << "one commit written, the other refused";
        const Texts on = Column(
            "SELECT i.ParentItemXID FROM tblItems i JOIN tblItemAddlPackData d ON d.ItemXID = i.ItemXID WHERE "
            "d.CartonRef = " +
            serial);
        ASSERT_EQ(on.size(), 1u) << "the carton lies on one pallet, with its label";
        EXPECT_EQ(Count("tblSummItemsBase b JOIN tblSummItems si ON si.SummaryXID = b.SummaryXID JOIN tblItems i ON "
                        "i.ItemXID = b.ItemBaseXID JOIN tblItemAddlPackData d ON d.ItemXID = i.ItemXID WHERE "
                        "si.ItemXID = i.ParentItemXID AND d.CartonRef = " +
                        serial),
                  "1")
            << "in one summary of its own pallet";
    }
    EXPECT_EQ(Count("tblItems WHERE ParentItemXID IN (200001, 200002)"), "3");
    EXPECT_EQ(Count("tblSummItems WHERE ItemXID IN (200001, 200002)"), "3") << "no summary of a refused commit";
    EXPECT_EQ(Count("tblTempJAZPack"), "0");
    EXPECT_EQ(Count("pg_stat_activity WHERE datname = current_database() AND state LIKE 'idle in transaction%'"), "0");
}

}  // namespace
}  // namespace ostrel::testing
