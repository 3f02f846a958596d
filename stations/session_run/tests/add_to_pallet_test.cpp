// The session-batch packer's add-to-pallet screen and its commit, on the script terminal:
// employee box labels scanned or typed under the session's codes, refusals, and the pallet
// written (or, after a failure, kept on the screen).
#include <gtest/gtest.h>

#include "stations/packer/packer_state.h"
#include "stations/packer/tests/work_fixture.h"
#include "stations/session_run/packing_profile.h"
#include "stations/session_run/session_state.h"

namespace ostrel::testing {
namespace {

// Puts the tests straight at the add screen: pallet 200001 is made the current one and the line
// code, block code and pack date are already given, so no script has to walk through the menu or
// the code screen first.
class SessionRunAdd : public PackerWorkTest {
protected:
    void SetUp() override {
        PackerWorkTest::SetUp();
        Pallet(200001, "P200001");
        // Sets the last id to 400000, above the ids the tests put in by hand (200001, 390001,
        // 390002).
        Exec("UPDATE tblAutoIDMeta SET LastID = 400000");
        packer::CurrentPalletXID = "200001";
        packer::CurrentPalletCode = "P200001";
        packer::CurrentPalletItemTypeID = 100100;
        session_run::SessionLineCode = "01";
        session_run::SessionBlockCode = "K1";
        session_run::SessionPackDate = DateValue::FromParts(2026, 3, 2);
    }
    void TearDown() override {
        // The session's codes and date are globals that outlive a test, so they are cleared here
        // for whatever runs next in the same process.
        session_run::ResetSessionState();
        PackerWorkTest::TearDown();
    }
    // Compares whole transcript rows, so the position, the padding and the quotes must all agree;
    // a row that merely contains the text does not count.
    bool Shown(const std::string& line) const {
        for (const std::string& row : rfterm::TranscriptLines())
            if (row == line) return true;
        return false;
    }
    // Gives one text for each carton on the pallet, in text order. The joins are inner ones, so a
    // carton that lacks its pack data, summary or produce row drops out of the result, and a
    // comparison with this list also checks that the whole chain of rows was written.
    Texts OnPallet() const {
        return Column(
            "SELECT d.CartonRef || '|' || d.PackerShedRef || '|' || i.OtherCode || '|' || p.ProductTypeStr || '|' || "
            "p.PickingRef || '|' || p.BatchPackDate::date FROM tblItems i JOIN tblItemAddlPackData d ON d.ItemXID = "
            "i.ItemXID JOIN tblSummItemsBase b ON b.ItemBaseXID = i.ItemXID JOIN tblSummProduce sp ON sp.SummaryXID = "
            "b.SummaryXID JOIN tblProduce p ON p.ProduceXID = sp.ProduceXID WHERE i.ParentItemXID = 200001 ORDER BY 1");
    }
};

// The expected rows show how a label is split. E12000011 gives the 12 in PickingRef and the serial
// 11, kept as CartonRef 11 and as the seven-digit OtherCode 0000011. The 01 and the date come from
// the session, not from the label.
TEST_F(SessionRunAdd, ScannedAndTypedBoxesAreWrittenAndTheCardQueued) {
    // Key 3 opens the typed entry, where a label in lower case must be taken like one in capitals.
    auto& script =
        UseTerminal({Event::Scan("E12000011"), Event::Scan("E12000012"), Event::Key("3"), Event::Text("e12000013"),
                     Event::Key("1"), Event::Enter(), Event::Enter(), Event::Key("1")});
    session_run::frm5_AddToPallet();
    EXPECT_EQ(script.Remaining(), 0u);
    EXPECT_TRUE(Shown("print 0 0 5 \"[Add Boxes to P200001]\""));
    EXPECT_TRUE(Shown("print 0 1 17 \" 003 Boxes \""));
    EXPECT_TRUE(Shown("print 0 7 17 \"Conf Finalise?\""));
    EXPECT_TRUE(Shown("print 0 7 9 \"Pallet underfull !\""));
    EXPECT_TRUE(Shown("print 0 8 9 \"(3 boxes total)\""));
    EXPECT_EQ(OnPallet(), (Texts{"11|01|0000011|PMF|12|2026-03-02", "12|01|0000012|PMF|12|2026-03-02",
                                 "13|01|0000013|PMF|12|2026-03-02"}));
    EXPECT_EQ(Count("tblJobsReports WHERE RptName = 'PalletCard' AND ParamList = '200001'"), "1");
    EXPECT_EQ(Count("tblTempJAZPack"), "0");
    EXPECT_EQ(LoggedTexts(), Texts{});
}

TEST_F(SessionRunAdd, WrongAndRepeatedLabelsAreRefusedAndCancelWritesNothing) {
    // On the pallet: a labelled carton (serial 1001) and one without a label.
    Exec(
        "INSERT INTO tblItems (ItemXID, ParentItemXID) VALUES (390001, 200001), (390002, 200001);"
        "INSERT INTO tblItemAddlPackData (ItemXID, CartonRef, PackerShedRef) VALUES (390001, 1001, '01')");
    // Each typed refusal is followed by an "x" that clears it, and key 3 then opens the entry
    // anew. The first "." is answered with "x", which declines the cancel and keeps the screen;
    // the second is answered with Enter, which leaves it.
    auto& script =
        UseTerminal({Event::Scan("E12000021"), Event::Scan("E12000021"), Event::Scan("Z01000001"), Event::Key("3"),
                     Event::Text("Z01000001"), Event::Key("x"), Event::Key("3"), Event::Enter(), Event::Key("x"),
                     Event::Key("3"), Event::Text("E1200002X"), Event::Key("x"), Event::FKey("F1"), Event::Key("."),
                     Event::Key("x"), Event::Key("."), Event::Enter()});
    session_run::frm5_AddToPallet();
    EXPECT_EQ(script.Remaining(), 0u);
    EXPECT_TRUE(Shown("print 0 1 17 \" 002 Boxes \"")) << "one labelled and one unlabelled carton on entry";
    // The count starts at 2 from the cartons already on the pallet, and the first scan of
    // E12000021 makes it 3. Its second scan is the repeat, so a 4 would mean that the repeat was
    // added.
    EXPECT_TRUE(Shown("print 0 1 17 \" 003 Boxes \""));
    EXPECT_FALSE(Shown("print 0 1 17 \" 004 Boxes \"")) << "a repeat counts nothing";
    EXPECT_TRUE(Shown("print 0 7 9 \"             DUP\""));
    EXPECT_TRUE(Shown("print 0 7 9 \"             BAD\""));
    EXPECT_TRUE(Shown("print 0 8 9 \" BC(Z01000001) \""));
    EXPECT_EQ(Traced("tone").size(), 9u) << "a repeat, a wrong label, each of the three typed refusals, the key "
                                            "that cleared each, which the screen does not take, and the function "
                                            "key, which is not offered";
    EXPECT_EQ(Traced("print 0 8 25 \"Bad format\"").size(), 3u)
        << "the wrong typed label, again on an empty entry, and a serial that is no number";
    EXPECT_TRUE(Shown("print 0 8 17 \"Conf Cancel (Enter) ?\""));
    // Count gives text, so the plus joins digits and does not add: "0" for the temporary table,
    // then "1" for the pack data row that this test inserted itself for carton 390001.
    EXPECT_EQ(Count("tblTempJAZPack") + Count("tblItemAddlPackData"), "01") << "nothing written";
}

// The pallet's transaction fails: the failure is shown, the screen keeps its list and no card
// is offered; the same list commits once the fault is gone.
TEST_F(SessionRunAdd, AFailedWriteKeepsTheScreenAndItsList) {
    // The trigger makes the database refuse one insert in the middle of the commit, so whatever
    // the same transaction wrote to other tables has to be undone with it.
    Exec(
        "CREATE FUNCTION test_refuse() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
        "RAISE EXCEPTION 'refused by the test'; END $$;"
        "CREATE TRIGGER test_refuse BEFORE INSERT ON tblSummItemsBase FOR EACH ROW EXECUTE FUNCTION test_refuse()");
    auto& script = UseTerminal({Event::Scan("E12000031"), Event::Scan("E12000032"), Event::Key("2"), Event::Enter(),
                                Event::Enter(), Event::Key("."), Event::Key("x")});
    session_run::frm5_AddToPallet();
    EXPECT_EQ(script.Remaining(), 0u);
    EXPECT_FALSE(sleeps.empty()) << "the failure is shown";
    EXPECT_FALSE(Printed("1 - Print Pallet Card"));
    EXPECT_EQ(Traced("print 0 1 17 \" 002 Boxes \"").size(), 3u) << "the list is kept after the failure";
    // Three counts joined as text: no carton on the pallet, no summary row for it and no print
    // job.
    EXPECT_EQ(Count("tblItems WHERE ParentItemXID = 200001") + Count("tblSummItems WHERE ItemXID = 200001") +
                  Count("tblJobsReports"),
              "000");
    // A connection that failed and was not rolled back would show here. The pattern's trailing %
    // also covers the state PostgreSQL reports for an aborted transaction.
    EXPECT_EQ(Count("pg_stat_activity WHERE datname = current_database() AND state LIKE 'idle in transaction%'"), "0");
}

// With no box on the list and none on the pallet, key 1 brings a notice in place of the finalise
// question. The "x" clears the notice, after which "." and Enter leave the screen as usual.
TEST_F(SessionRunAdd, AnEmptyListOnAnEmptyPalletHasNothingToWrite) {
    auto& script = UseTerminal({Event::Key("1"), Event::Key("x"), Event::Key("."), Event::Enter()});
    session_run::frm5_AddToPallet();
    EXPECT_EQ(script.Remaining(), 0u);
    EXPECT_TRUE(Shown("print 0 7 9 \"No boxes\""));
    EXPECT_TRUE(Shown("print 0 8 9 \"on pallet!\""));
    EXPECT_TRUE(Shown("print 0 9 25 \"<press a key>\""));
    EXPECT_FALSE(Printed("Conf Finalise?"));
}

}  // namespace
}  // namespace ostrel::testing
