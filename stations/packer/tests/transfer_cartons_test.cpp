// Moving cartons between pallets: the split of summaries and produce, the refusals, the whole
// pallet, a transfer that fails part-way, and two terminals moving the same cartons at once.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include "foundation/db/db_connection.h"
#include "stations/packer/packer_work.h"
#include "stations/packer/tests/work_fixture.h"

extern char** environ;

namespace ostrel::testing {
namespace {

using packer::TransferCartons;

constexpr const char* kSource = "200001";
constexpr const char* kDestination = "200002";

class Transfer : public PackerWorkTest {
protected:
    void SetUp() override {
        PackerWorkTest::SetUp();
        Pallet(200001, "P200001");
        Pallet(200002, "P200002");
        Pallet(200003, "P200003");
        Cartons(200001, 500001, 600001, {1001, 1002, 1003});
        Cartons(200003, 500003, 600003, {3001});
    }
    static clList Serials(const std::vector<std::string>& serials) {
        std::vector<Texts> rows;
        for (const std::string& s : serials) rows.push_back({"01", "K1", s, "W"});
        return CartonList(rows);
    }
    // Per pallet: each summary's quantity, its cartons and its produce row's pack count.
    Texts Contents() const {
        return Column(
            "SELECT si.ItemXID || ':' || s.Qty || ':' || p.PackCount || ':' || (SELECT string_agg((b.ItemBaseXID - "
            "300000)::text, ',' ORDER BY b.ItemBaseXID) FROM tblSummItemsBase b WHERE b.SummaryXID = s.SummaryXID) "
            "FROM tblSummItems si JOIN tblSummary s ON s.SummaryXID = si.SummaryXID JOIN tblSummProduce sp ON "
            "sp.SummaryXID = s.SummaryXID JOIN tblProduce p ON p.ProduceXID = sp.ProduceXID WHERE si.ItemXID >= 200000 "
            "ORDER BY 1");
    }
    bool ProblemShown() const {
        for (const std::string& line : rfterm::TranscriptLines())
            if (line.find("\"! Problem detected\"") != std::string::npos) return true;
        return false;
    }
};

TEST_F(Transfer, SomeCartonsOfASummarySplitItAndItsProduce) {
    TransferCartons(Serials({"1001"}), kDestination, kSource, false);
    EXPECT_EQ(PalletsOf({1001, 1002, 1003, 3001}), (Texts{"200002", "200001", "200001", "200003"}));
    EXPECT_EQ(Contents(), (Texts{"200001:2:2:1002,1003", "200002:1:1:1001", "200003:1:1:3001"}));
    EXPECT_EQ(Count("v_ProduceXIDWithMultipleItemXID"), "0") << "each pallet has a produce row of its own";
    EXPECT_EQ(Count("tblProduce WHERE BatchXID = 100511"), "3");
    EXPECT_FALSE(ProblemShown());
    EXPECT_EQ(LoggedTexts(), Texts{});
}

TEST_F(Transfer, EveryCartonOfASummaryMovesItWhole) {
    TransferCartons(Serials({"1003", "1001", "1002"}), kDestination, kSource, false);
    EXPECT_EQ(Contents(), (Texts{"200002:3:3:1001,1002,1003", "200003:1:1:3001"}));
    EXPECT_EQ(Count("tblSummary WHERE SummaryXID >= 500000"), "2");
}

TEST_F(Transfer, CartonsNotOnTheSourceMoveNothing) {
    const Texts before = Contents();
    for (const auto& list : {std::vector<std::string>{"1001", "3001"}, std::vector<std::string>{"1001", "9999"}}) {
        SCOPED_TRACE(list[1]);
        UseTerminal({Event::Key("x")});
        TransferCartons(Serials(list), kDestination, kSource, false);
        EXPECT_TRUE(ProblemShown());
        EXPECT_EQ(Contents(), before);
        EXPECT_EQ(PalletsOf({1001, 1002, 1003, 3001}), (Texts{"200001", "200001", "200001", "200003"}));
    }
}

// Cartons written without links to their summaries, as some packers write them: each work row
// holds its line's reference code ID, and a summary happens to bear line 01's (100401). Two
// lines lie on the source, 1001 to 1003 of line 01 and 1004, 1005 of line 03 in another
// batch; one carton of each moves. Each takes one of its own summary's quantity, each
// pallet's summaries count its cartons, and the summary numbered 100401 stays as it was.
TEST_F(Transfer, CartonsWithoutLinksTakeTheirOwnSummarysQuantity) {
    Exec(
        "DELETE FROM tblSummItemsBase;"
        "INSERT INTO tblProduce (ProduceXID, OwnerEntityID, ProduceTypeID, VarietyID, GradeID, ColourID, BrandID, "
        "ClassID, ItemTypeID, BatchXID, ProductTypeStr, PackCount, MeasureID) VALUES (600009, 100001, 101, 1102, "
        "1501, 1, 1301, 1401, 100120, 100501, 'PMU', 2, 100);"
        "INSERT INTO tblSummary (SummaryXID, Qty) VALUES (500009, 2), (100401, 7);"
        "INSERT INTO tblSummProduce VALUES (500009, 600009), (100401, 600003);"
        "INSERT INTO tblSummItems VALUES (500009, 200001), (100401, 200003);"
        "INSERT INTO tblItems (ItemXID, ParentItemXID, ItemTypeID, OwnerEntityID) VALUES (301004, 200001, 100120, "
        "100001), (301005, 200001, 100120, 100001);"
        "INSERT INTO tblItemAddlPackData (ItemXID, CartonRef, PackerShedRef, BatchXID) VALUES (301004, 1004, '03', "
        "100501), (301005, 1005, '03', 100501)");
    const clList list = CartonList({{"01", "K1", "1001", "W"}, {"03", "K1", "1004", "W"}});
    EXPECT_TRUE(TransferCartons(list, kDestination, kSource, false));
    EXPECT_FALSE(ProblemShown());
    EXPECT_EQ(PalletsOf({1001, 1002, 1003, 1004, 1005}), (Texts{"200002", "200001", "200001", "200002", "200001"}));
    // Pallet, quantity, batch and variety of each summary's produce, its pack count.
    EXPECT_EQ(Column("SELECT si.ItemXID || ':' || s.Qty || ':' || p.BatchXID || ':' || p.VarietyID || ':' || "
                     "p.PackCount FROM tblSummItems si JOIN tblSummary s ON s.SummaryXID = si.SummaryXID JOIN "
                     "tblSummProduce sp ON sp.SummaryXID = s.SummaryXID JOIN tblProduce p ON p.ProduceXID = "
                     "sp.ProduceXID WHERE si.ItemXID IN (200001, 200002) ORDER BY 1"),
              (Texts{"200001:1:100501:1102:1", "200001:2:100511:1101:2", "200002:1:100501:1102:1",
                     "200002:1:100511:1101:1"}));
    // Each pallet's summaries count its cartons.
    EXPECT_EQ(Column("SELECT pl.ItemXID || ':' || (SELECT sum(s.Qty) FROM tblSummItems si JOIN tblSummary s ON "
                     "s.SummaryXID = si.SummaryXID WHERE si.ItemXID = pl.ItemXID) || ':' || (SELECT count(*) FROM "
                     "tblItems c WHERE c.ParentItemXID = pl.ItemXID) FROM tblItems pl WHERE pl.ItemXID IN (200001, "
                     "200002, 200003) ORDER BY 1"),
              (Texts{"200001:3:3", "200002:2:2", "200003:8:1"}));
    EXPECT_EQ(Column("SELECT s.Qty || ':' || si.ItemXID || ':' || sp.ProduceXID FROM tblSummary s JOIN tblSummItems "
                     "si ON si.SummaryXID = s.SummaryXID JOIN tblSummProduce sp ON sp.SummaryXID = s.SummaryXID "
                     "WHERE s.SummaryXID = 100401"),
              (Texts{"7:200003:600003"}))
        << "the summary numbered like the line's reference code is not touched";
    EXPECT_EQ(Count("tblSummItemsBase"), "0") << "no link is made up";
    EXPECT_EQ(Count("v_ProduceXIDWithMultipleItemXID"), "0");
    EXPECT_EQ(LoggedTexts(), Texts{});
    // The move screen clears the list's work rows after the transfer; this list names 1004
    // under block K1, whose batch it is not in.
    Exec("DELETE FROM tblTempJAZPack");
}

// Cartons without links on the source: 1001 to 1003 of line 01 in batch BT00011 (produce
// 600001), 1004 and 1005 of line 03 in another batch, counted by 500009 (produce 600009).
// Each moved carton's quantity comes from its own produce's summaries, counted out over them
// as one set; a carton left over moves without any, and line 03's summary is not touched.
class UnlinkedTransfer : public Transfer {
protected:
    void SetUp() override {
        Transfer::SetUp();
        Exec(
            "DELETE FROM tblSummItemsBase;"
            "INSERT INTO tblProduce (ProduceXID, OwnerEntityID, ProduceTypeID, VarietyID, GradeID, ColourID, BrandID, "
            "ClassID, ItemTypeID, BatchXID, ProductTypeStr, PackCount, MeasureID) VALUES (600009, 100001, 101, 1102, "
            "1501, 1, 1301, 1401, 100120, 100501, 'PMU', 2, 100);"
            "INSERT INTO tblSummary (SummaryXID, Qty) VALUES (500009, 2);"
            "INSERT INTO tblSummProduce VALUES (500009, 600009);"
            "INSERT INTO tblSummItems VALUES (500009, 200001);"
            "INSERT INTO tblItems (ItemXID, ParentItemXID, ItemTypeID, OwnerEntityID) VALUES (301004, 200001, 100120, "
            "100001), (301005, 200001, 100120, 100001);"
            "INSERT INTO tblItemAddlPackData (ItemXID, CartonRef, PackerShedRef, BatchXID) VALUES (301004, 1004, "
            "'03', 100501), (301005, 1005, '03', 100501)");
    }
    // Per pallet: each summary, its quantity and its produce row.
    Texts Summaries() const {
        return Column(
            "SELECT si.ItemXID || ':' || s.SummaryXID || ':' || s.Qty || ':' || sp.ProduceXID FROM tblSummItems si "
            "JOIN tblSummary s ON s.SummaryXID = si.SummaryXID JOIN tblSummProduce sp ON sp.SummaryXID = "
            "s.SummaryXID WHERE si.ItemXID IN (200001, 200002) ORDER BY si.ItemXID, s.SummaryXID");
    }
};

// Line 01's produce holds no quantity on the source: its carton moves without any, and none
// is taken from line 03's summary.
TEST_F(UnlinkedTransfer, ACartonWhoseProduceHoldsNoQuantityTakesNoOtherProduces) {
    Exec("UPDATE tblSummary SET Qty = 0 WHERE SummaryXID = 500001");
    EXPECT_TRUE(TransferCartons(Serials({"1001"}), kDestination, kSource, false));
    EXPECT_EQ(PalletsOf({1001, 1002, 1003, 1004, 1005}), (Texts{"200002", "200001", "200001", "200001", "200001"}));
    EXPECT_EQ(Summaries(), (Texts{"200001:500001:0:600001", "200001:500009:2:600009"}));
    EXPECT_EQ(LoggedTexts(), Texts{});
}

// Line 01's produce is counted by two summaries of one each, and its three cartons move: the
// first two fill the summaries, which go with them, and the third is left without any.
TEST_F(UnlinkedTransfer, MoreCartonsThanTheirProducesQuantityFillItsSummariesOnly) {
    Exec(
        "UPDATE tblSummary SET Qty = 1 WHERE SummaryXID = 500001;"
        "INSERT INTO tblSummary (SummaryXID, Qty) VALUES (500002, 1);"
        "INSERT INTO tblSummProduce VALUES (500002, 600001);"
        "INSERT INTO tblSummItems VALUES (500002, 200001)");
    EXPECT_TRUE(TransferCartons(Serials({"1001", "1002", "1003"}), kDestination, kSource, false));
    EXPECT_EQ(PalletsOf({1001, 1002, 1003, 1004, 1005}), (Texts{"200002", "200002", "200002", "200001", "200001"}));
    EXPECT_EQ(Summaries(), (Texts{"200001:500009:2:600009", "200002:500001:1:600001", "200002:500002:1:600001"}));
    EXPECT_EQ(Count("tblSummary WHERE SummaryXID >= 500000"), "4") << "no summary split";
    EXPECT_EQ(LoggedTexts(), Texts{});
}

// A list the loader could not load whole moves nothing: its refusal, then the problem.
TEST_F(Transfer, AListThatFailsToLoadMovesNothing) {
    RefuseLineLinks();
    const Texts before = Contents();
    UseTerminal({Event::Key("x")});
    EXPECT_FALSE(TransferCartons(Serials({"1001"}), kDestination, kSource, false));
    EXPECT_TRUE(ProblemShown());
    EXPECT_EQ(PalletsOf({1001, 1002, 1003}), (Texts{"200001", "200001", "200001"}));
    EXPECT_EQ(Contents(), before);
    EXPECT_EQ(Count("tblSummary WHERE SummaryXID >= 500000"), "2") << "no split summary";
}

TEST_F(Transfer, AWholePalletMovesWithEverySummary) {
    TransferCartons(CartonList({}), kDestination, kSource, true);
    EXPECT_EQ(PalletsOf({1001, 1002, 1003}), (Texts{"200002", "200002", "200002"}));
    EXPECT_EQ(Contents(), (Texts{"200002:3:3:1001,1002,1003", "200003:1:1:3001"}));

    UseTerminal({Event::Key("x")});
    TransferCartons(CartonList({}), kDestination, kDestination, true);
    EXPECT_TRUE(ProblemShown()) << "a pallet onto itself is refused";
    EXPECT_EQ(Count("tblItems WHERE ParentItemXID = 200002"), "3");
}

// A transfer that fails part-way, after the cartons were re-parented and the summaries split:
// a statement that fails, the connection ended by the server, and the copy of the produce row
// the split leaves on both pallets refused.
TEST_F(Transfer, AFailurePartWayWritesNothingAndLeavesNoTransactionOpen) {
    struct Case {
        const char* name;
        const char* table;  // the step that fails: the first write of the table
        const char* write;
        const char* action;
        const char* logged;  // a text of the error report, or none
    };
    for (const Case& c :
         {Case{"failing statement", "tblSummItems", "UPDATE", "RAISE EXCEPTION 'summary move refused'",
               "summary move refused"},
          Case{"connection ended", "tblSummItems", "UPDATE", "PERFORM pg_terminate_backend(pg_backend_pid())", nullptr},
          Case{"produce copy refused", "tblProduce", "INSERT", "RAISE EXCEPTION 'produce copy refused'",
               "produce copy refused"}}) {
        SCOPED_TRACE(c.name);
        Exec(std::string("CREATE OR REPLACE FUNCTION fail_step() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN ") +
             c.action + "; RETURN NEW; END $$;CREATE OR REPLACE TRIGGER fail_step BEFORE " + c.write + " ON " +
             c.table + " FOR EACH ROW EXECUTE FUNCTION fail_step()");
        const Texts before = Contents();
        const std::string produceRows = Count("tblProduce");
        Exec("DELETE FROM tblCodeErrorLog");
        TransferCartons(Serials({"1001"}), kDestination, kSource, false);
        EXPECT_EQ(PalletsOf({1001, 1002, 1003}), (Texts{"200001", "200001", "200001"}));
        EXPECT_EQ(Contents(), before);
        EXPECT_EQ(Count("tblSummary WHERE SummaryXID >= 500000"), "2") << "no split summary stays";
        EXPECT_EQ(Count("tblProduce"), produceRows) << "no produce copy stays";
        DbConnection* connection = ODBC_Connection();
        EXPECT_TRUE(connection == nullptr || !connection->InTransaction());
        EXPECT_EQ(Count("pg_stat_activity WHERE datname = current_database() AND state LIKE 'idle in transaction%'"),
                  "0");
        if (c.logged) {
            bool found = false;
            for (const std::string& text : LoggedTexts()) found = found || text.find(c.logged) != std::string::npos;
            EXPECT_TRUE(found) << "the error log row survives the rollback";
        }
        Exec(std::string("DROP TRIGGER fail_step ON ") + c.table);
        ODBC_Connection(db.connection_string(), true);
        Sync_Recs();
    }
}

TEST_F(Transfer, ACartonOnAnotherPalletIsListedUntilZero) {
    packer::AddListToTempJAZTable(Serials({"1001", "3001"}));
    auto& script = UseTerminal({Event::Key("5"), Event::Key("0")});
    EXPECT_FALSE(packer::CheckCartonsUnique(kSource, true));
    EXPECT_EQ(script.Remaining(), 0u);
    bool listed = false;
    for (const std::string& line : rfterm::TranscriptLines()) listed = listed || line.find("3001") != std::string::npos;
    EXPECT_TRUE(listed);
    EXPECT_TRUE(packer::CheckCartonsUnique("", false) == false) << "any pallet counts without one given";

    UseTerminal({});
    EXPECT_FALSE(packer::CheckCartonsUnique(kSource, true)) << "a lost terminal ends the wait";
    Exec("DELETE FROM tblTempJAZPack WHERE CartonSerial = 3001");
    EXPECT_TRUE(packer::CheckCartonsUnique(kSource, true));
}

// Two terminals move the same cartons to different pallets at the same moment: the cartons
// end on one of them together, and every pallet's summaries count its cartons.
TEST_F(Transfer, TwoTerminalsMovingTheSameCartonsAtOnce) {
    std::vector<long long> serials;
    for (long long s = 2001; s <= 2030; ++s) serials.push_back(s);
    Pallet(200004, "P200004");
    Cartons(200004, 500004, 600004, serials);
    std::string source = "200004";
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::vector<pid_t> movers;
        for (const char* destination : {"200002", "200003"}) {
            std::vector<std::string> args = {OSTREL_CARTON_MOVER, db.connection_string(), destination, source};
            for (long long s = 2001 + round; s <= 2030; ++s) args.push_back(std::to_string(s));
            std::vector<char*> argv;
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            pid_t pid = 0;
            ASSERT_EQ(::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ), 0);
            movers.push_back(pid);
        }
        for (pid_t pid : movers) {
            int status = 0;
            ::waitpid(pid, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        const Texts on = Column("SELECT DISTINCT ParentItemXID FROM tblItems WHERE ItemXID BETWEEN " +
                                std::to_string(302001 + round) + " AND 302030");
        ASSERT_EQ(on.size(), 1u) << "the moved cartons lie together on one pallet";
        EXPECT_NE(on[0], source);
        // Each carton in one summary, held by the carton's own pallet; the summaries count them.
        EXPECT_EQ(Count("tblItems c WHERE c.ItemXID BETWEEN 302001 AND 302030 AND 1 <> (SELECT count(*) FROM "
                        "tblSummItemsBase b JOIN tblSummItems si ON si.SummaryXID = b.SummaryXID WHERE "
                        "b.ItemBaseXID = c.ItemXID AND si.ItemXID = c.ParentItemXID)"),
                  "0");
        EXPECT_EQ(Count("(SELECT si.ItemXID, sum(s.Qty) AS qty FROM tblSummItems si JOIN tblSummary s ON "
                        "s.SummaryXID = si.SummaryXID WHERE si.SummaryXID IN (SELECT SummaryXID FROM "
                        "tblSummItemsBase WHERE ItemBaseXID BETWEEN 302001 AND 302030) GROUP BY si.ItemXID) t "
                        "WHERE qty <> (SELECT count(*) FROM tblItems c WHERE c.ParentItemXID = t.ItemXID AND "
                        "c.ItemXID BETWEEN 302001 AND 302030)"),
                  "0");
        source = on[0];
    }
    EXPECT_EQ(Count("tblTempJAZPack"), "0");
    EXPECT_EQ(Count("pg_stat_activity WHERE datname = current_database() AND state LIKE 'idle in transaction%'"), "0");
}

}  // namespace
}  // namespace ostrel::testing
