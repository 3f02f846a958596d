// Stock control's packed bin: found by its number in the bin stream's format, measured by
// fraction and by weight, its total weight the weight of one line.

#include "stock/legacy/packed_bin.h"

#include <gtest/gtest.h>

#include <string>

#include "domain/tests/packed_fixture.h"
#include "stock/legacy/packed_pallet.h"
#include "stock/legacy/packed_produce.h"
#include "stock/legacy/tests/posted_events.h"

namespace ostrel::stockgen {
namespace {

using domaintest::Texts;

class StockBins : public domaintest::PackedDbTest {
protected:
    void SetUp() override {
        PackedDbTest::SetUp();
        bin = clsPackedBin();  // with the defaults the fixture has set
        bin.BinNumber = "92";
        ASSERT_TRUE(bin.CreateBin(Line(51)));
    }
    // A line of the grade given: by fraction (mode 2) or by weight of a 25 bin.
    void Pack(int32_t gradeID, int32_t mode, float share, float weight = 0) {
        clsPackedProduce produce;
        produce.SetLineNumberInfo(Line(60, gradeID));
        produce.PackWeightMode(mode);
        produce.ProduceQuantity = share;
        produce.ProduceWeight = weight;
        produce.BinTotalWeight = 25;
        ASSERT_TRUE(produce.CreateProduce(bin, Batch(500), kContainerBin));
    }
    clsPackedBin bin;
    PostedEvents posted;
};

TEST_F(StockBins, ABinIsFoundByItsNumberFormattedAndNotThroughThePallet) {
    EXPECT_EQ(Column("SELECT OtherCode || ' ' || ItemStatusStr FROM tblItems WHERE ItemXID = " + Id(bin.BinID)),
              Texts{"B000092-K PCB"});
    struct Case {
        std::string number;
        double itemID;
    };
    for (const Case& c :
         {Case{"92", bin.BinID}, Case{"B000092-K", bin.BinID}, Case{"92' OR '1'='1", 0}, Case{"93", 0}}) {
        clsPackedBin loaded;
        EXPECT_FALSE(loaded.LoadBin(c.number)) << c.number;
        EXPECT_EQ(loaded.BinID, c.itemID) << c.number;
        EXPECT_EQ(loaded.DoesExist, c.itemID != 0) << c.number;
    }
    clsPackedPallet pallet;
    pallet.LoadPallet("92", true);
    EXPECT_FALSE(pallet.DoesExist);
    EXPECT_TRUE(posted.Texts().empty());
}

TEST_F(StockBins, FractionsAndWeightsAreAddedUpApart) {
    clsPackedBin empty;
    empty.BinNumber = "93";
    ASSERT_TRUE(empty.CreateBin(Line(51)));
    EXPECT_EQ(empty.GetTotalWeight(), 0);

    Exec("INSERT INTO tblContainerEstWeight (ItemTypeID, ProduceTypeID, NominalUnitsContained) VALUES (60, 10, 24)");
    Pack(1, 2, 0.25f);
    Pack(2, 2, 0.40f);
    Pack(3, 1, 0, 12.5f);  // 12.5 of 25: half the bin, weighing 12.5
    clsPackedBin loaded;
    loaded.LoadBin("92");
    ASSERT_TRUE(loaded.DoesExist);
    EXPECT_EQ(loaded.PackedPctFull, 65);  // 25 + 40
    EXPECT_EQ(loaded.PackedWeight, 12);   // 0.5 x 25 = 12.5, halves to even
    EXPECT_EQ(loaded.PackedProduce.Count(), 3);

    // The weight of the first line (a fraction line: the nominal 24), not a sum.
    EXPECT_EQ(loaded.GetTotalWeight(), 24);
    EXPECT_EQ(loaded.GetLineProduceCount(Line(60, 2)), 40);  // 0.4 x 100

    // Only the first group counts ("E": its lowest ProdWeight), and the counts start from 0.
    loaded.LoadPackedProduceCount();
    EXPECT_EQ(loaded.PackedPctFull, 0);
    EXPECT_EQ(loaded.PackedWeight, 25);
}

TEST_F(StockBins, FinaliseThenUnfinaliseReopensEveryLine) {
    Pack(1, 2, 0.5f);
    Pack(2, 1, 0, 10);
    EXPECT_TRUE(bin.FinaliseBin());
    EXPECT_TRUE(bin.IsFinalised);
    EXPECT_EQ(Column("SELECT DISTINCT ProductTypeStr FROM tblProduce"), Texts{"PMF"});
    EXPECT_TRUE(bin.UnfinaliseBin());
    EXPECT_FALSE(bin.IsFinalised);
    EXPECT_EQ(Column("SELECT DISTINCT ProductTypeStr FROM tblProduce"), Texts{"PMU"});
}

}  // namespace
}  // namespace ostrel::stockgen
