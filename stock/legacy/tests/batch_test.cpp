// Stock control's batch: created with its calculation row and receival link together, loaded
// as open, and reconciled by the owner's mode as set, where a figure with nothing to divide
// by leaves the batch open and a charge the server refuses does not.

#include "stock/legacy/batch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "domain/raw_receival.h"
#include "domain/tests/batch_fixture.h"
#include "foundation/session/owner_defaults.h"
#include "stock/legacy/tests/posted_events.h"

namespace ostrel::stockgen {
namespace {

using domaintest::Texts;

// The pack-house of domaintest::BatchDbTest. Packed: 800 kg entered in (item type 10: factor
// 1), 50 kg rejected, 40 trays weighing 700 kg in all.
class StockBatches : public domaintest::BatchDbTest {
protected:
    // Mode R is the starting point for each test; a test that needs another mode sets it itself
    // before finalising.
    void SetUp() override {
        BatchDbTest::SetUp();
        Mode("'R'");
    }
    // The owner's reconciliation mode as an SQL value ('W', or NULL for none).
    void Mode(const std::string& mode) const {
        // The cast gives a bare NULL the same text type as a quoted mode. Tests call this again
        // halfway through and expect the latest mode to apply.
        OwnerDefaultsList.AddRecordSet(
            false, "SELECT 'RAWSALE' AS DefReceivalTransTypeStrRaw, " + mode + "::text AS DefRejectReconModeStr");
    }
    // An ASSERT cannot be used in a function that returns a value, so a failed creation is
    // recorded and the test runs on with the batch as it is.
    clsBatch Created() {
        clsBatch b;
        clsRawReceival r = Receival();
        EXPECT_TRUE(b.CreateBatch(r));
        return b;
    }
    // The batch with the receival's two bins and 40 trays packed from them.
    clsBatch Packed() {
        ReceivalProduce();
        clsBatch b = Created();
        // The bins weigh 800 kg in all: the batch's entered weight follows them.
        Exec(
            "UPDATE tblItems SET ItemWeight = ItemWeight + 800 - (SELECT sum(i.ItemWeight) FROM v_Batch_BinList vb "
            "JOIN tblItems i ON i.ItemXID = vb.ItemXID WHERE vb.BatchXID = " +
            b.BatchID + ") WHERE ItemXID = (SELECT min(ItemXID) FROM v_Batch_BinList WHERE BatchXID = " + b.BatchID +
            ")");
        // There is no WHERE, so all batches get these values. Modes R and B use the entered reject
        // of 50; N expects no reject and W works out its own.
        Exec("UPDATE tblBatches SET RejectQty = 50, ProduceTypeID = 10, GrowerEntityID = 100");
        // The packed output is a bare produce row: the batch's figures read produce alone.
        allowedDataRules.insert("produce_named_by_summary");
        // The 700 kg are the measured output in each mode. At 18 kg a tray they show as 38.8889
        // trays, while the raw count stays at the 40 of PackCount.
        Exec(
            "INSERT INTO tblProduce (ProduceXID, ProduceTypeID, ProductTypeStr, BatchXID, ItemTypeID, PackCount, "
            "ProdWeight) VALUES (6000, 10, 'PMF', " +
            b.BatchID + ", 100031, 40, 700)");
        // Tests that expect an empty log, or exactly one entry, then see only what they caused
        // themselves.
        ClearLog();
        return b;
    }
    // Gives the status letter and whether the calculation time is set, such as "F true" or "P
    // false"; PostgreSQL writes a boolean joined to text as true or false.
    Texts Status(const clsBatch& b) const {
        return Column(
            "SELECT BatchPackStatusStr || ' ' || (BatchCalcTimeStamp IS NOT NULL) FROM tblBatches WHERE "
            "BatchXID = " +
            b.BatchID);
    }
};

// Creation must fill in the batch row, its calculation row and the link to the receival. Quantity
// in and output ratio start at 1, a value that later tests read as the sign of an untouched
// calculation row.
TEST_F(StockBatches, ANewBatchIsWrittenWithItsCalculationRowAndPlaceHolderLink) {
    Mode("NULL");
    clsBatch b = Created();
    EXPECT_TRUE(b.DoesExist);
    EXPECT_EQ(b.BatchRef, "L-0003");
    EXPECT_EQ(b.StoreLocationID, 700);  // the receival's store, through the place-holder link
    EXPECT_EQ(Column("SELECT concat_ws('|', BatchTypeStr, IsExcludedRecon, CommonMeasureID, EnterInputItemTypeID, "
                     "EnterRejectItemTypeID, BatchPackStatusStr) FROM tblBatches WHERE BatchXID = " +
                     b.BatchID),
              Texts{"BAT|0|100|10|10|P"});
    EXPECT_EQ(Column("SELECT concat_ws('|', CommonQtyIn, CommonOutputRatio, RejectReconModeStr) FROM tblBatchCalcs "
                     "WHERE BatchXID = " +
                     b.BatchID),
              Texts{"1|1|R"});  // no owner mode: "R" recorded
    clsRawReceival r = Receival();
    // CreateBatch has already written this link. Asking for it again must not add a second row, so
    // the query below still finds just one.
    b.CreateLinkToReceival(r);
    EXPECT_EQ(
        Column("SELECT ReceivalXID || ' ' || IsPlaceHolder FROM tblBatchesReceivals WHERE BatchXID = " + b.BatchID),
        Texts{"900 1"});
    EXPECT_EQ(LoggedTexts(), Texts{});
}

TEST_F(StockBatches, ANewBatchIsDatedByTheDayWithNoEnd) {
    clsBatch b = Created();
    // A start equal to its own midnight has no time of day. Today's midnight can lie about a day
    // back, so the limit of two days accepts it at any hour.
    EXPECT_EQ(Column("SELECT (BatchPackStartDate = date_trunc('day', BatchPackStartDate)) || ' ' || "
                     "(BatchPackStartDate > now() - interval '2 days') || ' ' || (BatchPackEndDate IS NULL) "
                     "FROM tblBatches WHERE BatchXID = " +
                     b.BatchID),
              Texts{"true true true"});
}

// The pack-house (entity 50) has no anonymous reference, so it cannot be loaded as a grower.
TEST_F(StockBatches, ItsGrowerPostsAFailedLoadToTheEventLogOnly) {
    // Created before the first load, so that it is there to collect both failures.
    PostedEvents posted;
    clsRawReceival r = Receival();
    r.FromEntityID = 50;
    clsBatch b;
    b.SetGrowerInfo(r);
    b.GrowerEntityID = 50;
    b.Grower();
    // Two calls reach for grower 50, SetGrowerInfo and then Grower(), and each is expected to post
    // one event. The error log checked next must stay empty.
    EXPECT_EQ(posted.Starting("An error occurred in LoadGrower: ").size(), 2u);
    EXPECT_EQ(LoggedTexts(), Texts{});
}

TEST_F(StockBatches, ABatchWhoseLinkCannotBeWrittenLeavesNothing) {
    // The trigger refuses the link row alone. The batch row and the calculation row would be
    // accepted by themselves, so finding none of them shows that CreateBatch writes all three or
    // nothing.
    Exec(
        "CREATE FUNCTION refuse_link() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'link refused'; "
        "END $$");
    Exec("CREATE TRIGGER refuse_link BEFORE INSERT ON tblBatchesReceivals FOR EACH ROW EXECUTE FUNCTION refuse_link()");
    clsBatch b;
    clsRawReceival r = Receival();
    EXPECT_FALSE(b.CreateBatch(r));
    EXPECT_FALSE(b.DoesExist);
    // UNION ALL keeps three separate counts; a plain UNION would merge the equal zeros into one
    // row. The limit of 20 leaves batches with lower numbers out of the count.
    EXPECT_EQ(Column("SELECT count(*) FROM tblBatches WHERE BatchXID > 20 UNION ALL SELECT count(*) FROM "
                     "tblBatchCalcs WHERE BatchXID > 20 UNION ALL SELECT count(*) FROM tblBatchesReceivals"),
              (Texts{"0", "0", "0"}));
    EXPECT_FALSE(LoggedTexts().empty());
}

TEST_F(StockBatches, ALoadedBatchShowsOpenWhateverItsStatus) {
    clsBatch b = Created();
    // The stored row is finalised with 9 rejected, yet the loaded object must show an open batch
    // with no reject: neither column is carried over.
    Exec("UPDATE tblBatches SET BatchPackStatusStr = 'F', RejectQty = 9 WHERE BatchXID = " + b.BatchID);
    clsBatch loaded;
    EXPECT_TRUE(loaded.LoadBatch(std::stod(b.BatchID)));
    EXPECT_TRUE(loaded.DoesExist);
    EXPECT_EQ(loaded.BatchPackStatus, "P");
    EXPECT_FALSE(loaded.IsFinalised);
    EXPECT_EQ(loaded.RejectQty, 0);
    EXPECT_EQ(loaded.StoreLocationID, 700);

    clsBatch missing;
    // True here means only that the read went through without an error. DoesExist tells whether
    // there was a row, and BatchID keeps the number that was asked for.
    EXPECT_TRUE(missing.LoadBatch(144999));
    EXPECT_FALSE(missing.DoesExist);
    EXPECT_EQ(missing.BatchID, "144999");
}

// Entered input 800 kg, reject 50 kg, measured output 700 kg; input shows in bins of 350 kg,
// output in trays of 18 kg (700 / 18 = 38.8889).
struct ModeCase {
    const char* mode;  // the owner's setting as SQL
    // In kilograms. Modes W and B balance as in = output + reject + discrepancy: 800 = 700 + 100 +
    // 0 and 800 = 700 + 50 + 50.
    double in, reject, discrepancy;
    double rejectPercent;       // reject / in * 100
    double outputRatio;         // 700 / in
    double displayOutputRatio;  // 38.8889 / (in / 350)
    const char* stored;
};

TEST_F(StockBatches, EachReconciliationModeGivesItsFiguresAndTheBatchIsFinalised) {
    // N takes the output as the input and ignores the entered 800. R takes the entered reject off
    // the output, 700 - 50 = 650. W keeps the entered input and calls the difference reject, 800 -
    // 700 = 100. B keeps both entered figures and shows the remaining 50 as discrepancy.
    const ModeCase cases[] = {
        {"'N'", 700, 0, 0, 0, 700.0 / 700, (700.0 / 18) / (700.0 / 350), "N"},
        {"NULL", 700, 0, 0, 0, 700.0 / 700, (700.0 / 18) / (700.0 / 350), "R"},  // figured by N, "R" recorded
        {"'R'", 700 - 50, 50, 0, 50.0 / 650 * 100, 700.0 / 650, (700.0 / 18) / (650.0 / 350), "R"},
        {"'W'", 800, 800 - 700, 0, 100.0 / 800 * 100, 700.0 / 800, (700.0 / 18) / (800.0 / 350), "W"},
        {"'B'", 800, 50, 800 - 700 - 50, 50.0 / 800 * 100, 700.0 / 800, (700.0 / 18) / (800.0 / 350), "B"},
    };
    // One batch passes through all five modes and is reopened after each, so every pass must
    // replace the figures of the one before rather than add to them.
    clsBatch b = Packed();
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.mode);
        Mode(c.mode);
        ASSERT_TRUE(b.FinaliseBatch()) << ::testing::PrintToString(LoggedTexts());
        EXPECT_EQ(Status(b), Texts{"F true"});
        // Compared by position with the column list below, so the two must change together. Input
        // and discrepancy are divided by 350 for display and output by 18, while the reject shows
        // the same figure twice.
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
                                              40};
        const std::vector<double> got = Numbers(
            "CommonQtyIn, DisplayQtyIn, CommonQtyReject, DisplayQtyReject, CommonQtyOutput, DisplayQtyOutput, "
            "RejectPercent, CommonOutputRatio, DisplayOutputRatio, CommonQtyDiscrepancy, "
            "DisplayQtyDiscrepancy, CommonQtyEstInput, RawQtyIn, RawQtyOut",
            b.BatchID);
        ASSERT_EQ(got.size(), expected.size());
        // The tolerance grows with the figure: 0.001 for an expected 0, about 0.8 for 800. This
        // relies on no expected figure being negative.
        for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], expected[i], 1e-3 * (1 + expected[i])) << i;
        EXPECT_EQ(Column("SELECT RejectReconModeStr FROM tblBatchCalcs WHERE BatchXID = " + b.BatchID),
                  Texts{c.stored});
        // Reopened: the figures and the time stamp stay.
        EXPECT_TRUE(b.UnfinaliseBatch());
        EXPECT_EQ(Status(b), Texts{"P true"});
    }
    EXPECT_EQ(LoggedTexts(), Texts{});
}

TEST_F(StockBatches, AFigureWithNothingToDivideByLeavesTheBatchOpenAndItsRows) {
    clsBatch b = Packed();
    // Finalising clears such rows, as the bought batch below shows. This one has to survive each
    // refused attempt, which proves that a failure changes nothing.
    Exec("INSERT INTO tblBatchInputCharges (BatchXID, ScheduleID) VALUES (" + b.BatchID + ", 9)");
    struct Case {
        const char* what;
        const char* mode;
        std::string change;
        std::string undo;
    };
    // Each case takes away something the figures depend on, and its undo puts it back for the next
    // case. SELECT 1 changes nothing; it stands where the mode alone is the cause.
    const std::vector<Case> cases{
        {"mode in lower case matches none: nothing in", "'w'", "SELECT 1", "SELECT 1"},
        {"no output in mode N: the percentage divides by 0", "'N'",
         "UPDATE tblProduce SET BatchXID = 1 WHERE ProduceXID = 6000",
         "UPDATE tblProduce SET BatchXID = " + b.BatchID + " WHERE ProduceXID = 6000"},
        {"display bins of no weight", "'W'",
         "UPDATE tblContainerEstWeight SET NominalUnitsContained = 0 WHERE ItemTypeID = 130",
         "UPDATE tblContainerEstWeight SET NominalUnitsContained = 350 WHERE ItemTypeID = 130"},
        {"no display input type", "'W'", "UPDATE tblProduceTypes SET DisplayInputItemTypeID = NULL",
         "UPDATE tblProduceTypes SET DisplayInputItemTypeID = 130"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Mode(c.mode);
        Exec(c.change);
        // Cleared after the change, so the single entry expected below can only come from
        // FinaliseBatch.
        ClearLog();
        EXPECT_FALSE(b.FinaliseBatch());
        EXPECT_EQ(Status(b), Texts{"P false"});
        // The first 1 is the quantity in as creation wrote it, the second the number of charge
        // rows: the one inserted above.
        EXPECT_EQ(Column("SELECT CommonQtyIn || '/' || (SELECT count(*) FROM tblBatchInputCharges) FROM "
                         "tblBatchCalcs WHERE BatchXID = " +
                         b.BatchID),
                  Texts{"1/1"});
        const Texts logged = LoggedTexts();
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_NE(logged[0].find("[FinaliseBatchCalculations()]"), std::string::npos) << logged[0];
        Exec(c.undo);
    }
    Mode("'W'");
    EXPECT_TRUE(b.FinaliseBatch());  // the same batch finalises once its figures can be made
}

TEST_F(StockBatches, FinalisingAndReopeningLeaveTheReceivalsAsTheyAre) {
    clsBatch b = Packed();
    // Even an owner who has receivals follow their batches elsewhere.
    OwnerDefaultsList.AddRecordSet(false,
                                   "SELECT 'RAWSALE' AS DefReceivalTransTypeStrRaw, 'R' AS DefRejectReconModeStr, 1 AS "
                                   "AutoFinaliseRcvOnBatchFinalise");
    Exec("UPDATE tblReceivals SET ReceivalPackStatusStr = 'P'");
    // Casting the whole row to text makes a change in any column show up in the comparison.
    const std::string receivals = "SELECT r::text FROM tblReceivals r ORDER BY ReceivalXID";
    const Texts before = Column(receivals);
    ASSERT_TRUE(b.FinaliseBatch()) << ::testing::PrintToString(LoggedTexts());
    EXPECT_EQ(Status(b), Texts{"F true"});
    EXPECT_EQ(Column(receivals), before);
    ASSERT_TRUE(b.UnfinaliseBatch());
    EXPECT_EQ(Status(b), Texts{"P true"});
    EXPECT_EQ(Column(receivals), before);

    // Receivals that refuse any change do not stand in the batch's way.
    Exec(
        "CREATE FUNCTION refuse_receival_change() RETURNS trigger LANGUAGE plpgsql AS "
        "$$BEGIN RAISE EXCEPTION 'receivals are read-only here'; END$$");
    Exec(
        "CREATE TRIGGER receivals_read_only BEFORE UPDATE ON tblReceivals FOR EACH ROW EXECUTE FUNCTION "
        "refuse_receival_change()");
    // The comparisons above would miss an update that writes the same values again. With the
    // trigger in place such an update raises an error, so success and an empty log show that no
    // receival row is updated.
    EXPECT_TRUE(b.FinaliseBatch());
    EXPECT_EQ(Status(b), Texts{"F true"});
    EXPECT_TRUE(b.UnfinaliseBatch());
    EXPECT_EQ(Status(b), Texts{"P true"});
    EXPECT_EQ(Column(receivals), before);
    EXPECT_EQ(LoggedTexts(), Texts{});
}

TEST_F(StockBatches, ChargesSpreadOverNoOutputAreRefusedByTheServerAndTheBatchIsFinalised) {
    clsBatch b = Packed();
    Mode("'W'");
    // Moving the only packed produce to batch 1 leaves this batch with an output of 0. Mode W
    // still has figures, since it divides by the 800 put in, whereas mode N would divide by 0.
    Exec("UPDATE tblProduce SET BatchXID = 1 WHERE ProduceXID = 6000");  // nothing came out
    Exec(
        "INSERT INTO tblCostPacking (CostPackingID, PackCostCalcStr, ItemCost, GSTRate, AppliesToAll) VALUES "
        "(1, 'IW', 2, 10, 1), (2, 'XX', 3, 10, 1)");
    EXPECT_TRUE(b.FinaliseBatch());
    EXPECT_EQ(Status(b), Texts{"F true"});
    // Mode W: 800 in, 800 rejected, ratio 0 over 800.
    EXPECT_EQ(Column("SELECT concat_ws('|', CommonQtyIn, CommonQtyReject, CommonOutputRatio, RejectPercent) FROM "
                     "tblBatchCalcs WHERE BatchXID = " +
                     b.BatchID),
              Texts{"800|800|0|100"});
    // Schedule 1 on input weight, schedule 2 on neither: no quantity; nothing spread.
    EXPECT_EQ(Column("SELECT concat_ws('|', ScheduleID, coalesce(CalcOnQty::text, 'null'), ROUnitChargeEx) FROM "
                     "tblBatchInputCharges ORDER BY ScheduleID"),
              (Texts{"1|800|0", "2|null|0"}));
    const Texts logged = LoggedTexts();
    // The one entry is the server's refusal to spread the charges. Unlike a figure that cannot be
    // worked out, it leaves the batch finalised.
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("division by zero"), std::string::npos) << logged[0];
}

TEST_F(StockBatches, ABoughtBatchGetsItsFiguresAndNoCharges) {
    clsBatch b = Packed();
    Exec(
        "INSERT INTO tblCostPacking (CostPackingID, PackCostCalcStr, ItemCost, GSTRate, AppliesToAll) VALUES "
        "(1, 'IW', 2, 10, 1)");
    // A charge row left from before, on a schedule other than the one just inserted.
    Exec("INSERT INTO tblBatchInputCharges (BatchXID, ScheduleID) VALUES (" + b.BatchID + ", 9)");
    Exec("UPDATE tblReceivals SET ReceivalTransTypeStr = 'BUY'");
    EXPECT_TRUE(b.FinaliseBatch());
    // Zero covers two things: the earlier row is gone, and schedule 1 added none although it
    // applies to all.
    EXPECT_EQ(Column("SELECT count(*) FROM tblBatchInputCharges"), Texts{"0"});
    // Mode R from SetUp still applies: 700 out less 50 rejected gives 650.
    EXPECT_EQ(Column("SELECT CommonQtyIn FROM tblBatchCalcs WHERE BatchXID = " + b.BatchID), Texts{"650"});
    EXPECT_EQ(LoggedTexts(), Texts{});
}

}  // namespace
}  // namespace ostrel::stockgen
