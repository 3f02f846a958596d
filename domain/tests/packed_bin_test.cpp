/*
 * Creates packed bins, packs produce into them by percentage or by weight, and checks what the bin
 * reports and what reaches the tables. A bin gets its number from CreateBin, produce is then
 * created against that bin and batch 500, and a second object often loads the bin by number to
 * show that the totals come from the stored rows. Item types, streams and locations come from the
 * base fixture. Failing calls return 0 or false and write a log entry, so the tests compare the
 * log too.
 */
#include "domain/packed_bin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "domain/packed_pallet.h"
#include "domain/tests/packed_fixture.h"

namespace ostrel {
namespace {

using domaintest::Texts;

class PackedBins : public domaintest::PackedDbTest {
protected:
    // BinNumber has to be set before CreateBin, which formats it with a stream. A failed
    // expectation here marks the test as failed but does not stop it.
    clsPackedBin NewBin(const std::string& number, int32_t itemTypeID = 51) {
        clsPackedBin bin;
        bin.BinNumber = number;
        EXPECT_TRUE(bin.CreateBin(Line(itemTypeID)));
        return bin;
    }
    // Bin produce entered as a percentage of the full bin (mode "F").
    clsPackedProduce PackPercent(clsPackedBin& bin, int32_t gradeID, int16_t percent) {
        clsPackedProduce produce;
        produce.SetLineNumberInfo(Line(51, gradeID));
        produce.PackWeightMode(2);
        produce.PercentageFull(percent);
        EXPECT_TRUE(produce.CreateProduce(bin, Batch(500), kContainerBin));
        return produce;
    }
    // Bin produce entered by weight (mode "P").
    clsPackedProduce PackWeight(clsPackedBin& bin, int32_t gradeID, float weight, float fullBin) {
        // The share of a full bin follows from the two weights: 150 of 300 is stored as a
        // PackCount of 0.5.
        clsPackedProduce produce;
        produce.SetLineNumberInfo(Line(51, gradeID));
        produce.PackWeightMode(3);
        produce.ProduceWeight = weight;
        produce.BinTotalWeight = fullBin;
        EXPECT_TRUE(produce.CreateProduce(bin, Batch(500), kContainerBin));
        return produce;
    }
};

TEST_F(PackedBins, ABinIsNumberedByItsItemTypesStreamAndFoundByItsNumber) {
    const clsPackedBin big = NewBin("42", 52);  // item type 52 has stream 42 of its own
    // The object keeps the plain number after creation; the formatted G0042 is in the OtherCode
    // column.
    EXPECT_EQ(big.BinNumber, "42");
    EXPECT_EQ(Column("SELECT OtherCode || ' ' || ItemTypeID || ' ' || ItemRefStreamID || ' ' || ItemStatusStr FROM "
                     "tblItems WHERE ItemXID = " +
                     Id(big.BinID)),
              Texts{"G0042 52 42 PCB"});
    // Item type 51 has no stream for items ('ITM'): the owner's bin stream.
    const clsPackedBin plain = NewBin("40000");
    // The fixture does link item type 51 to a stream, but to stream 40 with use 'PAL', so the bin
    // falls back to the owner's DefBinPackedNS, 41.
    EXPECT_EQ(Column("SELECT OtherCode || ' ' || ItemRefStreamID FROM tblItems WHERE ItemXID = " + Id(plain.BinID)),
              Texts{"B040000-K 41"});
    // The pallet puts P00042 on file, so the misses for 42 and P00042 below show that pallets are
    // passed over.
    clsPackedPallet pallet;
    pallet.PalletNumber = "42";
    ASSERT_TRUE(pallet.CreatePallet(clsLineNumber()));

    struct Case {
        std::string number;
        double binID;
        std::string stored;
    };
    // A new object tries the text as it stands and as formatted by stream 41. Thus 40000 finds
    // B040000-K, but 42 becomes B000042-K, which is not on file, although G0042 is.
    const std::vector<Case> cases{
        {"40000", plain.BinID, "B040000-K"},  // formatted with the owner's bin stream
        {"B040000-K", plain.BinID, "B040000-K"},
        {"G0042", big.BinID, "G0042"},  // as scanned
        {"42", 0, ""},                  // another stream's format
        {"P00042", 0, ""},              // a pallet is never found
        {"B40000-K", 0, ""},
        {"x' OR '1'='1", 0, ""},
    };
    for (const Case& c : cases) {
        // Each case needs a new object, because one that has created a bin formats with another
        // stream, as shown after the loop.
        clsPackedBin bin;
        EXPECT_FALSE(bin.LoadBin(c.number));  // the outcome is DoesExist
        EXPECT_EQ(bin.DoesExist, c.binID != 0) << c.number;
        EXPECT_EQ(bin.BinID, c.binID) << c.number;
        EXPECT_EQ(bin.BinNumber, c.stored) << c.number;
    }
    // After creating, the object keeps the line's stream.
    clsPackedBin same = NewBin("43", 52);
    // Here 42 is formatted by stream 42 and finds G0042, the number a new object missed above.
    same.LoadBin("42");
    EXPECT_EQ(same.BinID, big.BinID);
    EXPECT_TRUE(same.SaveBin());
    EXPECT_EQ(LoggedTexts(), Texts{});
}

TEST_F(PackedBins, ANumberThatIsNoWholeNumberMakesNoBin) {
    // The last number is whole but lies beyond the 32-bit limit of 2147483647.
    for (const std::string number : {"12AB", "ABCDEF", "", "3000000000"}) {
        SCOPED_TRACE(number);
        // Emptying the log in each round lets the check below expect exactly one entry.
        ClearLog();
        clsPackedBin bin;
        bin.BinNumber = number;
        EXPECT_FALSE(bin.CreateBin(Line(52)));
        EXPECT_FALSE(bin.DoesExist);
        EXPECT_EQ(bin.BinID, 0);
        EXPECT_EQ(bin.BinNumber, number);
        EXPECT_EQ(Column("SELECT count(*) FROM tblItems"), Texts{"0"});
        const Texts logged = LoggedTexts();
        ASSERT_EQ(logged.size(), 1u) << ::testing::PrintToString(logged);
        // rfind with position 0 tests for a prefix, which leaves the error number and wording
        // open.
        EXPECT_EQ(logged[0].rfind("JAZ:T:'[clsPackedBin.CreateBin()] ", 0), 0u) << logged[0];
    }
}

TEST_F(PackedBins, FullnessByPercentage) {
    clsPackedBin bin = NewBin("1");
    const clsPackedProduce forty = PackPercent(bin, 1, 40);
    PackPercent(bin, 2, 25);
    clsPackedBin loaded;
    loaded.LoadBin("1");
    ASSERT_TRUE(loaded.DoesExist);
    EXPECT_EQ(loaded.PackedPctFull, 65);
    EXPECT_EQ(loaded.PackedWeight, 0);
    ASSERT_EQ(loaded.PackedProduce.Count(), 2);
    // The list key is the summary id followed by "P".
    EXPECT_EQ(loaded.PackedProduce.At(0).first, Id(forty.summaryID) + "P");
    EXPECT_EQ(loaded.GetLineProduceCount(Line(51, 1)), 40);
    EXPECT_EQ(loaded.GetLineProduceCount(Line(51, 3)), 0);
    // Cleared first, so that the 65 (40 + 25) must come from the recount and not from LoadBin.
    loaded.PackedPctFull = 0;
    loaded.LoadPackedProduceCount();
    EXPECT_EQ(loaded.PackedPctFull, 65);

    // Full at 100 %, over-full beyond.
    PackPercent(bin, 3, 35);
    loaded.LoadPackedProduceCount();
    EXPECT_EQ(loaded.PackedPctFull, 100);
    PackPercent(bin, 4, 10);
    loaded.LoadBin("1");
    // The sum is not capped: 40 + 25 + 35 + 10 gives 110.
    EXPECT_EQ(loaded.PackedPctFull, 110);
    EXPECT_EQ(LoggedTexts(), Texts{});
}

TEST_F(PackedBins, WeightsAgainstTheNominalWeightOfAFullBin) {
    EXPECT_EQ(clsPackedBin().GetContainerNominalWeight(51, 10), 0);  // none on file
    Exec("INSERT INTO tblContainerEstWeight (ItemTypeID, ProduceTypeID, NominalUnitsContained) VALUES (51, 10, 300.4)");
    clsPackedBin bin = NewBin("2");
    // The nominal weight is returned as a whole number, so 300.4 becomes 300.
    EXPECT_EQ(bin.GetContainerNominalWeight(51, 10), 300);
    EXPECT_EQ(bin.GetTotalWeight(), 0);  // empty
    const clsPackedProduce first = PackWeight(bin, 1, 150, 300);
    PackWeight(bin, 2, 150, 300);
    EXPECT_EQ(Column("SELECT string_agg(PackCount::text, ' ') FROM tblProduce"), Texts{"0.5 0.5"});
    EXPECT_EQ(bin.GetTotalWeight(), 300);  // equal to the nominal weight: full
    // The produce id passed in is left out of the sum, 300 - 150, so an entry can be weighed
    // against the rest of the bin.
    EXPECT_EQ(bin.GetTotalWeight(Id(first.ProduceID)), 150);
    clsPackedBin loaded;
    loaded.LoadBin("2");
    EXPECT_EQ(loaded.PackedWeight, 300);
    EXPECT_EQ(loaded.PackedPctFull, 0);
    loaded.PackedWeight = 0;
    loaded.LoadPackedProduceCount();
    EXPECT_EQ(loaded.PackedWeight, 300);  // the smallest full-bin weight of the produce

    // Over-full: more than the nominal weight.
    PackWeight(bin, 3, 30, 300);
    EXPECT_GT(bin.GetTotalWeight(), bin.GetContainerNominalWeight(51, 10));

    // Mixed modes: the list sets both, the count only the first group.
    PackPercent(bin, 4, 20);
    loaded.LoadBin("2");
    EXPECT_EQ(loaded.PackedPctFull, 20);
    // 150 + 150 + 30; the entry made by percentage adds no weight.
    EXPECT_EQ(loaded.PackedWeight, 330);
    loaded.PackedPctFull = 0;
    loaded.PackedWeight = 0;
    loaded.LoadPackedProduceCount();
    EXPECT_EQ(loaded.PackedPctFull, 20);
    EXPECT_EQ(loaded.PackedWeight, 0);
    EXPECT_EQ(LoggedTexts(), Texts{});

    // Failures: a total past 32,767, a null or too large nominal weight, a produce id that is no number.
    Exec("UPDATE tblProduce SET ProdWeight = 100000 WHERE ProduceXID = " + Id(first.ProduceID));
    // The first row alone now exceeds 32,767. The 0 returned equals that of an empty bin, so the
    // log is what tells a failure apart.
    EXPECT_EQ(bin.GetTotalWeight(), 0);
    EXPECT_EQ(bin.GetTotalWeight("1 OR 1=1"), 0);
    Exec("UPDATE tblContainerEstWeight SET NominalUnitsContained = NULL");
    // A null weight gives 0 like a missing row, but unlike the missing row it is logged.
    EXPECT_EQ(bin.GetContainerNominalWeight(51, 10), 0);
    EXPECT_EQ(LoggedTexts(), (Texts{
                                 "JAZ:T:'[clsPackedBin.GetTotalWeight()] 6 - Overflow'",
                                 "JAZ:T:'[clsPackedBin.GetTotalWeight()] 13 - Type mismatch'",
                                 "JAZ:T:'[clsPackedBin.GetContainerNominalWeight()] 94 - Invalid use of Null'",
                             }));
}

TEST_F(PackedBins, FinalisingAndLocation) {
    clsPackedBin bin = NewBin("3");
    // An empty bin reports location 1, whose address id 7 is the site. Once it holds produce of
    // batch 500 it reports that batch's store, location 300 with site 9.
    EXPECT_EQ(bin.GetLocationID(), 1);
    EXPECT_EQ(bin.GetSiteID(), 7);
    PackPercent(bin, 1, 50);
    PackPercent(bin, 2, 50);
    EXPECT_EQ(bin.GetLocationID(), 300);
    EXPECT_EQ(bin.GetSiteID(), 9);
    ASSERT_TRUE(bin.FinaliseBin());
    EXPECT_TRUE(bin.IsFinalised);
    // DISTINCT returning a single row proves that both produce entries changed together.
    EXPECT_EQ(Column("SELECT DISTINCT ProductTypeStr FROM tblProduce"), Texts{"PMF"});
    clsPackedBin loaded;
    loaded.LoadBin("3");
    EXPECT_TRUE(loaded.IsFinalised);
    ASSERT_TRUE(loaded.UnfinaliseBin());
    EXPECT_FALSE(loaded.IsFinalised);
    EXPECT_EQ(Column("SELECT DISTINCT ProductTypeStr FROM tblProduce"), Texts{"PMU"});

    // With the table renamed, every statement that reads it fails, which drives the four calls
    // below into their error paths.
    Exec("ALTER TABLE tblSummProduce RENAME TO tblSummProduceGone");
    ClearLog();
    EXPECT_FALSE(loaded.FinaliseBin());
    // A failed FinaliseBin must leave the flag as it was.
    EXPECT_FALSE(loaded.IsFinalised);
    EXPECT_EQ(loaded.GetLineProduceCount(Line(51)), 0);
    loaded.LoadPackedProduceCount();
    // The bin itself is still found; its entry names LoadPackedProduce, the step that reads the
    // produce.
    loaded.LoadBin("3");
    const Texts logged = LoggedTexts();
    ASSERT_EQ(logged.size(), 4u) << ::testing::PrintToString(logged);
    // The indexes follow the order of the calls above, so reordering those calls means reordering
    // these pairs.
    for (const auto& [i, source] : std::vector<std::pair<size_t, std::string>>{
             {0, "FinaliseBin"}, {1, "GetLineProduceCount"}, {2, "LoadPackedProduceCount"}, {3, "LoadPackedProduce"}})
        EXPECT_EQ(logged[i].rfind("JAZ:T:'[clsPackedBin." + source + "()] 3001 - ", 0), 0u) << logged[i];
    // The table back, so that the data left behind can be judged.
    Exec("ALTER TABLE tblSummProduceGone RENAME TO tblSummProduce");
}

}  // namespace
}  // namespace ostrel
