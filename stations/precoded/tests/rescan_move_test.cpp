// The internal-label packer's removal of boxes a rescan missed, and its carton transfer: the
// quantities that follow the boxes, statements that fail part-way, and two terminals moving
// the same cartons at once.
#include <gtest/gtest.h>

#include <algorithm>

#include "stations/packer/loaded_work_rows.h"
#include "stations/precoded/tests/precoded_fixture.h"

namespace ostrel::testing {
namespace {

constexpr const char* kPallet = "200001";

class PrecodedRescan : public PrecodedTest {
protected:
    // A pallet with one summary of the boxes (serials 1 .. boxes) and the rescan that found
    // the first `found` of them.
    void Rescanned(int boxes, int found) {
        Pallet(200001, "P200001");
        std::vector<long long> serials;
        for (int s = 1; s <= boxes; ++s) serials.push_back(s);
        Cartons(200001, 500001, 600001, serials);
        std::vector<int> kept;
        for (int s = 1; s <= found; ++s) kept.push_back(s);
        Exec("DELETE FROM tblTempJAZPack");
        packer::NoteLoadedWorkRows(0);  // the rows as an empty rescan leaves them
        if (!kept.empty()) {
            ASSERT_TRUE(precoded::AddListToTempJAZTable(Boxes(kept)));
        }
    }
    // summary quantity|produce pack count|boxes on the pallet|box links|produce links|pallet links
    std::string State() const {
        return Column(
            "SELECT coalesce((SELECT Qty::text FROM tblSummary WHERE SummaryXID = 500001), 'gone') || '|' || "
            "coalesce((SELECT PackCount::text FROM tblProduce WHERE ProduceXID = 600001), 'gone') || '|' || "
            "(SELECT count(*) FROM tblItems WHERE ParentItemXID = 200001) || '|' || "
            "(SELECT count(*) FROM tblSummItemsBase WHERE SummaryXID = 500001) || '|' || "
            "(SELECT count(*) FROM tblSummProduce WHERE SummaryXID = 500001) || '|' || "
            "(SELECT count(*) FROM tblSummItems WHERE SummaryXID = 500001)")[0];
    }
    // The letters of the removal's log rows, in order.
    std::string LogLetters() const {
        std::string letters;
        for (const std::string& text : LoggedTexts()) {
            const auto at = text.find("CheckRescannedPallet.");
            if (at != std::string::npos) letters += text[at + 21];
        }
        return letters;
    }
};

// The summary loses the removed boxes, or goes with its links when its count says they were
// all it held; the produce row is recounted and goes when it has no summary left.
TEST_F(PrecodedRescan, RemovalRepairsQuantities) {
    struct Case {
        int boxes, found;
        const char* state;
        const char* log;
    } cases[] = {
        {1, 0, "gone|gone|0|0|0|0", "abdef"},
        {5, 3, "3|3|3|3|1|1", "abcef"},
        // the summed quantity (9) is above the boxes removed (3): kept at 0, as its count says
        {3, 0, "0|0|0|0|1|1", "abcef"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.found) + " of " + std::to_string(c.boxes) + " found");
        Rescanned(c.boxes, c.found);
        EXPECT_TRUE(precoded::RemoveUnscannedBoxes(kPallet));
        EXPECT_EQ(State(), c.state);
        EXPECT_EQ(LogLetters(), c.log) << "each statement logged before it ran";
        EXPECT_TRUE(NoTransactionOpen());
        Exec(
            "DELETE FROM tblCodeErrorLog; DELETE FROM tblItems WHERE ItemXID >= 200001 AND ItemXID < 400000;"
            "DELETE FROM tblItemAddlPackData WHERE ItemXID >= 300000 AND ItemXID < 400000;"
            "DELETE FROM tblSummItemsBase WHERE SummaryXID = 500001; DELETE FROM tblSummItems WHERE SummaryXID = "
            "500001; DELETE FROM tblSummProduce WHERE SummaryXID = 500001; DELETE FROM tblSummLocation WHERE "
            "SummaryXID = 500001; DELETE FROM tblSummary WHERE SummaryXID = 500001; DELETE FROM tblProduce WHERE "
            "ProduceXID = 600001");
    }
}

// A statement of the removal fails: the boxes, summary and produce row stay as they were.
TEST_F(PrecodedRescan, AFailedStatementRemovesNothing) {
    Rescanned(1, 0);
    const std::string before = State();
    for (const char* table : {"tblItems", "tblSummProduce", "tblProduce"}) {
        SCOPED_TRACE(table);
        RefuseWrites(table, "UPDATE OR DELETE");
        EXPECT_FALSE(precoded::RemoveUnscannedBoxes(kPallet));
        EXPECT_EQ(State(), before);
        EXPECT_TRUE(RefusalLogged());
        EXPECT_TRUE(NoTransactionOpen());
        AllowWrites(table);
    }
    EXPECT_TRUE(precoded::RemoveUnscannedBoxes(kPallet));
    EXPECT_EQ(State(), "gone|gone|0|0|0|0");
}

class PrecodedTransfer : public PrecodedTest {
protected:
    // pallet:quantity:boxes, per summary of P000110, P000111 and P000112.
    Texts Contents() const {
        return Column(
            "SELECT si.ItemXID || ':' || s.Qty || ':' || (SELECT count(*) FROM tblSummItemsBase b WHERE "
            "b.SummaryXID = s.SummaryXID) FROM tblSummItems si JOIN tblSummary s ON s.SummaryXID = si.SummaryXID "
            "WHERE si.ItemXID IN (155601, 155602, 155603) ORDER BY 1");
    }
    Texts PalletsOf(const std::vector<int>& serials) const {
        Texts out;
        for (int serial : serials)
            out.push_back(
                Column("SELECT coalesce(i.ParentItemXID::text, '-') FROM tblItems i JOIN tblItemAddlPackData "
                       "d ON d.ItemXID = i.ItemXID WHERE d.CartonRef = " +
                       std::to_string(serial))[0]);
        return out;
    }
};

TEST_F(PrecodedTransfer, APartMoveSplitsTheSummaryAndItsProduce) {
    EXPECT_TRUE(precoded::TransferCartons(Boxes({9501, 9502, 9503}), "155601", "155602", false));
    EXPECT_EQ(PalletsOf({9501, 9503, 9504}), (Texts{"155601", "155601", "155602"}));
    EXPECT_EQ(Contents(), (Texts{"155601:3:3", "155602:4:0", "155602:7:7", "155603:1:1"}));
    EXPECT_EQ(Count("v_ProduceXIDWithMultipleItemXID"), "0") << "each pallet has a produce row of its own";
    EXPECT_TRUE(NoTransactionOpen());
}

TEST_F(PrecodedTransfer, AWholeMoveAndARefusedOne) {
    EXPECT_TRUE(precoded::TransferCartons(Boxes({}), "155601", "155603", true));
    EXPECT_EQ(PalletsOf({9520}), Texts{"155601"});
    // A box on a third pallet, and one on no pallet, stop a part move before anything moves.
    const Texts before = Contents();
    for (int stray : {9520, 9531}) {
        SCOPED_TRACE(stray);
        UseTerminal({Event::Key("x")});
        EXPECT_FALSE(precoded::TransferCartons(Boxes({9501, stray}), "155603", "155602", false));
        EXPECT_EQ(Contents(), before);
        EXPECT_EQ(PalletsOf({9501, 9520, 9531}), (Texts{"155602", "155601", "-"}));
    }
}

// The summary split fails inside the move: the boxes stay, no summary changed, the move
// reports false (so no finalise prompt follows) and no transaction stays open.
TEST_F(PrecodedTransfer, AFailedSplitMovesNothing) {
    RefuseWrites("tblSummary", "INSERT");
    const Texts before = Contents();
    EXPECT_FALSE(precoded::TransferCartons(Boxes({9501, 9502}), "155601", "155602", false));
    EXPECT_EQ(Contents(), before);
    EXPECT_EQ(PalletsOf({9501, 9502}), (Texts{"155602", "155602"}));
    EXPECT_TRUE(RefusalLogged());
    EXPECT_TRUE(NoTransactionOpen());
}

// Two terminals move the same cartons from one pallet to two others at once: one move is
// kept, the other refused; the cartons lie together on one pallet and every summary counts
// its cartons.
TEST_F(PrecodedTransfer, TwoTerminalsMovingTheSameCartonsAtOnce) {
    std::string source = "155602";
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::vector<pid_t> movers;
        for (const char* destination : {"155601", "155602", "155603"}) {
            if (source == destination) continue;
            std::vector<std::string> args = {OSTREL_PRECODED_MOVER, db.connection_string(), destination, source};
            for (int s = 9501; s <= 9505; ++s) args.push_back(std::to_string(s));
            movers.push_back(Start(args));
            ASSERT_GT(movers.back(), 0);
        }
        std::vector<int> exits;
        for (pid_t pid : movers) exits.push_back(ExitOf(pid));
        std::sort(exits.begin(), exits.end());
        EXPECT_EQ(exits, (std::vector<int>{0, 3})) << "one move kept, the other refused";
        const Texts on = Column(
            "SELECT DISTINCT i.ParentItemXID FROM tblItems i JOIN tblItemAddlPackData d ON d.ItemXID = i.ItemXID "
            "WHERE d.CartonRef BETWEEN 9501 AND 9505");
        ASSERT_EQ(on.size(), 1u) << "the moved cartons lie together on one pallet";
        EXPECT_NE(on[0], source);
        EXPECT_EQ(Count("tblItems c WHERE c.ItemXID BETWEEN 155611 AND 155621 AND 1 <> (SELECT count(*) FROM "
                        "tblSummItemsBase b JOIN tblSummItems si ON si.SummaryXID = b.SummaryXID WHERE "
                        "b.ItemBaseXID = c.ItemXID AND si.ItemXID = c.ParentItemXID)"),
                  "0")
            << "each carton in one summary of its own pallet";
        EXPECT_EQ(Count("tblSummary s WHERE s.HasBaseRecs = 1 AND s.SummaryXID IN (SELECT SummaryXID FROM "
                        "tblSummItemsBase) AND s.Qty <> (SELECT count(*) FROM tblSummItemsBase b WHERE b.SummaryXID = "
                        "s.SummaryXID)"),
                  "0")
            << "every summary counts its cartons";
        source = on[0];
    }
    EXPECT_EQ(Count("tblTempJAZPack"), "0");
    EXPECT_EQ(Count("pg_stat_activity WHERE datname = current_database() AND state LIKE 'idle in transaction%'"), "0");
}

}  // namespace
}  // namespace ostrel::testing
