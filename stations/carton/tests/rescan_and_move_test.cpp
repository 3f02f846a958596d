// Rescanning a pallet, and the box-move screen.
#include <gtest/gtest.h>

#include "stations/carton/carton_screens.h"
#include "stations/carton/tests/carton_fixture.h"

namespace ostrel::testing {
namespace {

// Runs the rescan and box-move screens on pallets filled with cartons, then checks which rows
// remain or which pallet each carton lies on. Rescan fills the current pallet itself, while
// MoveBoxes leaves it empty as the destination and fills two others. In both, success must change
// all the rows concerned and a refusal or failure none.
class Rescan : public CartonTest {
protected:
    void SetUp() override {
        CartonTest::SetUp();
        Cartons(200001, 500001, 600001, {1001, 1002});
    }
    // Six counts run together as one digit each, in the order written. A full pallet reads
    // "111112", the 2 being the base rows of its two cartons, and a cleared one "000000".
    std::string Links() const {
        return Count("tblSummProduce WHERE SummaryXID = 500001") + Count("tblSummItems WHERE SummaryXID = 500001") +
               Count("tblSummLocation WHERE SummaryXID = 500001") + Count("tblSummary WHERE SummaryXID = 500001") +
               Count("tblProduce WHERE ProduceXID = 600001") + Count("tblSummItemsBase WHERE SummaryXID = 500001");
    }
};

TEST_F(Rescan, ClearsThePalletWithItsLinksAndCountsItAgain) {
    // One script serves both screens: the first Enter confirms the clearing, and the rest is read
    // by the add screen that frm6_RescanPallet() opens afterwards.
    auto& script = UseTerminal({Event::Enter(), Event::Scan(kGala), Event::Key("2"), Event::Enter(), Event::Key("2")});
    carton::frm6_RescanPallet();
    EXPECT_EQ(script.Remaining(), 0u);
    EXPECT_TRUE(Shown("print 0 1 1 \" 002 Boxes \""));
    EXPECT_TRUE(Shown("print 0 1 17 \" 000 Boxes \""));
    EXPECT_EQ(Links(), "000000");
    EXPECT_EQ(Produce(), (Texts{std::string(kGala) + "|1", "PMU"}));
}

TEST_F(Rescan, AnyOtherKeyKeepsThePallet) {
    auto& script = UseTerminal({Event::Key("1")});
    carton::frm6_RescanPallet();
    EXPECT_EQ(script.Remaining(), 0u);
    EXPECT_EQ(Links(), "111112");
}

TEST_F(Rescan, AFailedClearingKeepsEverythingAndCountsNothing) {
    // The location delete is the fifth of the six in ClearPallet(), so four have already run when
    // it fails. Only the rollback can bring "111112" back.
    Exec(
        "CREATE FUNCTION keep_loc() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'kept'; END $$;"
        "CREATE TRIGGER keep_loc BEFORE DELETE ON tblSummLocation FOR EACH ROW EXECUTE FUNCTION keep_loc()");
    UseTerminal({Event::Enter(), Event::Scan(kGala)});
    carton::frm6_RescanPallet();
    EXPECT_EQ(Links(), "111112");
    // The add screen must not open, so the scan left in the script is not expected to be read.
    EXPECT_FALSE(Shown("[Add Boxes to"));
}

class MoveBoxes : public CartonTest {
protected:
    void SetUp() override {
        CartonTest::SetUp();
        Pallet(200002, "P200002");
        Pallet(200003, "P200003");
        Cartons(200002, 500002, 600002, {1001, 1002, 1003});
        Cartons(200003, 500003, 600003, {3001});
        // frm7_MergePallet() takes no pallets as arguments, so the source is set in the packer's
        // state. Pallet 200003 is neither source nor destination.
        packer::SourcePalletXID = "200002";
        packer::SourcePalletCode = "P200002";
    }
};

TEST_F(MoveBoxes, ScannedCartonsMoveOnce) {
    auto& script = UseTerminal({Event::Scan("C01K100001001"), Event::Scan("C01K100001001"), Event::Scan("L01"),
                                Event::Key("2"), Event::Text("c01k100001002"), Event::Key("2"),
                                Event::Text("C01K100009999"), Event::Key("x"), Event::Key("1"), Event::Enter()});
    carton::frm7_MergePallet();
    EXPECT_EQ(script.Remaining(), 0u);
    // A repeat, a line label, the typed carton that is not on file, and the key that cleared
    // its message, which goes on to the screen and means nothing there.
    EXPECT_EQ(Traced("tone"),
              (Texts{"tone \"Chord.wav\"", "tone \"ringout.wav\"", "tone \"ringout.wav\"", "tone \"ringout.wav\""}));
    EXPECT_TRUE(Shown("print 0 8 25 \"Box number not found\""));
    EXPECT_TRUE(Shown("print 0 1 1 \" 002 Boxes \""));
    EXPECT_TRUE(Shown("print 0 3 17 \"1 - Transfer    \""));
    // The repeated scan counted once, so two cartons move, and 1003, never scanned, stays behind.
    EXPECT_EQ(PalletsOf({1001, 1002, 1003}), (Texts{"200001", "200001", "200002"}));
    // The move's work rows must not outlive it.
    EXPECT_EQ(Count("tblTempJAZPack"), "0");
}

TEST_F(MoveBoxes, NothingScannedMovesTheWholePallet) {
    auto& script = UseTerminal({Event::Key("1"), Event::Enter()});
    carton::frm7_MergePallet();
    EXPECT_EQ(script.Remaining(), 0u);
    // As wide as the padded "1 - Transfer    ", so either text fully covers the other in place.
    EXPECT_TRUE(Shown("print 0 3 17 \"1 - Whole Pallet\""));
    EXPECT_EQ(PalletsOf({1001, 1002, 1003, 3001}), (Texts{"200001", "200001", "200001", "200003"}));
}

TEST_F(MoveBoxes, ACartonOnAnotherPalletMovesNothing) {
    auto& script = UseTerminal(
        {Event::Scan("C01K100001001"), Event::Scan("C01K100003001"), Event::Key("1"), Event::Enter(), Event::Key("x")});
    carton::frm7_MergePallet();
    EXPECT_EQ(script.Remaining(), 0u);
    EXPECT_TRUE(Shown("print 0 7 1 \"! Problem detected\""));
    EXPECT_TRUE(Shown("print 0 8 1 \"! Rescan Pallet !\""));
    // Carton 1001 does lie on the source, yet it stays too: one carton from elsewhere stops the
    // whole move.
    EXPECT_EQ(PalletsOf({1001, 3001}), (Texts{"200002", "200003"}));
}

}  // namespace
}  // namespace ostrel::testing
