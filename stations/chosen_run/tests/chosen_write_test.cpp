// The chosen-batch packer below its screens: the loader's refusal, the move offer for
// cartons on another pallet, a run-time error inside the transfer's transaction, and two
// terminals committing one carton at once.
#include <gtest/gtest.h>
#include <algorithm>

#include "foundation/db/db_connection.h"
#include "foundation/values/error.h"
#include "foundation/values/report.h"
#include "stations/chosen_run/chosen_packing.h"
#include "stations/chosen_run/chosen_state.h"
#include "stations/packer/tests/work_fixture.h"

namespace ostrel::testing {
namespace {

using rfterm::Event;

class ChosenRun : public PackerWorkTest {
protected:
    void SetUp() override {
        PackerWorkTest::SetUp();
        Pallet(200001, "P200001");
        Pallet(200002, "P200002");
        Pallet(200003, "P200003");
        Exec("UPDATE tblAutoIDMeta SET LastID = 400000");
        chosen_run::ResetChosenState();
        chosen_run::ActiveBatchXID = "100511";
    }
    void TearDown() override {
        chosen_run::ResetChosenState();
        PackerWorkTest::TearDown();
    }
    // The working list of the add screen: line number and serial.
    static clList Boxes(const std::vector<Texts>& rows) {
        clList list;
        list.Setup(2);
        for (const Texts& r : rows) list.AddVals({Variant(r[0]), Variant(r[1])});
        return list;
    }
    // Some print showed the text, in a box's padding or not.
    static bool Shown(const std::string& text) {
        for (const std::string& line : rfterm::TranscriptLines())
            if (line.rfind("print ", 0) == 0 && line.find(text) != std::string::npos) return true;
        return false;
    }
    bool NoTransactionOpen() const {
        DbConnection* connection = ODBC_Connection();
        return (connection == nullptr || !connection->InTransaction()) &&
               Count("pg_stat_activity WHERE datname = current_database() AND state LIKE 'idle in transaction%'") ==
                   "0";
    }
};

// A line code without line-code data refuses the whole list before any item or label is
// written; a list of known lines is written in the active batch, whatever batch its line
// belongs to.
TEST_F(ChosenRun, TheLoaderRefusesAnUnknownLineAndWritesTheActiveBatch) {
    UseTerminal({});
    EXPECT_FALSE(chosen_run::AddListToTempJAZTable(Boxes({{"01", "00005001"}, {"09", "00005002"}})));
    EXPECT_TRUE(Shown("Scanned Line Code"));
    EXPECT_TRUE(Shown("could not be linked"));
    EXPECT_TRUE(Shown(" to Line Code data !"));
    EXPECT_EQ(Count("tblItemAddlPackData WHERE CartonRef IN (5001, 5002)"), "0");

    ASSERT_TRUE(chosen_run::AddListToTempJAZTable(Boxes({{"01", "00005001"}, {"04", "00005002"}})));
    EXPECT_EQ(Column("SELECT CartonRef || '|' || PackerShedRef || '|' || BatchXID FROM tblItemAddlPackData WHERE "
                     "CartonRef IN (5001, 5002) ORDER BY CartonRef"),
              (Texts{"5001|01|100511", "5002|04|100511"}));
}

// A carton of the list lies on another pallet: it is listed until "0", and with a destination
// the operator may move it there. Either way the check answers false; only Enter moves the
// carton's item, its work row and its quantity: its summary, which holds only it, follows it.
TEST_F(ChosenRun, TheMoveOfferMovesOnlyOnEnter) {
    struct Case {
        const char* name;
        Event answer;
        const char* pallet;
    };
    // The set-up clears every summary by hand, the raw bins' with them, leaving the totals of
    // bins that named them.
    allowedDataRules.insert("batch_totals_equal_its_bins");
    allowedDataRules.insert("receival_batch_list_equals_its_bins");
    for (const Case& c : {Case{"Enter", Event::Enter(), "200001"}, Case{"another key", Event::Key("x"), "200003"}}) {
        SCOPED_TRACE(c.name);
        Exec(
            "DELETE FROM tblSummItemsBase; DELETE FROM tblSummItems; DELETE FROM tblSummProduce; "
            "DELETE FROM tblSummLocation; DELETE FROM tblSummary; DELETE FROM tblProduce; "
            "DELETE FROM tblItemAddlPackData WHERE CartonRef = 3001; DELETE FROM tblItems WHERE ItemXID = 303001");
        Cartons(200003, 500003, 600003, {3001});
        ASSERT_TRUE(chosen_run::AddListToTempJAZTable(Boxes({{"01", "3001"}})));
        auto& script = UseTerminal({Event::Key("0"), c.answer});
        EXPECT_FALSE(chosen_run::CheckCartonsUnique("200001", true, "200001"));
        EXPECT_EQ(script.Remaining(), 0u);
        EXPECT_TRUE(Printed("boxes to this pallet"));
        EXPECT_EQ(PalletsOf({3001}), (Texts{c.pallet}));
        EXPECT_EQ(Column("SELECT ParentItemXID::text FROM tblTempJAZPack WHERE SessionID = " + Sid()),
                  (Texts{c.pallet}));
        EXPECT_EQ(Column("SELECT ItemXID::text FROM tblSummItems WHERE SummaryXID = 500003"), (Texts{c.pallet}));
        EXPECT_EQ(Count("tblSummary WHERE SummaryXID >= 500000"), "1") << "nothing split";
    }
}

// The offer moves the cartons of the list that lie on other pallets as a box move does: a
// summary that loses some of its cartons is split, the part that stays keeps the other
// cartons, and each pallet's summaries count its cartons. Cartons of the list on this pallet
// or on none stay as they are, and so do their summaries.
TEST_F(ChosenRun, TheMoveOfferMovesQuantitiesWithTheCartons) {
    Cartons(200001, 500001, 600001, {1001});
    Cartons(200002, 500002, 600002, {2001, 2002, 2003});
    Cartons(200003, 500003, 600003, {3001, 3002});
    ASSERT_TRUE(chosen_run::AddListToTempJAZTable(
        Boxes({{"01", "1001"}, {"01", "2001"}, {"01", "3001"}, {"01", "3002"}, {"01", "9001"}})));
    auto& script = UseTerminal({Event::Key("0"), Event::Enter()});
    EXPECT_FALSE(chosen_run::CheckCartonsUnique("200001", true, "200001"));
    EXPECT_EQ(script.Remaining(), 0u);
    EXPECT_EQ(PalletsOf({1001, 2001, 2002, 2003, 3001, 3002}),
              (Texts{"200001", "200001", "200002", "200002", "200001", "200001"}));
    // Pallet, quantity and cartons of each summary; the part split off 500002 is new.
    EXPECT_EQ(
        Column("SELECT si.ItemXID || ':' || (CASE WHEN s.SummaryXID < 500000 THEN 'new' ELSE "
               "s.SummaryXID::text END) || ':' || s.Qty || ':' || (SELECT string_agg((b.ItemBaseXID - "
               "300000)::text, ',' ORDER BY b.ItemBaseXID) FROM tblSummItemsBase b WHERE b.SummaryXID = "
               "s.SummaryXID) FROM tblSummItems si JOIN tblSummary s ON s.SummaryXID = si.SummaryXID WHERE "
               "si.ItemXID >= 200000 ORDER BY 1"),
        (Texts{"200001:500001:1:1001", "200001:500002:1:2001", "200001:500003:2:3001,3002", "200002:new:2:2002,2003"}));
    EXPECT_EQ(Column("SELECT CartonSerial || ':' || coalesce(ParentItemXID::text, '-') FROM tblTempJAZPack WHERE "
                     "SessionID = " +
                     Sid() + " ORDER BY CartonSerial"),
              (Texts{"1001:200001", "2001:200001", "3001:200001", "3002:200001", "9001:-"}))
        << "the work rows name the pallet the cartons now lie on";
    EXPECT_TRUE(NoTransactionOpen());
}

// A loader that fails stops the box move: whatever rows it loaded, nothing moves, and the
// operator is told so. Here the work table refuses the line link of the loaded rows.
TEST_F(ChosenRun, ABoxMoveWhoseLoaderFailedMovesNothing) {
    Cartons(200001, 500001, 600001, {1001, 1002, 1003});
    RefuseLineLinks();
    auto& script = UseTerminal({Event::Key("x")});
    EXPECT_FALSE(chosen_run::TransferCartons(Boxes({{"01", "1001"}}), "200002", "200001", false));
    EXPECT_EQ(script.Remaining(), 0u);
    EXPECT_TRUE(Shown("could not be linked"));
    EXPECT_TRUE(Shown("! Problem detected"));
    EXPECT_EQ(PalletsOf({1001, 1002, 1003}), (Texts{"200001", "200001", "200001"}));
    EXPECT_EQ(Column("SELECT SummaryXID || ':' || Qty FROM tblSummary WHERE SummaryXID >= 500000 ORDER BY 1"),
              (Texts{"500001:3"}));
    EXPECT_EQ(Column("SELECT ItemXID::text FROM tblSummItems WHERE SummaryXID = 500001"), (Texts{"200001"}));
    EXPECT_TRUE(NoTransactionOpen());

    // The work table refuses the cartons themselves: no rows at all is no move either.
    Exec(
        "DROP TRIGGER refuse_line_link ON tblTempJAZPack;"
        "CREATE FUNCTION refuse_rows() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
        "RAISE EXCEPTION 'work rows refused'; END $$;"
        "CREATE TRIGGER refuse_rows BEFORE INSERT ON tblTempJAZPack FOR EACH ROW EXECUTE FUNCTION refuse_rows()");
    UseTerminal({Event::Key("x")});
    EXPECT_FALSE(chosen_run::TransferCartons(Boxes({{"01", "1001"}}), "200002", "200001", false));
    EXPECT_TRUE(Shown("! Problem detected"));
    EXPECT_EQ(PalletsOf({1001, 1002, 1003}), (Texts{"200001", "200001", "200001"}));
    EXPECT_TRUE(NoTransactionOpen());
}

// The report of a failed statement inside the transfer's transaction raises a run-time error
// there: the transfer ends, reports it under its own name, and nothing of the move stays, nor
// an open transaction.
int g_throwsLeft = 0;
std::vector<std::string> g_reports;
void ThrowOnReport(const std::string& message) {
    g_reports.push_back(message);
    if (g_throwsLeft > 0) {
        --g_throwsLeft;
        throw AppError(kErrInternal, "raised while reporting");
    }
}

TEST_F(ChosenRun, ARunTimeErrorInsideTheTransferLeavesNothingOfTheMove) {
    Cartons(200001, 500001, 600001, {1001, 1002, 1003});
    // Re-parenting the cartons is the transfer's first statement inside its transaction.
    Exec(
        "CREATE FUNCTION fail_carton_move() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
        "RAISE EXCEPTION 'carton move refused'; END $$;"
        "CREATE TRIGGER fail_carton_move BEFORE UPDATE ON tblItems FOR EACH ROW "
        "EXECUTE FUNCTION fail_carton_move()");
    UseTerminal({});
    g_reports.clear();
    g_throwsLeft = 1;
    const ReportSink previous = SetReportSink({ThrowOnReport, nullptr});
    const bool moved = chosen_run::TransferCartons(Boxes({{"01", "1001"}}), "200002", "200001", false);
    SetReportSink(previous);
    EXPECT_FALSE(moved);
    EXPECT_EQ(g_throwsLeft, 0) << "the error was raised inside the transaction";
    EXPECT_TRUE(std::any_of(g_reports.begin(), g_reports.end(), [](const std::string& r) {
        return r.find("[TransferCartons]") != std::string::npos;
    })) << ::testing::PrintToString(g_reports);
    EXPECT_EQ(PalletsOf({1001, 1002, 1003}), (Texts{"200001", "200001", "200001"}));
    EXPECT_EQ(Column("SELECT SummaryXID || ':' || Qty FROM tblSummary WHERE SummaryXID >= 500000 ORDER BY 1"),
              (Texts{"500001:3"}))
        << "no split summary stays";
    EXPECT_EQ(Count("tblSummItemsBase WHERE SummaryXID = 500001"), "3");
    EXPECT_TRUE(NoTransactionOpen());
}

// Two terminals commit the same new carton to two pallets of the active batch at the same
// moment, both having loaded it while it lay on no pallet: it ends on one of them as one item,
// and the other commit is refused.
TEST_F(ChosenRun, TwoTerminalsPackingOneCartonAtOnce) {
    const std::string gate = "4343";
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string serial = std::to_string(7001 + round);
        // Both load the carton and wait at the gate before either writes.
        const std::vector<int> exits =
            RaceAtGate(gate, {{OSTREL_CHOSEN_PALLET_PACKER, db.connection_string(), gate, "100511", "200001", serial},
                              {OSTREL_CHOSEN_PALLET_PACKER, db.connection_string(), gate, "100511", "200002", serial}});
        EXPECT_EQ(exits, (std::vector<int>{0, 3})) << "one commit written, the other refused";
        EXPECT_EQ(Count("tblItems i JOIN tblItemAddlPackData d ON d.ItemXID = i.ItemXID WHERE i.ItemStatusStr = 'BCP' "
                        "AND i.ParentItemXID IN (200001, 200002) AND d.CartonRef = " +
                        serial),
                  "1")
            << "the carton is one item on one pallet";
    }
    EXPECT_EQ(Count("tblSummItems WHERE ItemXID IN (200001, 200002)"), "3") << "no summary of a refused commit";
    EXPECT_EQ(Count("tblTempJAZPack"), "0");
    EXPECT_EQ(Count("pg_stat_activity WHERE datname = current_database() AND state LIKE 'idle in transaction%'"), "0");
}

}  // namespace
}  // namespace ostrel::testing
