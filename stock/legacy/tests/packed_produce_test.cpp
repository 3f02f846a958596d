// Stock control's packed produce: lines on pallets and in bins written with their summary rows
// together or not at all, quantities read from PackCount, failures posted to the event log.

#include "stock/legacy/packed_produce.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "domain/tests/packed_fixture.h"
#include "stock/legacy/packed_bin.h"
#include "stock/legacy/packed_pallet.h"
#include "stock/legacy/tests/posted_events.h"

namespace ostrel::stockgen {
namespace {

using domaintest::Texts;

// Writes produce lines into a pallet and a bin, then compares the rows in the tables and the
// object's own fields with what each kind of container calls for. SetUp makes both containers and
// the nominal weight that a line by fraction needs. ProduceRow shows one line as text, and
// AllProduceRows counts what a refused write might have left behind. Failures are looked for in
// the posted events, while the error table is expected to stay empty.
class StockProduce : public domaintest::PackedDbTest {
protected:
    // The members are constructed before SetUp runs, so they are replaced once the base fixture
    // has set the defaults. The base call has to come first, or the new objects would miss those
    // defaults too.
    void SetUp() override {
        PackedDbTest::SetUp();
        pallet = clsPackedPallet();  // with the defaults the fixture has set
        bin = clsPackedBin();
        pallet.PalletNumber = "90";
        ASSERT_TRUE(pallet.CreatePallet(clsLineNumber()));
        bin.BinNumber = "91";
        ASSERT_TRUE(bin.CreateBin(Line(51)));
        Exec(
            "INSERT INTO tblContainerEstWeight (ItemTypeID, ProduceTypeID, NominalUnitsContained) VALUES (60, 10, 24)");
    }
    // In SQL one NULL makes the whole joined text NULL, so a matching row also proves that none of
    // these columns was left unset.
    Texts ProduceRow(double produceID) const {
        return Column(
            "SELECT ProductTypeStr || ' ' || PackCount || ' ' || ProdWeight || ' ' || ReceivalXID || ' ' || MeasureID "
            "|| ' ' || PackWeightModeStr || ' ' || BatchXID FROM tblProduce WHERE ProduceXID = " +
            Id(produceID));
    }
    // The link count adds up three tables, since + binds tighter than ||. The location link of
    // summary 9 is kept out of it, so a test that wrote no line expects 0.
    Texts AllProduceRows() const {
        return Column(
            "SELECT 'produce ' || count(*) FROM tblProduce UNION ALL SELECT 'summary ' || count(*) FROM tblSummary "
            "UNION ALL SELECT 'links ' || (SELECT count(*) FROM tblSummProduce) + (SELECT count(*) FROM "
            "tblSummItems) + (SELECT count(*) FROM tblSummLocation WHERE SummaryXID <> 9)");
    }
    clsPackedPallet pallet;
    clsPackedBin bin;
    PostedEvents posted;
};

TEST_F(StockProduce, LinesAreWrittenWithTheirSummariesByContainer) {
    struct Case {
        const char* what;
        int32_t container;
        int32_t mode;
        float quantity;  // ProduceQuantity (in mode F the share of the bin)
        float produceWeight;
        float binTotalWeight;
        std::string row;  // ProductTypeStr PackCount ProdWeight ReceivalXID MeasureID mode batch
        std::string summary;
    };
    // PackCount and ProdWeight are filled by different routes. A pallet line stores its quantity,
    // and its produce weight of 7 does not reach the row. A bin by weight stores 120 / 400 = 0.3
    // as PackCount and the full bin's 400, not the 120, as ProdWeight. A bin by fraction stores
    // its share of 0.5 and looks the weight up.
    const std::vector<Case> cases{
        {"pallet of 40 cartons", kContainerPallet, 1, 40, 7, 0, "PMU 40 0 3 100 E 500", "summary 40"},
        // by weight: 120 of a 400 bin is 0.3 of it
        {"bin by weight", kContainerBin, 1, 0, 120, 400, "PMU 0.3 400 3 100 E 500", "summary 0.3"},
        // by fraction: half full, the full bin's weight the nominal 24 of carton type 60
        {"bin by fraction", kContainerBin, 2, 0.5f, 0, 0, "PMU 0.5 24 3 100 F 500", "summary 0.5"},
    };
    for (const Case& c : cases) {
        clsPackedProduce produce;
        produce.SetLineNumberInfo(Line(60));
        produce.PackWeightMode(c.mode);
        produce.ProduceQuantity = c.quantity;
        produce.ProduceWeight = c.produceWeight;
        produce.BinTotalWeight = c.binTotalWeight;
        // The two classes are siblings, so the conditional needs one branch cast to the shared
        // base. Both branches are then references to that base, and CreateProduce works on the
        // fixture's own object instead of a sliced copy.
        PackedContainer& container = c.container == kContainerPallet ? static_cast<PackedContainer&>(pallet) : bin;
        ASSERT_TRUE(produce.CreateProduce(container, Batch(500), c.container)) << c.what;
        EXPECT_TRUE(produce.DoesExist) << c.what;
        EXPECT_EQ(ProduceRow(produce.ProduceID), Texts{c.row}) << c.what;
        const double item = c.container == kContainerPallet ? pallet.PalletID : bin.BinID;
        // A complete line is four linked things: the summary with its quantity, the produce, the
        // container's item and the location.
        EXPECT_EQ(LinksOf(produce.summaryID),
                  (Texts{c.summary, "produce " + Id(produce.ProduceID), "item " + Id(item), "location 300"}))
            << c.what;
    }
    EXPECT_TRUE(posted.Texts().empty());
}

TEST_F(StockProduce, ALineThatCannotBeWrittenWholeLeavesNothing) {
    // A bin by weight with no full-bin weight cannot be divided.
    clsPackedProduce undivided;
    undivided.SetLineNumberInfo(Line(60));
    undivided.ProduceWeight = 120;
    EXPECT_FALSE(undivided.CreateProduce(bin, Batch(500), kContainerBin));
    EXPECT_EQ(posted.Starting("An error occurred in CreateProduce: ").size(), 1u);

    // The location link, the last of the four summary rows, is refused by the server.
    Exec(
        "CREATE FUNCTION refuse_link() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'link refused'; "
        "END $$");
    // The pallet line below is valid in itself, so this trigger is the sole cause of its failure.
    // The rows written before the location link have to be rolled back with it.
    Exec("CREATE TRIGGER refuse_link BEFORE INSERT ON tblSummLocation FOR EACH ROW EXECUTE FUNCTION refuse_link()");
    clsPackedProduce broken;
    broken.SetLineNumberInfo(Line(60));
    broken.ProduceQuantity = 40;
    EXPECT_FALSE(broken.CreateProduce(pallet, Batch(500), kContainerPallet));
    EXPECT_FALSE(broken.DoesExist);
    // Covers both attempts, as the bin line above must have left nothing either.
    EXPECT_EQ(AllProduceRows(), (Texts{"produce 0", "summary 0", "links 0"}));
    // The events were not cleared in between, so 2 is one for the bin line and one for this line.
    EXPECT_EQ(posted.Starting("An error occurred in CreateProduce: ").size(), 2u);
    EXPECT_TRUE(Column("SELECT ErrorText FROM tblCodeErrorLog").empty());
}

TEST_F(StockProduce, ItsSourceBatchLoadsAsOpenWhateverItsStatus) {
    // Drops whatever SetUp may have posted, so the check at the end is about loading the batch
    // alone.
    posted.Clear();
    // The values are pieces of SQL: 'F' brings its own quotes so that NULL can go in without them.
    for (const char* status : {"'F'", "NULL"}) {
        SCOPED_TRACE(status);
        Exec("UPDATE tblBatches SET BatchPackStatusStr = " + std::string(status) + " WHERE BatchXID = 500");
        clsPackedProduce produce;
        produce.BatchID = 500;
        const ostrel::clsBatch& batch = produce.SourceBatch();
        EXPECT_TRUE(batch.DoesExist);
        // The row says F or NULL, yet the batch reads as P and not finalised. Code that needs the
        // stored status cannot take it from this object.
        EXPECT_EQ(batch.BatchPackStatus, "P");
        EXPECT_FALSE(batch.IsFinalised);
    }
    EXPECT_EQ(LoggedTexts(), Texts{});
    EXPECT_EQ(posted.Texts(), Texts{});
}

TEST_F(StockProduce, LoadingTakesTheQuantityFromPackCount) {
    clsPackedProduce written;
    written.SetLineNumberInfo(Line(60));
    written.ProduceQuantity = 12;
    // Stored as ProdWeight even for a pallet line, and read back below as the factor of the
    // produce weight.
    written.BinTotalWeight = 2.5f;
    ASSERT_TRUE(written.CreateProduce(pallet, Batch(500), kContainerPallet));
    // Makes the summary's quantity differ from the PackCount of 12, so the loaded value shows
    // which of the two was read.
    Exec("UPDATE tblSummary SET Qty = 7 WHERE SummaryXID = " + Id(written.summaryID));

    clsPackedProduce loaded;
    EXPECT_TRUE(loaded.LoadProduce(pallet, Batch(500), Line(60), kContainerPallet));
    ASSERT_TRUE(loaded.DoesExist);
    EXPECT_EQ(loaded.ProduceID, written.ProduceID);
    EXPECT_FLOAT_EQ(loaded.ProduceQuantity, 12);
    EXPECT_FLOAT_EQ(loaded.ProduceWeight, 30);  // 12 x 2.5

    // A NULL weight must load as 0, and the product with the quantity of 12 is then 0 as well.
    Exec("UPDATE tblProduce SET ProdWeight = NULL");
    clsPackedProduce unweighed;
    unweighed.LoadProduce(pallet, Batch(500), Line(60), kContainerPallet);
    EXPECT_FLOAT_EQ(unweighed.BinTotalWeight, 0);
    EXPECT_FLOAT_EQ(unweighed.ProduceWeight, 0);

    // Not found: true, the object as it was.
    clsPackedProduce other;
    EXPECT_TRUE(other.LoadProduce(pallet, Batch(501), Line(60), kContainerPallet));
    EXPECT_FALSE(other.DoesExist);

    // A batch reference that is not a number never reaches the statement.
    clsBatch quoted = Batch(500);
    quoted.BatchID = "500 OR 1=1";
    // False marks a load that failed, whereas the batch without a line above gave true. DoesExist
    // is false in both cases, so the return value is what tells them apart.
    EXPECT_FALSE(other.LoadProduce(pallet, quoted, Line(60), kContainerPallet));
    EXPECT_FALSE(other.DoesExist);
    // One entry, from the unusable batch reference; the line that was merely not found added none.
    EXPECT_EQ(posted.Starting("An error occurred in LoadProduce: ").size(), 1u);
}

TEST_F(StockProduce, FinalisingTwiceDatesThePackAgainAndModesKeepTheirLetter) {
    clsPackedProduce produce;
    produce.SetLineNumberInfo(Line(60));
    produce.ProduceQuantity = 5;
    ASSERT_TRUE(produce.CreateProduce(pallet, Batch(500), kContainerPallet));
    const std::string state = "SELECT ProductTypeStr || ' ' || (BatchPackDate = CURRENT_DATE) FROM tblProduce";
    // The second round finalises produce that is already finalised. Setting the old date again
    // each time proves that both calls write the date.
    for (int round = 0; round < 2; ++round) {
        Exec("UPDATE tblProduce SET BatchPackDate = '2020-01-01'");
        EXPECT_TRUE(produce.FinaliseProduce(produce.ProduceID));
        EXPECT_TRUE(produce.IsFinalised);
        EXPECT_EQ(Column(state), Texts{"PMF true"});
    }
    EXPECT_TRUE(produce.UnfinaliseProduce(produce.ProduceID));
    // Reopening changes PMF back to PMU and leaves today's date on the row.
    EXPECT_EQ(Column(state), Texts{"PMU true"});

    produce.PackWeightMode(2);
    // 7 is no known mode and is ignored, so the F set by mode 2 remains.
    produce.PackWeightMode(7);
    EXPECT_EQ(produce.PackWeightModeStr, "F");
    // The letter is compared by case: "f" is not "F", and the mode reads as 0.
    produce.PackWeightModeStr = "f";
    EXPECT_EQ(produce.PackWeightMode(), 0);
}

}  // namespace
}  // namespace ostrel::stockgen
