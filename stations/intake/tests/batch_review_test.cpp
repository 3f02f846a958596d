// Looking over and reopening batches: the bins a batch holds, and the finalised batches of
// today that the operator may unfinalise, on the demo's batches.

#include "domain/batch.h"
#include "stations/intake/screens.h"
#include "stations/intake/tests/batch_fixture.h"

namespace ostrel::testing {
namespace {

// Plays scripted keys and scans into the screens for looking over and reopening batches, then
// checks what was printed, what was logged and what the tables hold. The first fixture loads one
// batch and runs the review screen with a single key waiting; the second reads batch and receival
// states straight from the database. UseTerminal must come before the screen call and also starts
// the trace afresh, so the texts a test reads belong to its latest script.
class ValidateBatch : public BatchScreens {
protected:
    bool Validate(double batchID) {
        clsBatch batch;
        batch.LoadBatch(batchID);
        UseTerminal({Event::Key("x")});
        return intake::frmValidateBatch(batch);
    }
};

TEST_F(ValidateBatch, OneBinShowsOneEntryAndEmptyRowsBelowIt) {
    EXPECT_TRUE(Validate(3003));

    EXPECT_EQ(Traced("print 0 0 5 "), Texts{"print 0 0 5 \"[Validate Batch - BT03003]\""});
    EXPECT_EQ(PrintedAt(2, 1), Texts{"003305 (395)"});
    for (int row = 3; row <= 7; ++row) EXPECT_EQ(PrintedAt(row, 1), Texts{""}) << row;
    EXPECT_EQ(PrintedAt(8, 1), Texts{"Press any key to continue..."});
    EXPECT_EQ(EventsLeft(), 0u);
}

TEST_F(ValidateBatch, OnlyTheFirstEighteenBinsAreShownThreeToARow) {
    // Nineteen more bins in BT03003's lot, numbered after its own.
    Exec(
        "INSERT INTO tblItems (ItemXID, PhysicalItemXID, ItemTypeID, OtherCode, ItemStatusStr, ItemWeight) "
        "SELECT 3600 + n, 3600 + n, 10, 'N' || lpad(n::text, 2, '0'), 'RWU', n FROM generate_series(1, 19) n;"
        "INSERT INTO tblSummItems (SummaryXID, ItemXID) SELECT 3404, 3600 + n FROM generate_series(1, 19) n");

    EXPECT_TRUE(Validate(3003));

    // The batch's own bin plus nineteen makes 20, and six rows of three hold 18. Row 2 takes
    // 003305, N01 and N02, and row 7 ends with N17. Rows after the first begin with a space, which
    // the expected texts must keep.
    EXPECT_EQ(PrintedAt(2, 1), Texts{"003305 (395), N01 (1), N02 (2)"});
    EXPECT_EQ(PrintedAt(3, 1), Texts{" N03 (3), N04 (4), N05 (5)"});
    EXPECT_EQ(PrintedAt(7, 1), Texts{" N15 (15), N16 (16), N17 (17)"});
    // N18 is the nineteenth bin and would open a seventh bin row, hence the leading space.
    EXPECT_FALSE(Printed(" N18 (18)"));
}

TEST_F(ValidateBatch, ABatchWithoutBinsSaysSoAndStillCounts) {
    EXPECT_TRUE(Validate(3004));

    EXPECT_EQ(PrintedAt(2, 1), Texts{"No bins assigned !"});
    EXPECT_EQ(PrintedAt(5, 1), Texts{"Press any key to continue..."});
    EXPECT_EQ(EventsLeft(), 0u);
}

TEST_F(ValidateBatch, AnErrorGivesFalseSoTheOperatorStaysOnTheScanningScreen) {
    clsBatch batch;
    batch.BatchRef = "BT?";
    // The batch is filled by hand instead of loaded, so the bad key is first met inside the
    // screen.
    batch.BatchID = "not a number";
    UseTerminal({Event::Key("x")});

    EXPECT_FALSE(intake::frmValidateBatch(batch));

    const Texts logged = LoggedTexts();
    ASSERT_EQ(logged.size(), 1u);
    // Searching backwards from position 0 tests for a prefix: the entry must name the screen's
    // function, while the error text after it is left open.
    EXPECT_EQ(logged[0].rfind("JAZ:T:'[frmValidateBatch] ", 0), 0u) << logged[0];
}

class UnfinaliseBatch : public BatchScreens {
protected:
    std::string State(int batchID) const {
        return One("SELECT BatchPackStatusStr FROM tblBatches WHERE BatchXID = " + std::to_string(batchID));
    }
    std::string ReceivalState(int receivalID) const {
        return One("SELECT ReceivalPackStatusStr FROM tblReceivals WHERE ReceivalXID = " + std::to_string(receivalID));
    }
};

// Listed: finalised, and packing started or ended today by the server's date, stored
// without a time of day.
TEST_F(UnfinaliseBatch, TheListHoldsTodaysFinalisedBatches) {
    Exec(
        "INSERT INTO tblBatches (BatchXID, OwnerEntityID, BatchRef, GrowerEntityID, BatchPackStatusStr, BlockNum, "
        "BatchPackStartDate, BatchPackEndDate) VALUES "
        "(3911, 100001, 'BT09911', 100013, 'F', 'C', '2026-02-01', current_date),"
        "(3912, 100001, 'BT09912', 100013, 'F', 'C', current_date + time '09:00', current_date + time '17:00'),"
        "(3913, 100001, 'BT09913', 100013, 'P', 'C', current_date, current_date),"
        "(3914, 0, 'BT09914', 100013, 'F', 'C', current_date, current_date);"
        "SELECT CatchUpBatchCalcs();"
        "UPDATE tblBatches SET BatchPackStartDate = '2026-07-09', BatchPackEndDate = current_date "
        "WHERE BatchXID = 3003");
    // Only BT03003 and BT09911 qualify, both through an end date of today. BT09912 carries times
    // of day, BT09913 is in state P and BT09914 has owner 0. The second argument is the screen
    // width, so each expected row is 30 characters long.
    UseTerminal({Event::Key(".")}, 30);

    intake::frmUnfinaliseBatch();

    const Texts screen = rfterm::ScreenRows();
    EXPECT_EQ(screen[0], "[Unfinalise Batch]            ");
    EXPECT_EQ(screen[1], "+BT03003 012 B  9/7    Vellor>");
    EXPECT_EQ(screen[2], "+BT09911 013 C  1/2    Orrin >");
    EXPECT_EQ(screen[3], "                              ");
    EXPECT_EQ(screen[13], "                              ");
    EXPECT_EQ(screen[14], "                              ");
    EXPECT_EQ(State(3003), "F");
}

TEST_F(UnfinaliseBatch, APickReopensTheBatchAndItsReceivalsAtOnce) {
    UseTerminal({Event::Enter()});
    intake::frmUnfinaliseBatch();
    EXPECT_EQ(State(3003), "P");
    EXPECT_EQ(ReceivalState(3104), "P");
    EXPECT_EQ(EventsLeft(), 0u);

    // No longer listed: the list is empty and Enter picks nothing.
    UseTerminal({Event::Enter(), Event::Key(".")});
    intake::frmUnfinaliseBatch();
    EXPECT_EQ(EventsLeft(), 0u);
    // Two reads in this second run: the Enter was taken without effect and the screen waited on
    // for the full stop.
    EXPECT_EQ(Traced("-> ").size(), 2u);
    EXPECT_EQ(LoggedTexts(), Texts{});
}

TEST_F(UnfinaliseBatch, ReceivalsStayFinalisedUnlessTheOwnerAsks) {
    Exec("UPDATE tblOwnerEntityDefaults SET AutoFinaliseRcvOnBatchFinalise = 0");
    // The login is repeated after the default was changed, so that the session works with the new
    // setting.
    ASSERT_EQ(Do_Login("demo", "unchecked", true), "");
    UseTerminal({Event::Enter()});

    intake::frmUnfinaliseBatch();

    EXPECT_EQ(State(3003), "P");
    EXPECT_EQ(ReceivalState(3104), "F");
}

TEST_F(UnfinaliseBatch, CancelScansAndOtherKeysChangeNothing) {
    UseTerminal({Event::Scan("XB01201003305"), Event::Key("x"), Event::FKey("24"), Event::Key(".")});

    intake::frmUnfinaliseBatch();

    EXPECT_EQ(State(3003), "F");
    EXPECT_EQ(Traced("refused scan").size(), 1u) << "the scan is no input here";
    EXPECT_EQ(EventsLeft(), 0u);
    EXPECT_TRUE(intake::RFSessionOK);
}

TEST_F(UnfinaliseBatch, ALostTerminalEndsTheList) {
    // The Enter after the loss would reopen the batch if the screen went on reading, so the
    // unchanged state below shows that it stopped.
    UseTerminal({Event::FKey("24"), Event::Lost(18), Event::Enter()});

    intake::frmUnfinaliseBatch();

    EXPECT_FALSE(intake::RFSessionOK);
    EXPECT_EQ(State(3003), "F");
}

}  // namespace
}  // namespace ostrel::testing
