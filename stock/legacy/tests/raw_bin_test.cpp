// Stock control's raw bins: "PCB" items of raw produce, written with their summary link
// together or not at all, found by code (a quote in it finds nothing), failures posted to the
// event log.

#include "stock/legacy/raw_bin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "domain/tests/raw_fixture.h"
#include "stock/legacy/raw_produce.h"
#include "stock/legacy/tests/posted_events.h"

namespace ostrel::stockgen {
namespace {

using domaintest::Texts;

// Raw produce 141000 of field bins (30) with its summary 141100 holding 2 bins.
class StockRawBins : public domaintest::RawDbTest {
protected:
    // The rows are inserted directly and the produce object is given just their IDs and the item
    // type, without being loaded. Bins made by the tests hang on summary 141100, which is how they
    // lead back to produce 141000.
    void SetUp() override {
        RawDbTest::SetUp();
        Exec(
            "INSERT INTO tblProduce (ProduceXID, ProduceTypeID, ProductTypeStr, ItemTypeID) VALUES (141000, 10, 'RWU', "
            "30)");
        Exec("INSERT INTO tblSummary (SummaryXID, Qty) VALUES (141100, 2)");
        Exec("INSERT INTO tblSummProduce (SummaryXID, ProduceXID) VALUES (141100, 141000)");
        produce.ProduceID = 141000;
        produce.summaryID = 141100;
        produce.ItemTypeID = 30;
    }
    // The code is stored as given, with no number format applied, so "F-1" is also the text to
    // search for.
    clsRawBin NewBin(const std::string& code, float weight) {
        clsRawBin bin;
        bin.BinNumber = code;
        bin.BinWeight = weight;
        EXPECT_TRUE(bin.CreateBin(produce));
        return bin;
    }
    // concat_ws leaves NULLs out, so a missing column would shorten the text; the weight is
    // spelled out as 'null' to stay visible. The ID is a double, and the cast keeps to_string from
    // adding decimals to it.
    Texts ItemRow(double id) const {
        return Column(
            "SELECT concat_ws('|', OtherCode, ItemStatusStr, ItemRefStreamID, ItemTypeID, "
            "coalesce(ItemWeight::text, 'null')) FROM tblItems WHERE ItemXID = " +
            std::to_string(static_cast<long long>(id)));
    }
    clsRawProduce produce;
    PostedEvents posted;
};

TEST_F(StockRawBins, BinsAreWrittenAsPCBAndFoundByTheirCode) {
    const clsRawBin unweighed = NewBin("F-1", 0);
    const clsRawBin weighed = NewBin("F-2", 412.5f);
    EXPECT_EQ(ItemRow(unweighed.BinID), Texts{"F-1|PCB|31|30|0"});  // the table's default kept
    EXPECT_EQ(ItemRow(weighed.BinID), Texts{"F-2|PCB|31|30|412.5"});

    // A packed bin linked to the produce is a "PCB" item as well.
    Exec("INSERT INTO tblItems (ItemXID, OtherCode, ItemStatusStr) VALUES (141202, 'PK-1', 'PCB')");
    // The link to the same summary is what lets LoadBin find produce 141000 for this item too. It
    // has no weight of its own and loads as 0.
    Exec("INSERT INTO tblSummItems (ItemXID, SummaryXID) VALUES (141202, 141100)");
    struct Case {
        std::string code;
        double binID;
        float weight;
    };
    // The quoted code would match every item if it were spliced into the statement, so finding
    // nothing shows that it is treated as plain text.
    const std::vector<Case> cases{
        {"F-2", weighed.BinID, 412.5f}, {"PK-1", 141202, 0}, {"F-1", unweighed.BinID, 0}, {"F-3", 0, 0},
        {"F-2' OR '1'='1", 0, 0},
    };
    for (const Case& c : cases) {
        clsRawBin bin;
        // Values that no case expects from the database. After a miss the number is still "kept"
        // while the weight of 9 has become 0, so a failed search clears some fields and leaves
        // others.
        bin.BinNumber = "kept";
        bin.BinWeight = 9;
        EXPECT_FALSE(bin.LoadBin(c.code)) << c.code;  // the outcome is DoesExist
        EXPECT_EQ(bin.DoesExist, c.binID != 0) << c.code;
        EXPECT_EQ(bin.BinID, c.binID) << c.code;
        EXPECT_FLOAT_EQ(bin.BinWeight, c.weight) << c.code;
        EXPECT_EQ(bin.ProduceID, c.binID != 0 ? 141000 : 0) << c.code;
        EXPECT_EQ(bin.BinNumber, c.binID != 0 ? c.code : "kept") << c.code;
    }

    // A copy carries the BinID, and SaveBin writes to that row: the weight changes from 412.5 to
    // 390, and the code, status and types stay.
    clsRawBin saved = weighed;
    saved.BinWeight = 390;
    EXPECT_TRUE(saved.SaveBin());
    EXPECT_EQ(ItemRow(weighed.BinID), Texts{"F-2|PCB|31|30|390"});
    EXPECT_TRUE(posted.Texts().empty());
}

TEST_F(StockRawBins, TheProducesBinsAreItsPCBItemsUnderTheirIDs) {
    clsRawProduce empty;
    // No produce has this ID. Having no bins is not a failure, so the load returns true with an
    // empty collection.
    empty.ProduceID = 141999;
    EXPECT_TRUE(empty.LoadProduceBins());
    EXPECT_TRUE(empty.ProduceBins.empty());

    const clsRawBin first = NewBin("F-1", 400);
    const clsRawBin second = NewBin("F-2", 380);
    // A raw bin of the current generation ("RWU") is not one of them.
    Exec("INSERT INTO tblItems (ItemXID, OtherCode, ItemStatusStr) VALUES (141201, 'RW-9', 'RWU')");
    // Linked just as the other two bins are, so its status alone keeps it out of the collection.
    Exec("INSERT INTO tblSummItems (ItemXID, SummaryXID) VALUES (141201, 141100)");
    EXPECT_TRUE(produce.LoadProduceBins());
    ASSERT_EQ(produce.ProduceBins.Count(), 2);
    // The key is "B" and the item ID, not the bin's code, and the bins come in the order in which
    // they were created.
    EXPECT_EQ(produce.ProduceBins.At(0).first, "B" + std::to_string(static_cast<long long>(first.BinID)));
    EXPECT_EQ(produce.ProduceBins.At(1).first, "B" + std::to_string(static_cast<long long>(second.BinID)));
    EXPECT_FLOAT_EQ(produce.ProduceBins.At(1).second.BinWeight, 380);
}

TEST_F(StockRawBins, ABinWhoseLinkIsRefusedLeavesNoItem) {
    Exec(
        "CREATE FUNCTION refuse_link() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'link refused'; "
        "END $$");
    // Refuses the link between item and summary, so a bin could otherwise be left as an item that
    // belongs to no produce.
    Exec("CREATE TRIGGER refuse_link BEFORE INSERT ON tblSummItems FOR EACH ROW EXECUTE FUNCTION refuse_link()");
    clsRawBin bin;
    bin.BinNumber = "F-9";
    EXPECT_FALSE(bin.CreateBin(produce));
    EXPECT_FALSE(bin.DoesExist);
    // Asks the table itself, since DoesExist being false says nothing about a row left behind.
    EXPECT_EQ(Column("SELECT count(*) FROM tblItems WHERE OtherCode = 'F-9'"), Texts{"0"});
    ASSERT_EQ(posted.Starting("An error occurred in Create Bin: ").size(), 1u);
    // The server's own message has to be part of the posted text, as no error row is written that
    // could hold it. The size check above stops the test before an empty list is indexed.
    EXPECT_NE(posted.Texts()[0].find("link refused"), std::string::npos) << posted.Texts()[0];
    EXPECT_TRUE(LoggedTexts().empty());  // no error row
}

}  // namespace
}  // namespace ostrel::stockgen
