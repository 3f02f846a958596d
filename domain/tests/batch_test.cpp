/*
 * Drives a batch through its life against a test database: creation, links to a receival, derived
 * weights, validation, finalising and unfinalising, reconciliation figures and input charges. The
 * fixture builds a batch in stages and writes some rows past the batch object, so tests check the
 * stored columns by SQL or load the object again before reading it. Owner defaults choose the
 * reconciliation mode, and a test may change them between two calculations of one batch. Failure
 * tests break a table, view or setting, then check that the stored rows are as they were. Operator
 * messages are read from the terminal transcript, errors from the log.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "domain/batch.h"
#include "domain/batch_calculations.h"
#include "domain/grower.h"
#include "domain/line_number.h"
#include "domain/raw_produce.h"
#include "domain/raw_receival.h"
#include "domain/tests/batch_fixture.h"
#include "foundation/session/owner_defaults.h"
#include "platform/rfterm/event.h"
#include "platform/rfterm/testing.h"

namespace ostrel {
namespace {

using domaintest::Texts;

// The pack-house of domaintest::BatchDbTest, reconciling by mode R.
class Batches : public domaintest::BatchDbTest {
protected:
    // The base set-up must run first, as it inserts the receival that the UPDATE marks P. Later
    // queries read that status through a scalar subquery, which fails on a second row, so
    // tblReceivals must hold a single receival.
    void SetUp() override {
        BatchDbTest::SetUp();
        Exec("UPDATE tblReceivals SET ReceivalPackStatusStr = 'P'");
        Mode("R");
    }

    // Tests call this again on a live batch and expect the next calculation to use the new mode.
    // The mode is pasted between quotes in the SQL, so it must not hold a quote mark itself. With
    // AutoFinaliseRcvOnBatchFinalise at 1 the receival follows the batch to F and back to P.
    void Mode(const std::string& mode) const {
        OwnerDefaultsList.AddRecordSet(false, "SELECT 'RAWSALE' AS DefReceivalTransTypeStrRaw, '" + mode +
                                                  "' AS DefRejectReconModeStr, 1 AS AutoFinaliseRcvOnBatchFinalise");
    }

    // An ASSERT cannot stand in a function that returns a value, so a failed creation is recorded
    // and the batch is still handed back. A test that depends on the row has to check DoesExist
    // itself.
    clsBatch Created() {
        clsBatch b;
        EXPECT_TRUE(b.CreateBatch(nullptr, nullptr));
        return b;
    }
    // A batch holding the receival's bins, packed, with 800 kg entered and 50 kg rejected.
    clsBatch Packed() {
        clsBatch b = Created();
        // The bins must be stored before the link is made. With a summary present the batch is
        // linked through tblSummBatch; without one it would get a place-holder link and have no
        // raw product.
        ReceivalProduce();
        clsRawReceival r = Receival();
        b.CreateLinkToReceival(r);
        EXPECT_TRUE(b.SaveBatch());
        // The bins weigh 800 kg in all: the batch's entered weight follows them.
        Exec(
            "UPDATE tblItems SET ItemWeight = ItemWeight + 800 - (SELECT sum(i.ItemWeight) FROM v_Batch_BinList vb "
            "JOIN tblItems i ON i.ItemXID = vb.ItemXID WHERE vb.BatchXID = " +
            b.BatchID + ") WHERE ItemXID = (SELECT min(ItemXID) FROM v_Batch_BinList WHERE BatchXID = " + b.BatchID +
            ")");
        // These values go to the row alone; the returned object does not pick them up until it is
        // loaded again. Grower 100 also decides which charge schedules apply to the batch.
        Exec("UPDATE tblBatches SET RejectQty = 50, ProduceTypeID = 10, GrowerEntityID = 100");
        // The packed output is a bare produce row: the batch's figures read produce alone.
        allowedDataRules.insert("produce_named_by_summary");
        // The row carries two output weights that must not be mixed up: ProdWeight gives the 700
        // kg used for reconciliation, while 40 trays at a nominal 18 kg give the 720 kg reported
        // as OutputWeight.
        Exec(
            "INSERT INTO tblProduce (ProduceXID, ProduceTypeID, ProductTypeStr, BatchXID, ItemTypeID, PackCount, "
            "ProdWeight) VALUES (6000, 10, 'PMF', " +
            b.BatchID + ", 100031, 40, 700)");
        return b;
    }
    // The transcript keeps growing, so a test notes its size before the call under test and passes
    // that as the start. Lines that do not begin with "print " are dropped.
    static Texts Prints(size_t from) {
        Texts prints;
        const Texts& lines = rfterm::TranscriptLines();
        for (size_t i = from; i < lines.size(); ++i)
            if (lines[i].rfind("print ", 0) == 0) prints.push_back(lines[i]);
        return prints;
    }
};

TEST_F(Batches, ANewBatchHasItsRowReferenceAndEmptyCalculationRow) {
    clsBatch b = Created();
    ASSERT_TRUE(b.DoesExist);
    // Stream 25 has prefix L-, four digits and next number 3, which gives L-0003.
    EXPECT_EQ(b.BatchRef, "L-0003");
    // concat_ws leaves out nulls together with their separator, so the time stamp is turned into
    // the word null to keep its place.
    EXPECT_EQ(
        Column("SELECT concat_ws('|', OwnerEntityID, BatchTypeStr, BatchRef, BatchRefStreamID, PackerEntityID, "
               "GrowerEntityID, ProduceTypeID, BlockNum, IsExcludedRecon, CommonMeasureID, EnterInputItemTypeID, "
               "_BatchDocketList, _TotalUnitCount, BatchPackStatusStr, coalesce(BatchCalcTimeStamp::text, 'null')) "
               "FROM tblBatches WHERE BatchXID = " +
               b.BatchID),
        Texts{"50|BAT|L-0003|25|50|1|1|-|1|100|10|-|0|P|null"});
    // The empty field between two bars is RawPackTypeListIn: it must be an empty string, since a
    // null would drop out and shorten the text. Several quantities of a new row start at 1, not 0.
    EXPECT_EQ(
        Column(
            "SELECT concat_ws('|', CommonMeasureID, DisplayInputItemTypeID, RawQtyIn, RawPackTypeListIn, "
            "CommonQtyIn, RejectPercent, DisplayQtyEstInput, RejectReconModeStr) FROM tblBatchCalcs WHERE BatchXID = " +
            b.BatchID),
        Texts{"100|0|1||1|1|1|R"});
    EXPECT_EQ(b.StoreLocationID, 1);

    clsBatch byRef;
    ASSERT_TRUE(byRef.LoadBatchFromRef("L-0003"));
    EXPECT_TRUE(byRef.DoesExist);
    EXPECT_EQ(byRef.BatchID, b.BatchID);
    EXPECT_EQ(byRef.BatchPackStatus, "P");
    EXPECT_FALSE(byRef.IsFinalised);
    clsBatch unknown;
    // Loading an unknown number still returns true, because the read itself worked. DoesExist is
    // what tells that there is no such batch, and BatchID keeps the number asked for.
    ASSERT_TRUE(unknown.LoadBatch(424242));
    EXPECT_FALSE(unknown.DoesExist);
    EXPECT_EQ(unknown.BatchID, "424242");
    EXPECT_EQ(LoggedTexts(), Texts{});
}

TEST_F(Batches, ThePlaceHolderLinkGivesWayToSummaryLinks) {
    clsBatch b = Created();
    clsRawReceival r = Receival();
    b.CreateLinkToReceival(r);
    // The second call for the same receival must not add another row; the query below expects a
    // single link with IsPlaceHolder at 1.
    b.CreateLinkToReceival(r);
    EXPECT_EQ(Column("SELECT BatchXID || '/' || ReceivalXID || '/' || IsPlaceHolder FROM tblBatchesReceivals"),
              Texts{b.BatchID + "/900/1"});
    EXPECT_EQ(b.RelatedReceivalXIDList(), "900");
    EXPECT_FALSE(b.HasRawProduct());

    ReceivalProduce();
    clsRawReceival withProduce = Receival();
    // Now that the receival has a summary, the same call removes the place-holder row and links
    // the summary instead. Leaving both would tie the receival to the batch in two ways.
    b.CreateLinkToReceival(withProduce);
    EXPECT_EQ(Column("SELECT count(*) FROM tblBatchesReceivals"), Texts{"0"});
    EXPECT_EQ(Column("SELECT SummaryXID || '/' || BatchXID FROM tblSummBatch"), Texts{"1000/" + b.BatchID});
    EXPECT_TRUE(b.HasRawProduct());
    EXPECT_EQ(b.RelatedFirstReceivalXID(), "900");
    EXPECT_EQ(b.BinCount(), 2.0f);
    EXPECT_EQ(b.BinRefList(false), "R7001, R7002");
    EXPECT_EQ(b.BinRefList(true), "R7001 (400), R7002 (380)");

    clsBatch loaded;
    ASSERT_TRUE(loaded.LoadBatchFromRelatedReceival(withProduce));
    EXPECT_EQ(loaded.BatchID, b.BatchID);
    EXPECT_EQ(loaded.ReceivalNum, "R-0001");
    EXPECT_EQ(loaded.StoreLocationID, 700);
    EXPECT_EQ(LoggedTexts(), Texts{});
}

TEST_F(Batches, DerivedFieldsCountEachReceivalsWeightOnce) {
    clsBatch b = Packed();
    // A second summary of the same receival in the batch must not count its weight twice.
    Exec("INSERT INTO tblSummary (SummaryXID, Qty) VALUES (1001, 1)");
    // Summary 1001 adds one unit but no bins. The units of both summaries add up, 2 + 1 = 3, and
    // the receival is still listed once, while its weight stays 800 kg; counted per summary it
    // would be 1600.
    Exec("INSERT INTO tblSummReceivals (SummaryXID, ReceivalXID) VALUES (1001, 900)");
    Exec("INSERT INTO tblSummBatch (SummaryXID, BatchXID) VALUES (1001, " + b.BatchID + ")");
    b.UpdateDenormalisedColumnValues();
    EXPECT_EQ(b.BatchDocketList, "R-0001 (3)");
    EXPECT_EQ(b.TotalUnitCount, 3);
    EXPECT_EQ(b.RawBatchWeight, 800.0f);
    // BatchID is text and LoadBatch takes a number, hence the conversion. The reload is needed
    // because the input and output weights are read from the stored rows.
    ASSERT_TRUE(b.LoadBatch(std::stod(b.BatchID)));
    EXPECT_EQ(b.InputWeight, 800.0f);
    EXPECT_EQ(b.OutputWeight, 720.0f);  // 40 trays of 18 kg
    EXPECT_NEAR(b.FractionFinished(), 720.0 / 800.0, 1e-6);
}

TEST_F(Batches, ValidationTellsTheOperatorWhyABatchCannotBeFinalised) {
    clsBatch b = Created();
    // One key for each of the two pauses: validation goes on after the first reason and shows the
    // second as well. The check for no remaining events proves that both pauses took their key.
    rfterm::CurrentScript().Push({rfterm::Event::Key("a"), rfterm::Event::Key("b")});
    const size_t mark = rfterm::TranscriptLines().size();
    EXPECT_FALSE(b.ValidateBatch());
    EXPECT_EQ(Prints(mark),
              (Texts{"print 0 7 9 \"Cannot finalise batch:\"", "print 0 8 9 \"contains no raw product\"",
                     "print 0 10 25 \"Press any key to continue...\"", "print 0 7 9 \"Cannot finalise batch:\"",
                     "print 0 8 9 \"no packed product\"", "print 0 10 25 \"Press any key to continue...\""}));
    EXPECT_EQ(rfterm::CurrentScript().Remaining(), 0u);
    // With the terminal gone the waits end instead of reading for ever.
    EXPECT_FALSE(b.FinaliseBatch());
    // Finalising validates first, so the refused batch must keep status P in its row.
    EXPECT_EQ(Column("SELECT BatchPackStatusStr FROM tblBatches WHERE BatchXID = " + b.BatchID), Texts{"P"});
}

TEST_F(Batches, FinaliseThenUnfinaliseReturnsTheBatchToWhereItWas) {
    clsBatch b = Packed();
    const std::string state =
        "SELECT BatchPackStatusStr || '/' || (SELECT ReceivalPackStatusStr FROM tblReceivals) "
        "FROM tblBatches WHERE BatchXID = " +
        b.BatchID;
    EXPECT_EQ(Column(state), Texts{"P/P"});
    ASSERT_TRUE(b.FinaliseBatch());
    EXPECT_EQ(Column(state), Texts{"F/F"});
    EXPECT_EQ(Column("SELECT BatchCalcTimeStamp IS NOT NULL FROM tblBatches WHERE BatchXID = " + b.BatchID),
              Texts{"t"});
    EXPECT_FALSE(b.IsFinalised);  // the object is reloaded by whoever needs it
    // The object still says it is not finalised, so unfinalising must not be refused on the
    // strength of that field; the stored status is what counts.
    ASSERT_TRUE(b.UnfinaliseBatch());
    EXPECT_EQ(Column(state), Texts{"P/P"});
    ASSERT_TRUE(b.LoadBatch(std::stod(b.BatchID)));
    EXPECT_FALSE(b.IsFinalised);
    EXPECT_EQ(LoggedTexts(), Texts{});
}

TEST_F(Batches, ReceivalsFollowTheBatchOnlyWhenTheOwnerAsksAndOtherwiseNothingIsKept) {
    clsBatch b = Packed();
    const std::string state =
        "SELECT BatchPackStatusStr || '/' || (SELECT ReceivalPackStatusStr FROM tblReceivals) "
        "FROM tblBatches WHERE BatchXID = " +
        b.BatchID;
    // A null AutoFinaliseRcvOnBatchFinalise counts as off: the batch goes to F and back while the
    // receival stays at P throughout.
    OwnerDefaultsList.AddRecordSet(false,
                                   "SELECT 'R' AS DefRejectReconModeStr, NULL AS AutoFinaliseRcvOnBatchFinalise");
    ASSERT_TRUE(b.FinaliseBatch());
    EXPECT_EQ(Column(state), Texts{"F/P"});
    ASSERT_TRUE(b.UnfinaliseBatch());
    EXPECT_EQ(Column(state), Texts{"P/P"});

    // A receival that cannot take the state: the batch is not finalised either, nor its figures kept.
    Mode("R");
    // PostgreSQL checks existing rows when a constraint is added, so this works only while the
    // receival is at P. From here on, setting it to F fails, and finalising the batch must fail
    // with it.
    Exec("ALTER TABLE tblReceivals ADD CONSTRAINT no_finalised CHECK (ReceivalPackStatusStr <> 'F')");
    const std::string stamp = "SELECT BatchCalcTimeStamp FROM tblBatches WHERE BatchXID = " + b.BatchID;
    const Texts stampBefore = Column(stamp);
    // A marker that no calculation here would produce. If it is still -1 after the failed call,
    // the new figures were not kept; comparing the time stamp with its earlier value shows the
    // same for the batch row.
    Exec("UPDATE tblBatchCalcs SET CommonQtyIn = -1");
    EXPECT_FALSE(b.FinaliseBatch());
    EXPECT_EQ(Column(state), Texts{"P/P"});
    EXPECT_EQ(Column(stamp), stampBefore);
    EXPECT_EQ(Column("SELECT CommonQtyIn FROM tblBatchCalcs WHERE BatchXID = " + b.BatchID), Texts{"-1"});
    EXPECT_EQ(LoggedTexts(), Texts{});  // the event log only
}

TEST_F(Batches, ABatchIsLoadedFromItsReceivalOnlyWhenLinked) {
    clsRawReceival r = Receival();
    clsBatch none;
    // Unlike loading by an unknown number, loading through a receival with no linked batch returns
    // false.
    EXPECT_FALSE(none.LoadBatchFromRelatedReceival(r));
    EXPECT_FALSE(none.DoesExist);
    clsBatch b = Created();
    b.CreateLinkToReceival(r);
    clsBatch linked;
    EXPECT_TRUE(linked.LoadBatchFromRelatedReceival(r));
    EXPECT_EQ(linked.BatchRef, b.BatchRef);
    EXPECT_EQ(linked.StoreLocationID, 700);  // the place-holder receival's store
}

TEST_F(Batches, ReceivalInfoGivesGrowerProduceAndReceival) {
    clsRawReceival r = Receival();
    r.FromEntityID = 100;
    clsRawProduce first;
    first.ProduceTypeID = 10;
    first.VarietyID = 21;
    first.BlockNumber = "B7";
    first.ProduceQuantity = 4;
    first.ProduceWeight = 1500;
    r.ReceivalProduce.Add("P1", first);
    clsBatch b;
    // This batch was never created in the database: the call fills the object alone. Variety,
    // block, count and weight come from the receival's produce entry, so 4 units and 1500 kg
    // appear here unchanged.
    b.SetReceivalInfo(r);
    EXPECT_EQ(b.GrowerEntityID, 100);
    EXPECT_EQ(b.GrowerBillingLocationID, 500);
    EXPECT_EQ(b.VarietyID, 21);
    EXPECT_EQ(b.BlockNumber, "B7");
    EXPECT_EQ(b.TotalUnitCount, 4);
    EXPECT_EQ(b.RawBatchWeight, 1500.0f);
    EXPECT_EQ(b.ReceivalID, "900");
    EXPECT_EQ(b.ReceivalNum, "R-0001");

    clsLineNumber line;
    line.ProduceTypeID = 10;
    line.VarietyID = 21;
    EXPECT_TRUE(b.MatchesLineNumber(line));
    // The produce type still agrees, so this shows that the variety must match too.
    line.VarietyID = 20;
    EXPECT_FALSE(b.MatchesLineNumber(line));

    // The grower is loaded once and kept, whatever becomes of GrowerEntityID.
    EXPECT_EQ(b.Grower().GrowerRef, "SMITH");
    b.GrowerEntityID = 101;
    EXPECT_EQ(b.Grower().GrowerRef, "SMITH");
    EXPECT_EQ(LoggedTexts(), Texts{});
}

TEST_F(Batches, AFailedCalculationLeavesTheBatchOpenAndItsRowsAsTheyWere) {
    clsBatch b = Packed();
    // Apples without a display input type: the calculation cannot run.
    Exec("UPDATE tblProduceTypes SET DisplayInputItemTypeID = NULL");
    // A charge row put in beforehand as a marker. A calculation replaces the batch's charges, so
    // finding it afterwards shows that the failed run removed nothing for good.
    Exec("INSERT INTO tblBatchInputCharges (BatchXID, ScheduleID) VALUES (" + b.BatchID + ", 9)");
    EXPECT_FALSE(b.FinaliseBatch());
    EXPECT_EQ(Column("SELECT BatchPackStatusStr FROM tblBatches WHERE BatchXID = " + b.BatchID), Texts{"P"});
    // The first 1 is the CommonQtyIn the row was created with, the second is the marker charge.
    EXPECT_EQ(Column("SELECT CommonQtyIn || '/' || (SELECT count(*) FROM tblBatchInputCharges) FROM tblBatchCalcs "
                     "WHERE BatchXID = " +
                     b.BatchID),
              Texts{"1/1"});
    ASSERT_EQ(LoggedTexts().size(), 1u);
}

// A read that fails (its table or view renamed away) stops the write that rests on it: the
// stored rows stay as they were, and no reason is made up from the read's neutral value.
TEST_F(Batches, AFailedReadStopsTheWriteThatRestsOnIt) {
    clsBatch b = Packed();
    Exec("UPDATE tblReceivals SET ReceivalTransTypeStr = 'BUY'");
    // This schedule applies to all growers, so a charge row would appear if the receival were not
    // recognised as bought.
    Exec(
        "INSERT INTO tblCostPacking (CostPackingID, PackCostCalcStr, ItemCost, GSTRate, AppliesToAll) "
        "VALUES (1, 'IW', 2, 10, 1)");
    const std::string stored =
        "SELECT concat_ws('|', _BatchDocketList, _TotalUnitCount, (SELECT CommonQtyIn FROM tblBatchCalcs "
        "WHERE BatchXID = tblBatches.BatchXID), (SELECT count(*) FROM tblBatchInputCharges), "
        "(SELECT count(*) FROM tblBatchesReceivals)) FROM tblBatches WHERE BatchXID = " +
        b.BatchID;
    const Texts before = Column(stored);
    // In order: two bins on the docket, two units, CommonQtyIn still at its starting 1, no charges
    // and no place-holder link. Each write below would change one of these if it went ahead.
    ASSERT_EQ(before, Texts{"R-0001 (2)|2|1|0|0"});
    struct Case {
        const char* gone;
        std::function<bool()> write;
    };
    const Case cases[] = {
        // A bought batch read as of no kind would be charged.
        {"v_Batch_ReceivalTransTypeStr", [&] { return b.FinaliseBatchCalculations(); }},
        {"v_BatchCalc_InputBinList", [&] { return b.FinaliseBatchCalculations(); }},
        {"v_Batch_ReceivalBinQtys", [&] { return b.SaveBatch(); }},
        // Bins that could not be looked up would give the receival a place-holder link.
        {"tblSummReceivals",
         [&] {
             clsRawReceival r = Receival();
             return b.CreateLinkToReceival(r);
         }},
    };
    // The name is put back before the rows are compared, as the next case needs it. EXPECT rather
    // than ASSERT matters here: stopping at a failure would leave the table or view renamed.
    for (const Case& c : cases) {
        Exec(std::string("ALTER TABLE ") + c.gone + " RENAME TO gone");
        EXPECT_FALSE(c.write()) << c.gone;
        Exec(std::string("ALTER TABLE gone RENAME TO ") + c.gone);
        EXPECT_EQ(Column(stored), before) << c.gone;
    }

    // Without tblProduce it is unknown whether there is packed product, so validation must fail
    // without showing either refusal. No key is queued, as the waits end when the script is empty.
    Exec("ALTER TABLE tblProduce RENAME TO gone");
    const size_t mark = rfterm::TranscriptLines().size();
    EXPECT_FALSE(b.ValidateBatch());
    Exec("ALTER TABLE gone RENAME TO tblProduce");
    for (const std::string& line : Prints(mark)) EXPECT_EQ(line.find("Cannot finalise"), std::string::npos) << line;
}

// Entered input 800 kg, entered reject 50 kg, measured output 700 kg. Input shows in bins of
// 350 kg, reject in kg, output in trays of 18 kg (700 / 18 = 38.8889 trays).
struct ModeCase {
    const char* mode;
    // All in kg. The discrepancy is what input leaves after output and reject: 800 - 700 - 50 = 50
    // where both weights are taken as entered.
    double in, reject, discrepancy;
    double rejectPercent;       // reject / in * 100
    double outputRatio;         // 700 / in
    double displayOutputRatio;  // 38.8889 / (in / 350)
};

TEST_F(Batches, EachReconciliationModeGivesItsFigures) {
    // N takes the output as input and has no reject. W keeps the entered 800 kg and works out the
    // reject, 800 - 700 = 100 kg or 12.5 percent. B keeps both entered weights, so 50 kg stay
    // unexplained. The lower-case b must give the same figures as B.
    const ModeCase cases[] = {
        {"N", 700, 0, 0, 0, 700.0 / 700, (700.0 / 18) / (700.0 / 350)},
        {"R", 700 - 50, 50, 0, 50.0 / 650 * 100, 700.0 / 650, (700.0 / 18) / (650.0 / 350)},
        {"W", 800, 800 - 700, 0, 100.0 / 800 * 100, 700.0 / 800, (700.0 / 18) / (800.0 / 350)},
        {"B", 800, 50, 800 - 700 - 50, 50.0 / 800 * 100, 700.0 / 800, (700.0 / 18) / (800.0 / 350)},
        {"b", 800, 50, 800 - 700 - 50, 50.0 / 800 * 100, 700.0 / 800, (700.0 / 18) / (800.0 / 350)},
    };
    clsBatch b = Packed();
    // One batch is calculated again for each mode, so a run must replace the earlier figures and
    // not build on them.
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.mode);
        Mode(c.mode);
        ASSERT_TRUE(b.FinaliseBatchCalculations()) << ::testing::PrintToString(LoggedTexts());
        // Matched by position with the column list below, so the two must change together. Reject
        // appears twice with the same value because it is shown in kg, at a nominal 1 kg per unit.
        const std::vector<double> expected = {c.in,
                                              c.in / 350,
                                              c.reject,
                                              c.reject,
                                              700,
                                              700.0 / 18,
                                              c.rejectPercent,
                                              c.outputRatio,
                                              c.displayOutputRatio,
                                              c.discrepancy,
                                              c.discrepancy / 350,
                                              2 * 350,  // nominal input: two bins
                                              2,
                                              2,  // raw bins in
                                              40,
                                              0};
        const std::vector<double> got = Numbers(
            "CommonQtyIn, DisplayQtyIn, CommonQtyReject, DisplayQtyReject, CommonQtyOutput, DisplayQtyOutput, "
            "RejectPercent, CommonOutputRatio, DisplayOutputRatio, CommonQtyDiscrepancy, "
            "DisplayQtyDiscrepancy, CommonQtyEstInput, DisplayQtyEstInput, RawQtyIn, RawQtyOut, CommonQtyBulk",
            b.BatchID);
        ASSERT_EQ(got.size(), expected.size());
        // The tolerance grows with the value: 0.001 at zero, about 0.7 at 700. It relies on
        // expected values not being negative, as one below -1 would make the tolerance negative.
        for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], expected[i], 1e-3 * (1 + expected[i])) << i;
    }
    // These are the columns left by the last run. Its mode was b, yet the row holds B.
    EXPECT_EQ(
        Column("SELECT concat_ws('|', CommonMeasureID, DisplayInputItemTypeID, DisplayOutputItemTypeID, "
               "RawPackTypeListIn, RawPackTypeListOut, RawPackTypeCountIn, RejectReconModeStr, RawReceivedDateListIn) "
               "FROM tblBatchCalcs WHERE BatchXID = " +
               b.BatchID),
        Texts{"100|130|140|Field bin(2)|Tray(40)|1|B|2026-03-05"});
    EXPECT_EQ(LoggedTexts(), Texts{});
}

TEST_F(Batches, InputChargesAreLeviedAndSpreadOverTheOutputUnlessBought) {
    clsBatch b = Packed();
    Exec(
        "INSERT INTO tblCostPacking (CostPackingID, PackCostCalcStr, ItemCost, GSTRate, AppliesToAll, StartDate, "
        "EndDate) VALUES (1, 'IW', 2, 10, 1, NULL, NULL), (2, 'PK', 0, 10, 0, NULL, NULL), "
        "(3, 'IW', 9, 10, 1, '2001-01-01', '2001-12-31'), (4, 'IW', 9, 10, 0, NULL, NULL)");
    // Schedule 2 has no cost of its own; the 0.5 per tray comes from this item row.
    Exec("INSERT INTO tblCostPackingItems (CostPackingID, ItemTypeID, ItemCost) VALUES (2, 100031, 0.5)");
    Exec("INSERT INTO tblCostPackingEntities (CostPackingID, EntityID) VALUES (2, 100), (4, 101)");
    // GST is 10 percent of the unit charge and is spread the same way: 0.2 x 650 / 700 = 0.185714
    // for schedule 1, and 0.05 x 40 / 700 = 0.002857 for schedule 2.
    ASSERT_TRUE(b.FinaliseBatchCalculations()) << ::testing::PrintToString(LoggedTexts());
    // Mode R: input 650 kg, output 700 kg. Schedule 1 on input: 650 x 2 spread = 2 x 650 / 700.
    // Schedule 2 by pack: 40 trays at 0.5, and its total row. 3 is out of date, 4 not for this grower.
    EXPECT_EQ(Column("SELECT concat_ws('|', ScheduleID, InputItemTypeID, CalcOnQty, UnitChargeEx, "
                     "round(UnitChargeGST::numeric, 4), round(ROUnitChargeEx::numeric, 6), "
                     "round(ROUnitChargeGST::numeric, 6)) FROM tblBatchInputCharges ORDER BY ScheduleID, "
                     "InputItemTypeID"),
              (Texts{"1|0|650|2|0.2000|1.857143|0.185714", "2|1|40|0.5|0.0500|0.028571|0.002857",
                     "2|100031|40|0.5|0.0500|0.028571|0.002857"}));
    Exec("UPDATE tblReceivals SET ReceivalTransTypeStr = 'BUY'");
    // The second run must also clear the three rows left by the first, not merely add none.
    ASSERT_TRUE(b.FinaliseBatchCalculations()) << ::testing::PrintToString(LoggedTexts());
    EXPECT_EQ(Column("SELECT count(*) FROM tblBatchInputCharges"), Texts{"0"});
    EXPECT_EQ(LoggedTexts(), Texts{});
}

TEST_F(Batches, ABatchWithNoOutputStoresNeutralFiguresNotNaN) {
    clsBatch b = Packed();
    // With the only packed row gone, mode N makes input zero as well, so the percentage, the
    // ratios and the spread charge would all divide by zero. Each must be stored as 0.
    Exec("DELETE FROM tblProduce WHERE ProduceXID = 6000");
    Exec(
        "INSERT INTO tblCostPacking (CostPackingID, PackCostCalcStr, ItemCost, GSTRate, AppliesToAll) VALUES "
        "(1, 'IW', 2, 10, 1)");
    Mode("N");  // input is what came out: nothing
    ASSERT_TRUE(b.FinaliseBatchCalculations()) << ::testing::PrintToString(LoggedTexts());
    EXPECT_EQ(Column("SELECT concat_ws('|', CommonQtyIn, CommonQtyOutput, RejectPercent, CommonOutputRatio, "
                     "DisplayOutputRatio, DisplayQtyOutput, RawPackTypeListOut) FROM tblBatchCalcs WHERE BatchXID = " +
                     b.BatchID),
              Texts{"0|0|0|0|0|0|"});
    // The charge row is still written, on a quantity of 0.
    EXPECT_EQ(Column("SELECT concat_ws('|', CalcOnQty, ROUnitChargeEx) FROM tblBatchInputCharges"), Texts{"0|0"});
    // An unknown mode gives an input of 0; the arguments are all non-zero, so the result cannot be
    // one of them passed through.
    EXPECT_EQ(ApplyReconciliationMode("X", 1, 2, 3).CommonQtyIn, 0.0f);
    EXPECT_EQ(LoggedTexts(), Texts{});
}

}  // namespace
}  // namespace ostrel
