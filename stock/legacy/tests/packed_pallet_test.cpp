// Stock control's packed pallet: found by its code as scanned, its produce keyed by produce
// with quantities from PackCount, its failures posted to the event log only.

#include "stock/legacy/packed_pallet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "domain/tests/packed_fixture.h"
#include "stock/legacy/packed_bin.h"
#include "stock/legacy/packed_produce.h"
#include "stock/legacy/tests/posted_events.h"

namespace ostrel::stockgen {
namespace {

using domaintest::Texts;

// Checks pallets by writing them through the record classes and reading them back into a second
// object, so the values compared have passed through the database. NewPallet and Pack do the
// writing; direct SQL then changes a row where a test needs the tables to disagree or to lack
// something. The posted member hooks the event log while the fixture is built, before SetUp runs,
// and gives the hook back when the test object is destroyed. A test can therefore expect an empty
// list, or count the entries with a given prefix.
class StockPallets : public domaintest::PackedDbTest {
protected:
    // Uses EXPECT, because a gtest ASSERT returns without a value and cannot stand in a function
    // that returns one. The returned object carries the PalletID with which the tests address its
    // rows.
    clsPackedPallet NewPallet(const std::string& number) {
        clsPackedPallet pallet;
        pallet.PalletNumber = number;
        EXPECT_TRUE(pallet.CreatePallet(clsLineNumber()));
        return pallet;
    }
    // Writes one produce line with a summary of its own. Lines packed by one test differ by grade,
    // as carton type 60 and batch 500 are fixed here.
    clsPackedProduce Pack(clsPackedPallet& pallet, float quantity, int32_t gradeID = 1) {
        clsPackedProduce produce;
        produce.SetLineNumberInfo(Line(60, gradeID));
        produce.ProduceQuantity = quantity;
        EXPECT_TRUE(produce.CreateProduce(pallet, Batch(500), kContainerPallet));
        return produce;
    }
    PostedEvents posted;
};

TEST_F(StockPallets, APalletIsFoundByItsCodeAsScannedOnly) {
    const clsPackedPallet pallet = NewPallet("123");
    EXPECT_EQ(Column("SELECT OtherCode || ' ' || ItemStatusStr FROM tblItems WHERE ItemXID = " + Id(pallet.PalletID)),
              Texts{"P00123 PCP"});
    clsPackedBin bin;
    bin.BinNumber = "555";
    ASSERT_TRUE(bin.CreateBin(Line(51)));

    struct Case {
        std::string ref;
        bool allowBin;
        double itemID;
    };
    // Spliced into a quoted SQL text, the last two references would close the quote and match
    // every item: the last would end as LIKE '%'. They allow bins as well, so the wider search is
    // the one tried.
    const std::vector<Case> cases{
        {"P00123", false, pallet.PalletID},
        {"123", false, 0},  // not formatted: the number it was created with finds nothing
        {"B000555-K", false, 0},
        {"B000555-K", true, bin.BinID},
        {"P00123' OR '1'='1", true, 0},
        {"x' OR OtherCode LIKE '%", true, 0},
    };
    for (const Case& c : cases) {
        clsPackedPallet loaded;
        // Set before the load so that the check for a missing pallet can tell a status left alone
        // from one overwritten.
        loaded.PalletStatusStr = "U";
        EXPECT_FALSE(loaded.LoadPallet(c.ref, c.allowBin)) << c.ref;  // the outcome is DoesExist
        EXPECT_EQ(loaded.DoesExist, c.itemID != 0) << c.ref;
        // With bins allowed, a bin's code fills the pallet object, and PalletID then holds the
        // bin's item ID.
        EXPECT_EQ(loaded.PalletID, c.itemID) << c.ref;
        EXPECT_EQ(loaded.PackedCartonsCount, 0) << c.ref;
        if (c.itemID == 0) {
            EXPECT_EQ(loaded.PalletNumber, "") << c.ref;
            EXPECT_EQ(loaded.PalletStatusStr, "U") << c.ref;  // kept when not found
        }
    }
    // A code that finds nothing is an ordinary outcome and posts no event.
    EXPECT_TRUE(posted.Texts().empty());
}

TEST_F(StockPallets, CartonsAreCountedFromPackCountRoundedAfterEachLine) {
    clsPackedPallet pallet = NewPallet("7");
    // The two halves show where the rounding happens: added first and rounded once they would give
    // 5, and rounding halves up after each line would give 3, then 6.
    const clsPackedProduce first = Pack(pallet, 2.5f, 1);
    const clsPackedProduce second = Pack(pallet, 2.5f, 2);
    // The summaries say 3 each: LoadPallet goes by the produce, the count query by the summaries.
    Exec("UPDATE tblSummary SET Qty = 3 WHERE SummaryXID IN (" + Id(first.summaryID) + ", " + Id(second.summaryID) +
         ")");

    clsPackedPallet loaded;
    loaded.LoadPallet("P00007");
    ASSERT_TRUE(loaded.DoesExist);
    // 0 + 2.5 = 2.5 -> 2 (halves to even); 2 + 2.5 = 4.5 -> 4.
    EXPECT_EQ(loaded.PackedCartonsCount, 4);
    ASSERT_EQ(loaded.PackedProduce.Count(), 2);
    EXPECT_EQ(loaded.PackedProduce.At(0).first, "P" + Id(first.ProduceID));
    EXPECT_EQ(loaded.PackedProduce.At(1).first, "P" + Id(second.ProduceID));
    EXPECT_FLOAT_EQ(loaded.PackedProduce.At(0).second.ProduceQuantity, 2.5f);
    EXPECT_EQ(loaded.PalletStatusStr, "U");
    EXPECT_FALSE(loaded.IsFinalised);

    // The count is replaced, not added to the 4 already there, which would have given 10.
    loaded.LoadPackedProduceCount();
    EXPECT_EQ(loaded.PackedCartonsCount, 6);  // 3 + 3
}

TEST_F(StockPallets, TheSameProduceUnderTwoSummariesStopsTheLoadAndIsPosted) {
    clsPackedPallet pallet = NewPallet("8");
    const clsPackedProduce produce = Pack(pallet, 5);
    // A second summary that leads to the same produce and the same pallet, so the load meets the
    // produce twice and its key, "P" and the ProduceID, is already taken.
    Exec("INSERT INTO tblSummary (SummaryXID, Qty) VALUES (143001, 9)");
    Exec("INSERT INTO tblSummProduce (SummaryXID, ProduceXID) VALUES (143001, " + Id(produce.ProduceID) + ")");
    Exec("INSERT INTO tblSummItems (SummaryXID, ItemXID) VALUES (143001, " + Id(pallet.PalletID) + ")");
    ClearLog();

    clsPackedPallet loaded;
    loaded.LoadPallet("P00008");
    // DoesExist stays true although the produce load stopped part way, so it does not tell a
    // caller that the lines are complete.
    EXPECT_TRUE(loaded.DoesExist);
    EXPECT_EQ(loaded.PackedProduce.Count(), 1);
    EXPECT_EQ(loaded.PackedCartonsCount, 5);  // what was added before the second line
    const Texts events = posted.Starting("An error occurred in LoadPackedProduce: ");
    EXPECT_EQ(events.size(), 1u) << ::testing::PrintToString(posted.Texts());
    EXPECT_TRUE(Column("SELECT ErrorText FROM tblCodeErrorLog").empty());  // no error row
}

TEST_F(StockPallets, FinalisingDatesTheProduceAndReopeningKeepsTheDate) {
    clsPackedPallet pallet = NewPallet("9");
    Pack(pallet, 10, 1);
    Pack(pallet, 20, 2);
    // An old date with a time of day, so that a finalise that left the date alone would show as
    // false in the query below.
    Exec("UPDATE tblProduce SET BatchPackDate = '2020-01-01 08:30'");
    const std::string states =
        "SELECT tblProduce.ProductTypeStr || ' ' || (tblProduce.BatchPackDate = CURRENT_DATE) FROM tblProduce "
        "INNER JOIN tblSummProduce ON tblSummProduce.ProduceXID = tblProduce.ProduceXID INNER JOIN tblSummItems ON "
        "tblSummItems.SummaryXID = tblSummProduce.SummaryXID WHERE tblSummItems.ItemXID = " +
        Id(pallet.PalletID) + " ORDER BY tblProduce.ProduceXID";

    // One call on the pallet must reach both produce lines through their summaries.
    EXPECT_TRUE(pallet.FinalisePallet());
    EXPECT_TRUE(pallet.IsFinalised);
    EXPECT_EQ(Column(states), (Texts{"PMF true", "PMF true"}));
    clsPackedPallet loaded;
    loaded.LoadPallet("P00009");
    EXPECT_EQ(loaded.PalletStatusStr, "F");
    EXPECT_TRUE(loaded.IsFinalised);

    EXPECT_TRUE(pallet.UnfinalisePallet());
    EXPECT_FALSE(pallet.IsFinalised);
    // True here means that the date written by finalising is still in place; reopening changes the
    // state letters and nothing else in this text.
    EXPECT_EQ(Column(states), (Texts{"PMU true", "PMU true"}));
}

TEST_F(StockPallets, MaximumCartonsAndLineCounts) {
    clsPackedPallet pallet = NewPallet("10");
    Pack(pallet, 12, 1);
    Pack(pallet, 30, 2);
    // -1 marks an unknown limit and must not be taken for a pallet that holds no cartons.
    EXPECT_EQ(pallet.GetMaximumPalletCartonCount(), -1);  // no relationship for the carton type
    Exec(
        "INSERT INTO tblContainerRelationships (ContainerItemTypeID, ContainsItemTypeID, MaxNumContained) VALUES (50, "
        "60, 80)");
    // The same object now answers 80, so the limit is looked up at the call and not remembered
    // from the first one.
    EXPECT_EQ(pallet.GetMaximumPalletCartonCount(), 80);
    // Counts the matching grade alone, 30 and not 12 + 30 = 42. A line that is not on the pallet
    // gives 0, unlike the -1 of the missing limit.
    EXPECT_EQ(pallet.GetLineProduceCount(Line(60, 2)), 30);
    EXPECT_EQ(pallet.GetLineProduceCount(Line(61, 2)), 0);
    EXPECT_TRUE(posted.Texts().empty());
}

}  // namespace
}  // namespace ostrel::stockgen
