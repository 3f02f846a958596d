// The session pack work table: loading a carton list in chunks, linking it to cartons,
// pallets, reference codes and batches, and the refusals.
#include <gtest/gtest.h>
#include <unistd.h>

#include <thread>

#include "stations/packer/packer_work.h"
#include "stations/packer/tests/work_fixture.h"
#include "tests/support/pg_connection.h"

namespace ostrel::testing {
namespace {

using packer::AddListToTempJAZTable;

class WorkTable : public PackerWorkTest {
protected:
    // Timed boxes shown, with the screen each showed.
    bool BoxShown(const std::string& text) const {
        for (const RecordedSleep& s : sleeps)
            for (const std::string& row : s.screen)
                if (row.find(text) != std::string::npos) return true;
        return false;
    }
    Texts Work(const std::string& columns) const {
        return Column("SELECT " + columns + " FROM tblTempJAZPack WHERE SessionID = " + Sid() +
                      " ORDER BY CartonSerial, BEUniqueID");
    }
};

// n rows of line 01, block K1, serials 1..n; the second row given repeats the first's
// serial, with the zeros given in front.
clList Rows(int n, int first, int second, const std::string& zeros) {
    std::vector<Texts> rows;
    for (int i = 0; i < n; ++i)
        rows.push_back({"01", "K1", i == second ? zeros + std::to_string(first + 1) : std::to_string(i + 1), "W1"});
    return PackerWorkTest::CartonList(rows);
}

// A carton listed twice is one work row and one carton, in the same chunk of fifty rows or
// in another, however many zeros were scanned in front of its serial.
TEST_F(WorkTable, ChunksOfFiftyRowsHoldEachCartonOnce) {
    struct Case {
        int rows, first, second;
        const char* zeros;
        const char* expected;
    };
    for (const Case& c : {Case{1, 0, 0, "", "1"}, Case{50, 0, 49, "", "49"}, Case{51, 0, 49, "", "50"},
                          Case{51, 0, 50, "", "50"}, Case{100, 49, 50, "", "99"}, Case{100, 50, 99, "", "99"},
                          Case{50, 0, 49, "0", "49"}, Case{51, 0, 50, "000", "50"}}) {
        SCOPED_TRACE(std::to_string(c.rows) + " rows, " + std::to_string(c.first) + " = " + std::to_string(c.second) +
                     " with zeros '" + c.zeros + "'");
        ASSERT_TRUE(AddListToTempJAZTable(Rows(c.rows, c.first, c.second, c.zeros)));
        EXPECT_EQ(Count("tblTempJAZPack WHERE SessionID = " + Sid()), c.expected);
        // Every row has its own new carton with label data of line 01 in batch BT00011.
        EXPECT_EQ(Count("(SELECT DISTINCT ItemXID FROM tblTempJAZPack WHERE ItemXID IS NOT NULL) d"), c.expected);
        EXPECT_EQ(Count("tblItemAddlPackData d JOIN tblTempJAZPack t ON t.ItemXID = d.ItemXID AND t.CartonSerial = "
                        "d.CartonRef WHERE d.BatchXID = 100511 AND d.GradingLineBinID = 100401 AND d.BatchRevNum = 0 "
                        "AND d.EmployeeID = 1 AND d.PackerShedRef = '01'"),
                  c.expected);
        EXPECT_EQ(Count("tblItemAddlPackData"), c.expected);
        const std::string repeated = std::to_string(c.first + 1);
        EXPECT_EQ(Column("SELECT CartonSerial FROM tblTempJAZPack WHERE CartonSerial = " + repeated), Texts{repeated})
            << "the row scanned first stays";
        Exec("DELETE FROM tblItemAddlPackData");
        EXPECT_EQ(LoggedTexts(), Texts{});
    }
    EXPECT_EQ(LoggedTexts(), Texts{});
}

TEST_F(WorkTable, CartonsAreLinkedToTheirItemsAndPallets) {
    Pallet(200001, "P200001");
    Cartons(200001, 500001, 600001, {1001});
    // A carton on file but on no pallet, with stale label data.
    Exec(
        "INSERT INTO tblItems (ItemXID, ItemTypeID) VALUES (301002, 100120);"
        "INSERT INTO tblItemAddlPackData (ItemXID, CartonRef, PackerShedRef, BatchXID) VALUES (301002, 1002, 'XX', 1)");
    ASSERT_TRUE(AddListToTempJAZTable(
        CartonList({{"01", "K1", "1001", "W1"}, {"01", "K1", "001002", "W2"}, {"01", "K1", "1003", "W3"}})));
    EXPECT_EQ(
        Work("CartonSerial || '|' || IsNew || '|' || coalesce(ParentItemXID::text, '-') || '|' || "
             "coalesce(Ref1, '-') || '|' || (ItemXID > 400000) || '|' || MiscXID || '|' || WorkerCode"),
        (Texts{"001002|1|-|-|false|100511|W2", "1001|0|200001|P200001|false|100511|W1", "1003|1|-|-|true|100511|W3"}))
        << "each serial as scanned, leading zeros kept";
    EXPECT_EQ(Column("SELECT ItemXID FROM tblTempJAZPack WHERE CartonSerial = 1002"), (Texts{"301002"}));
    EXPECT_EQ(Column("SELECT CartonRef || '|' || PackerShedRef || '|' || BatchXID FROM tblItemAddlPackData "
                     "ORDER BY CartonRef"),
              (Texts{"1001|01|100511", "1002|01|100511", "1003|01|100511"}))
        << "the carton on a pallet keeps its data; the others get the current line and batch";
}

TEST_F(WorkTable, RefusalsShowTheirBoxAndWriteNoCartonData) {
    Exec("INSERT INTO tblTempJAZPack (SessionID, CartonSerial) VALUES (" + Sid() + ", 77)");
    EXPECT_FALSE(AddListToTempJAZTable(CartonList({})));
    EXPECT_TRUE(BoxShown("No boxes !"));
    EXPECT_EQ(Work("CartonSerial"), (Texts{"77"})) << "an empty list leaves the earlier rows";

    sleeps.clear();
    EXPECT_FALSE(AddListToTempJAZTable(CartonList({{"01", "K1", "1", "W"}, {"ZZ", "K1", "2", "W"}})));
    EXPECT_TRUE(BoxShown("could not be linked"));
    EXPECT_EQ(sleeps.at(0).milliseconds, 5000);

    sleeps.clear();
    Exec("UPDATE tblOwnerEntityDefaults SET DefJAZNoBatchBehaviourStr = 'n'");
    OwnerDefaultsList.AddRecordSet(false, "SELECT * FROM tblOwnerEntityDefaults");
    EXPECT_FALSE(AddListToTempJAZTable(CartonList({{"01", "K2", "1", "W"}})));
    EXPECT_TRUE(BoxShown("matches Farm Code !"));
    EXPECT_EQ(Count("tblItemAddlPackData"), "0");
    EXPECT_EQ(Count("tblBatches WHERE BlockNum = 'K2'"), "0");

    // A serial that is no number never reaches the statement.
    EXPECT_FALSE(AddListToTempJAZTable(CartonList({{"01", "K1", "12;DELETE", "W"}})));
    EXPECT_EQ(LoggedTexts().size(), 1u);
    EXPECT_EQ(Count("tblItemAddlPackData"), "0");
}

// The session-batch packer prints its refusals in the message rows and waits for a key.
TEST_F(WorkTable, PrintedRefusalsHoldUntilAKey) {
    struct Case {
        const char* name;
        std::vector<Texts> rows;
        const char* noBatch;
        Texts lines;  // from row 5, the key prompt last
    };
    const Case cases[] = {
        {"empty list", {}, "Y", {"print 0 5 9 \"No boxes!\"", "print 0 6 25 \"<press a key>\""}},
        {"unknown line",
         {{"ZZ", "K1", "1", "W"}},
         "Y",
         {"print 0 5 9 \"Scanned Line/Block\"", "print 0 6 9 \"could not be linked\"",
          "print 0 7 9 \" to Line Code data !\"", "print 0 8 25 \"<press a key>\""}},
        {"no batch",
         {{"01", "K2", "1", "W"}},
         "N",
         {"print 0 5 9 \"No Batch\"", "print 0 6 9 \"matches Farm Code !\"", "print 0 7 25 \"<press a key>\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Exec(std::string("UPDATE tblOwnerEntityDefaults SET DefJAZNoBatchBehaviourStr = '") + c.noBatch + "'");
        OwnerDefaultsList.AddRecordSet(false, "SELECT * FROM tblOwnerEntityDefaults");
        auto& script = UseTerminal({Event::Key("x")});
        EXPECT_FALSE(AddListToTempJAZTable(CartonList(c.rows), packer::RefusalStyle::Printed));
        EXPECT_EQ(script.Remaining(), 0u) << "the key was waited for";
        EXPECT_TRUE(sleeps.empty()) << "no timed box";
        Texts printed;
        for (const std::string& line : Traced("print 0 ")) printed.push_back(line);
        EXPECT_EQ(printed, c.lines);
    }
    EXPECT_EQ(Count("tblItemAddlPackData"), "0");
}

// A statement of the loader that fails makes the load fail, though the later ones still run.
TEST_F(WorkTable, AFailedStatementFailsTheLoad) {
    for (const char* table : {"tblTempJAZPack", "tblItemAddlPackData"}) {
        SCOPED_TRACE(table);
        Exec(std::string("CREATE OR REPLACE FUNCTION test_refuse() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                         "RAISE EXCEPTION 'refused by the test'; END $$;"
                         "CREATE TRIGGER test_refuse BEFORE INSERT ON ") +
             table + " FOR EACH ROW EXECUTE FUNCTION test_refuse()");
        EXPECT_FALSE(AddListToTempJAZTable(CartonList({{"01", "K1", "1", "W"}})));
        EXPECT_FALSE(LoggedTexts().empty()) << "reported";
        Exec(std::string("DROP TRIGGER test_refuse ON ") + table + "; DELETE FROM tblCodeErrorLog");
    }
    EXPECT_TRUE(AddListToTempJAZTable(CartonList({{"01", "K1", "1", "W"}})));
}

// A link to the cartons on file that fails once stops the load before label data is written:
// the carton on file, left unlinked, would otherwise get a second item and label data.
TEST_F(WorkTable, ALinkThatFailsWritesNoSecondLabelData) {
    Exec(
        "INSERT INTO tblItems (ItemXID, ItemTypeID) VALUES (301002, 100120);"
        "INSERT INTO tblItemAddlPackData (ItemXID, CartonRef, PackerShedRef, BatchXID) VALUES (301002, 1002, 'XX', 1);"
        "CREATE SEQUENCE test_once;"
        "CREATE OR REPLACE FUNCTION test_refuse() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
        "IF OLD.ItemXID IS NULL AND NEW.ItemXID IS NOT NULL AND nextval('test_once') = 1 THEN "
        "RAISE EXCEPTION 'refused by the test'; END IF; RETURN NEW; END $$;"
        "CREATE TRIGGER test_refuse BEFORE UPDATE ON tblTempJAZPack FOR EACH ROW EXECUTE FUNCTION test_refuse()");
    EXPECT_FALSE(AddListToTempJAZTable(CartonList({{"01", "K1", "1002", "W"}})));
    EXPECT_FALSE(LoggedTexts().empty()) << "reported";
    EXPECT_EQ(Column("SELECT ItemXID || '|' || PackerShedRef FROM tblItemAddlPackData WHERE CartonRef = 1002"),
              (Texts{"301002|XX"}));
    Exec("DROP TRIGGER test_refuse ON tblTempJAZPack; DELETE FROM tblCodeErrorLog");
    ASSERT_TRUE(AddListToTempJAZTable(CartonList({{"01", "K1", "1002", "W"}})));
    EXPECT_EQ(Column("SELECT ItemXID || '|' || PackerShedRef FROM tblItemAddlPackData WHERE CartonRef = 1002"),
              (Texts{"301002|01"}))
        << "loaded again, the carton keeps its item";
}

TEST_F(WorkTable, APairWithoutABatchGetsANewOne) {
    ASSERT_TRUE(AddListToTempJAZTable(CartonList({{"01", "K2", "5", "W"}})));
    const Texts batch = Column(
        "SELECT BatchXID || '|' || BatchPackStatusStr || '|' || BatchTypeStr || '|' || BatchRefStreamID || '|' || "
        "GrowerEntityID || '|' || BlockNum || '|' || GrowerBillingLocationID || '|' || PackerEntityID || '|' || "
        "ProduceTypeID || '|' || VarietyID || '|' || (BatchPackStartDate = current_date) FROM tblBatches "
        "WHERE BlockNum = 'K2'");
    ASSERT_EQ(batch.size(), 1u);
    const std::string id = batch[0].substr(0, batch[0].find('|'));
    EXPECT_EQ(batch[0].substr(id.size()), "|P|BAT|105|100012|K2|100121|100001|101|1101|true");
    EXPECT_EQ(Column("SELECT RejectReconModeStr || '|' || CommonMeasureID FROM tblBatchCalcs WHERE BatchXID = " + id),
              (Texts{"R|100"}));
    EXPECT_EQ(Work("MiscXID"), (Texts{id}));
}

// A new batch and its number are kept together: a number that cannot be kept leaves no batch
// under it, and a later load gives the pair one batch.
TEST_F(WorkTable, ANewBatchWhoseNumberCannotBeKeptIsNotWritten) {
    Exec("ALTER FUNCTION sp_lib_CommitStreamCode RENAME TO commit_away");
    EXPECT_FALSE(AddListToTempJAZTable(CartonList({{"01", "K2", "5", "W"}})));
    Exec("ALTER FUNCTION commit_away RENAME TO sp_lib_CommitStreamCode");
    EXPECT_EQ(Column("SELECT count(*) FROM tblBatches WHERE BlockNum = 'K2'"), Texts{"0"});
    ASSERT_TRUE(AddListToTempJAZTable(CartonList({{"01", "K2", "5", "W"}})));
    EXPECT_EQ(Column("SELECT count(*) FROM tblBatches WHERE BlockNum = 'K2'"), Texts{"1"});
}

// Two lines under one block code: each line's rows get the batch of their own pair.
TEST_F(WorkTable, EachPairsRowsGetTheirOwnBatch) {
    ASSERT_TRUE(AddListToTempJAZTable(CartonList({{"01", "K1", "1", "W"}, {"04", "K1", "2", "W"}})));
    const Texts batches = Work("MiscXID");
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(batches[0], "100511");
    EXPECT_NE(batches[1], "100511");
    EXPECT_EQ(Column("SELECT ProduceTypeID || '|' || BlockNum FROM tblBatches WHERE BatchXID = " + batches[1]),
              (Texts{"102|K1"}));
}

// Block codes and batches are numbered apart: block K3's code is 100511, the number of K1's
// batch. Whichever pair gets its batch first, each block's rows keep their own.
TEST_F(WorkTable, ABlocksCodeEqualToAnotherPairsBatchTakesNoRowsOfIt) {
    Exec(
        "INSERT INTO tblEntitiesRefCodes (RefCodeID, RefCode1, RefCodeCatID, OwnerEntityID) VALUES "
        "(100511, 'K3', 2, 100012);"
        "INSERT INTO tblBatches (BatchXID, OwnerEntityID, IsHidden, BatchTypeStr, BatchRef, BatchRefStreamID, "
        "PackerEntityID, PackerLocationID, ProduceTypeID, VarietyID, BlockLocationID, GrowerEntityID, "
        "GrowerBillingLocationID, BatchPackStatusStr, BlockNum, _BatchDocketList) VALUES (100512, 100001, 0, "
        "'BAT', 'BT00012', 105, 100001, 100101, 101, 1101, 1, 100012, 100121, 'P', 'K3', '-');"
        "INSERT INTO tblNumberStreamAlloc VALUES (105, 'BT00012', '9999-12-31');"
        "SELECT CatchUpBatchCalcs()");
    ASSERT_TRUE(AddListToTempJAZTable(
        CartonList({{"01", "K1", "1", "W"}, {"01", "K3", "2", "W"}, {"01", "K1", "3", "W"}, {"01", "K3", "4", "W"}})));
    EXPECT_EQ(Work("CartonSerial || '|' || BlockCode || '|' || MiscXID"),
              (Texts{"1|K1|100511", "2|K3|100512", "3|K1|100511", "4|K3|100512"}));
    EXPECT_EQ(Column("SELECT CartonRef || '|' || BatchXID FROM tblItemAddlPackData ORDER BY CartonRef"),
              (Texts{"1|100511", "2|100512", "3|100511", "4|100512"}));
}

// A pair the farm link does not know has no batch: refused as one without a batch would be.
TEST_F(WorkTable, APairTheFarmLinkDoesNotKnowIsRefused) {
    BreakSchema(
        "ALTER VIEW v_JAZExternal_LinkFarm RENAME TO v_linkfarm_all;"
        "CREATE VIEW v_JAZExternal_LinkFarm AS SELECT * FROM v_linkfarm_all WHERE GrowerBlockRef <> 'K2'");
    EXPECT_FALSE(AddListToTempJAZTable(CartonList({{"01", "K1", "1", "W"}, {"01", "K2", "2", "W"}})));
    EXPECT_TRUE(BoxShown("matches Farm Code !"));
    EXPECT_EQ(Count("tblItemAddlPackData"), "0") << "the block's code is never written as a batch";
    EXPECT_EQ(Count("tblBatches WHERE BlockNum = 'K2'"), "0");
}

// Another session's work rows that its program left behind (it went without ending the
// session, and its lock has been free past the grace period) keep no label data: the loader's
// sweep clears them, and the carton is labelled again from this scan.
TEST_F(WorkTable, LeftoverWorkRowsOfOtherSessionsKeepNoStaleLabelData) {
    Exec(
        "INSERT INTO tblDBSessions (SessionXID, LocalHumanIDCode, Terminated, LostSince) VALUES "
        "(99, 'OTHER', 0, localtimestamp - interval '10 minutes');"
        "INSERT INTO tblItemAddlPackData (ItemXID, CartonRef, PackerShedRef, BatchXID, GradingLineBinID) VALUES "
        "(390081, 81, '01', 100501, 100401);"
        "INSERT INTO tblTempJAZPack (SessionID, PackerShedRef, BlockCode, CartonSerial, ItemXID, IsNew, SummaryXID, "
        "MiscXID) VALUES (99, '01', '-', 81, 390081, 1, 100401, 100501)");
    ASSERT_TRUE(AddListToTempJAZTable(CartonList({{"01", "K1", "81", "W"}})));
    EXPECT_EQ(Column("SELECT ItemXID || '|' || BatchXID FROM tblItemAddlPackData WHERE CartonRef = 81"),
              (Texts{"390081|100511"}));
    EXPECT_EQ(Count("tblTempJAZPack WHERE SessionID = 99"), "0");
}

// Another session that loaded the carton and has not written it yet holds its label data
// while its program is there: this session's row gets an item and label data of its own. Once
// that program is gone and a sweep has found so (the grace period is 0 here), the other
// session's rows keep nothing.
TEST_F(WorkTable, ALiveSessionsLoadedCartonKeepsItsLabelData) {
    Exec(
        "INSERT INTO tblDBSessions (SessionXID, LocalHumanIDCode, Terminated) VALUES (99, 'OTHER', 0);"
        "INSERT INTO tblItemAddlPackData (ItemXID, CartonRef, PackerShedRef, BatchXID, GradingLineBinID) VALUES "
        "(390083, 83, '01', 100501, 100401);"
        "INSERT INTO tblTempJAZPack (SessionID, PackerShedRef, BlockCode, CartonSerial, ItemXID, IsNew, SummaryXID, "
        "MiscXID) VALUES (99, '01', '-', 83, 390083, 1, 100401, 100501)");
    {
        const testsupport::PgConnection other(db);
        other.Run("SELECT sp_lib_ClaimSession(99)");
        ASSERT_TRUE(AddListToTempJAZTable(CartonList({{"01", "K1", "83", "W"}})));
        const Texts own = Column("SELECT ItemXID::text FROM tblTempJAZPack WHERE SessionID = " + Sid());
        ASSERT_EQ(own.size(), 1u);
        EXPECT_NE(own[0], "390083");
        EXPECT_EQ(Column("SELECT (ItemXID = 390083) || '|' || BatchXID FROM tblItemAddlPackData WHERE CartonRef = 83 "
                         "ORDER BY 1"),
                  (Texts{"false|100511", "true|100501"}));
    }
    // The other program is gone (the server ends its connection a moment later): its label
    // data is stale, and this session's reload leaves the carton one label, the one it scans.
    Exec("UPDATE tblSharedGlobal SET LostSessionGraceSecs = 0");
    for (int wait = 0; wait < 600 && Count("tblTempJAZPack WHERE SessionID = 99") != "0"; ++wait) {
        Exec("SELECT sp_lib_ClearLostSessionWork(0)");
        ::usleep(10000);
    }
    ASSERT_TRUE(AddListToTempJAZTable(CartonList({{"01", "K1", "83", "W"}})));
    EXPECT_EQ(Column("SELECT BatchXID::text FROM tblItemAddlPackData WHERE CartonRef = 83"), (Texts{"100511"}));
}

// A commit that is writing the carton when the loader drops stale label data is waited for;
// the carton is then on that commit's pallet and keeps its label.
TEST_F(WorkTable, ACartonACommitIsWritingKeepsItsLabelData) {
    // This session's work row still names the carton under its own block; its commit would
    // find the carton taken.
    allowedDataRules.insert("carton_in_pair_batch");
    Exec(
        "INSERT INTO tblItemAddlPackData (ItemXID, CartonRef, PackerShedRef, BatchXID, GradingLineBinID) VALUES "
        "(390082, 82, '01', 100501, 100401);"
        "INSERT INTO tblItems (ItemXID, ItemTypeID, OtherCode) VALUES (200002, 100100, 'P200002')");
    const testsupport::PgConnection commit(db);
    commit.Run("BEGIN");
    commit.Run("SELECT pg_advisory_xact_lock(hashtext('CartonSerial'), 82)");
    commit.Run("INSERT INTO tblItems (ItemXID, ParentItemXID) VALUES (390082, 200002)");
    bool loaded = false;
    std::thread loader([&] { loaded = AddListToTempJAZTable(CartonList({{"01", "K1", "82", "W"}})); });
    const testsupport::PgConnection watch(db);
    for (int wait = 0; wait < 600 && watch.Value("SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND "
                                                 "NOT granted") != "1";
         ++wait)
        ::usleep(50000);
    commit.Run("COMMIT");
    loader.join();
    EXPECT_TRUE(loaded);
    EXPECT_EQ(Column("SELECT ItemXID || '|' || BatchXID FROM tblItemAddlPackData WHERE CartonRef = 82"),
              (Texts{"390082|100501"}));
}

TEST_F(WorkTable, EndedSessionsLeaveNoWorkRows) {
    ASSERT_TRUE(AddListToTempJAZTable(CartonList({{"01", "K1", "1", "W"}})));
    Exec("INSERT INTO tblTempAssign (SessionID) VALUES (" + Sid() + "); INSERT INTO tblTempSumm (SessionID) VALUES (" +
         Sid() + "); INSERT INTO tblTempJAZPack (SessionID) VALUES (99)");
    Exec("UPDATE tblDBSessions SET Terminated = 1 WHERE SessionXID = " + Sid());
    EXPECT_EQ(Count("tblTempJAZPack WHERE SessionID = " + Sid()), "0");
    EXPECT_EQ(Count("tblTempAssign") + Count("tblTempSumm"), "00");
    EXPECT_EQ(Count("tblTempJAZPack"), "1") << "another session's row stays";
}

TEST_F(WorkTable, TheIdentifierProcedureRunsNoWhereClauseOfItsCaller) {
    Exec("INSERT INTO tblTempJAZPack (SessionID, CartonSerial) VALUES (" + Sid() + ", 1), (99, 2)");
    EXPECT_FALSE(ODBC_RunSQL("SELECT session_objects.sp_qor_AddAutoID_" + Sid() +
                                 "('tblTempJAZPack','ItemXID','BEUniqueID','WHERE 1=1','tblItems','ItemXID')",
                             true));
    EXPECT_FALSE(ODBC_RunSQL("SELECT session_objects.sp_qor_AddAutoID_" + Sid() +
                                 "('tblTempJAZPack','ItemXID','BEUniqueID','WHERE coalesce(ItemXID,0)=0 AND "
                                 "SessionID=99','tblItems','ItemXID')",
                             true));
    packer::EXEC_add_auto_id("tblTempJAZPack", "ItemXID", "BEUniqueID", "tblItems", "ItemXID", "");
    EXPECT_EQ(Column("SELECT SessionID || '|' || (ItemXID IS NULL) FROM tblTempJAZPack ORDER BY CartonSerial"),
              (Texts{Sid() + "|false", "99|true"}));
}

}  // namespace
}  // namespace ostrel::testing
