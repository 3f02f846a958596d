// The summaries of menu 7 and the pallet card job, on the demo rows with a packed pallet of
// the test's own.

#include "domain/batch.h"
#include "domain/line_number.h"
#include "domain/packed_pallet.h"
#include "domain/packed_produce.h"
#include "foundation/session/login.h"
#include "platform/rfterm/testing.h"
#include "stations/intake/tests/intake_fixture.h"

namespace ostrel::testing {
namespace {

// The screens for pallet summaries and pallet cards are called directly here, without the menu, on
// a pallet that SetUp packs with 12 cartons of one batch. SetUp logs in, creates the pallet, then
// its produce, and keeps the pallet's ID for the queries. Each test loads the pallet afresh,
// scripts the keys, runs one screen and compares the drawn rows or trace with the database.
// RFSessionOK is set by hand because the program's own start-up does not run.
class PackedPalletScreens : public IntakeTest {
protected:
    void SetUp() override {
        // The base set-up comes first, since the login and the rows created below need its
        // database.
        IntakeTest::SetUp();
        // Batch BT00001 of the demo rows.
        ASSERT_EQ(Do_Login("demo", "frond", true), "");
        clsLineNumber line;
        line.ProduceTypeID = 101;
        line.VarietyID = 1101;
        line.GradeID = 1501;
        line.ColourID = 1;
        line.BrandID = 1301;
        line.ClassID = 1401;
        line.ItemTypeID = 100120;
        clsPackedPallet pallet;
        // Number "7" becomes the code P000007 that LoadedPallet asks for, and the scan test finds
        // the same pallet by the barcode Z01000007.
        pallet.PalletNumber = "7";
        ASSERT_TRUE(pallet.CreatePallet(line));
        clsBatch batch;
        batch.LoadBatch(100501);
        clsPackedProduce produce;
        produce.SetLineNumberInfo(line);
        produce.ProduceQuantity = 12;
        // The produce row ties the pallet to the batch, so the pallet must have been created and
        // the batch loaded before this call.
        ASSERT_TRUE(produce.CreateProduce(pallet, batch, kContainerPallet));
        palletID = pallet.PalletID;
        intake::RFSessionOK = true;
    }

    // A new object on each call makes the screen start from what the database holds now, not from
    // the state an earlier case left in memory.
    clsPackedPallet LoadedPallet() {
        clsPackedPallet pallet;
        pallet.LoadPallet("P000007");
        return pallet;
    }

    // The state of the produce on the test's pallet (the demo rows have produce of the same batch).
    Texts PalletProduceState() const {
        // The path runs from produce through its summary to the item that is the pallet. The ID is
        // a double, and the cast keeps std::to_string from adding decimals such as ".000000" to
        // the SQL.
        return Column(
            "SELECT ProductTypeStr FROM tblProduce JOIN tblSummProduce USING (ProduceXID) JOIN tblSummItems USING "
            "(SummaryXID) WHERE ItemXID = " +
            std::to_string(static_cast<long long>(palletID)));
    }

    double palletID = 0;
};

TEST_F(PackedPalletScreens, PalletSummaryShowsTheCartonCountAndItsProduceLines) {
    clsPackedPallet pallet = LoadedPallet();
    ASSERT_TRUE(pallet.DoesExist);
    UseTerminal({Event::Key(".")}, 30, 16);

    intake::frmPalletSummary(pallet);

    // Each row is padded to the 30 columns of the terminal, so the comparison also catches
    // leftovers to the right of the text.
    const Texts expected = {"[Pallet Summary - P000007]    ", "Carton Count: 12              ",
                            "                              ", "1 - Finalise Pallet           ",
                            "OR press '.' to continue...   ", "                              ",
                            " Batch   Grower Qty Line#     ", "+BT00001 011    12  01        "};
    const Texts screen = rfterm::ScreenRows();
    for (size_t r = 0; r < expected.size(); ++r) EXPECT_EQ(screen[r], expected[r]) << "row " << r;
    // ScreenRows gives plain text, so the 17 passed with the header can be checked in the trace
    // alone.
    EXPECT_EQ(Traced("print 0 6 17"), (Texts{"print 0 6 17 \" Batch   Grower Qty Line#  \""}));
    EXPECT_EQ(PalletProduceState(), (Texts{"PMU"}));
}

// "1" turns the pallet's state over and leaves; "." leaves it as it is.
TEST_F(PackedPalletScreens, OneFinalisesAnOpenPalletAndUnfinalisesAFinalisedOne) {
    // The option text follows the state before the key: PMU offers "Finalise" and PMF offers
    // "Unfinalise".
    struct Case {
        const char* before;
        const char* key;
        const char* option;
        const char* after;
    };
    for (const Case& c :
         {Case{"PMU", "1", "1 - Finalise Pallet", "PMF"}, Case{"PMF", "1", "1 - Unfinalise Pallet", "PMU"},
          Case{"PMF", ".", "1 - Unfinalise Pallet", "PMF"}}) {
        // Each case sets its starting state itself, so none depends on the one before. The ID
        // limit leaves produce rows up to 100703 untouched.
        Exec(std::string("UPDATE tblProduce SET ProductTypeStr='") + c.before + "' WHERE ProduceXID > 100703");
        clsPackedPallet pallet = LoadedPallet();
        UseTerminal({Event::Key(c.key)}, 30, 16);
        intake::frmPalletSummary(pallet);
        // The row is cut to the option's length, which drops the padding up to the screen's edge.
        EXPECT_EQ(rfterm::ScreenRow(3).substr(0, std::string(c.option).size()), c.option) << c.before << c.key;
        EXPECT_EQ(PalletProduceState(), (Texts{c.after})) << c.before << " " << c.key;
        EXPECT_EQ(rfterm::CurrentScript().Remaining(), 0u);
    }
}

TEST_F(PackedPalletScreens, TheScanScreenFindsThePalletFromItsBarcode) {
    // The script holds a known barcode, an unknown one, a keyed code that is no barcode, and an
    // empty entry. "x" dismisses each message, "1" opens the keyed entry and the last "." leaves.
    UseTerminal({Event::Scan("Z01000007"), Event::Key("."), Event::Scan("Z01000099"), Event::Key("x"), Event::Key("1"),
                 Event::Text("C12"), Event::Key("x"), Event::Key("1"), Event::Enter(), Event::Key(".")},
                30, 16);

    intake::frmScanSummary();

    EXPECT_EQ(Traced("print 0 0 5 \"[Pallet Summary - P000007]\"").size(), 1u);
    EXPECT_EQ(Traced("print 0 9 1 \"Pallet/bin details not found!\"").size(), 1u);
    EXPECT_EQ(Traced("print 0 8 1 \"Invalid barcode\"").size(), 1u) << "a keyed carton code";
    EXPECT_EQ(Traced("prompt 18 3 2 17").size(), 2u);
    // The title is drawn on entry, then after the summary, the unknown pallet, the invalid code
    // and the empty entry, which makes five.
    EXPECT_EQ(Traced("print 0 0 5 \"[Scan Pallet/Bin]\"").size(), 5u) << "Enter alone is no barcode";
    EXPECT_EQ(rfterm::CurrentScript().Remaining(), 0u);
}

TEST_F(PackedPalletScreens, PrintCardNowQueuesOneReportJob) {
    struct Case {
        Event key;
        const char* jobs;
    };
    for (const Case& c : {Case{Event::Key("1"), "1"}, Case{Event::Key("."), "0"}, Case{Event::Enter(), "0"}}) {
        // The table is emptied for each case, so a job queued by the first is not counted in the
        // next.
        Exec("DELETE FROM tblJobsReports");
        clsPackedPallet pallet = LoadedPallet();
        pallet.LineNumberDetails.LineNumber = "01";
        // "7" is not an answer, so the screen is drawn a second time and c.key decides.
        UseTerminal({Event::Key("7"), c.key}, 30, 16);
        intake::frmPrintPalletLabel(pallet);
        EXPECT_EQ(Traced("print 0 0 5 \"[Print Pallet Card - P000007]\"").size(), 2u) << "another key redraws";
        EXPECT_EQ(Traced("print 0 2 17 \"Line Number: 01\"").size(), 2u);
        EXPECT_EQ(Count("tblJobsReports"), c.jobs) << rfterm::Describe(c.key);
        // The job's content is compared just where one is expected; it carries the pallet's ID as
        // its parameter and asks for one copy.
        if (std::string(c.jobs) == "1") {
            // The site of the packhouse floor where the batch stores its produce.
            EXPECT_EQ(Column("SELECT RptName || '|' || ParamList || '|' || NumCopies || '|' || LocationAddressID "
                             "FROM tblJobsReports"),
                      (Texts{"PalletCard|" + std::to_string(static_cast<long long>(palletID)) + "|1|100201"}));
        }
    }
}

}  // namespace
}  // namespace ostrel::testing
