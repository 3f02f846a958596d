// Pallet membership on the demo's consignments and transfers: what each write leaves in the
// shared rows, that a refused statement leaves nothing half done, and the lists and
// description columns read back from them.

#include "stock/app/membership.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stock/app/screens.h"
#include "stock/app/tests/stock_fixture.h"

namespace ostrel::stock {
namespace {

using Texts = std::vector<std::string>;

// The fixture's helpers read the rows back as short texts, so a test can compare a pallet's marks
// and links before and after a write in one line. Marks are kept for each summary and not for the
// pallet, so a mixed pallet gives two texts.
class Membership : public StockRowsTest {
protected:
    void SetUp() override {
        StockRowsTest::SetUp();
        // These two are shared state that outlives a test: the list test below leaves mode S and
        // variety 1102 behind. Clearing them here keeps the tests independent of their order.
        CurrentSaleMode.clear();
        CurrentSaleVarietyID.clear();
    }
    // Each summary of the pallet as "SummaryXID:IsSold/IsSalePicked".
    Texts Flags(const std::string& item) {
        // "7780:1/0" reads as summary 7780, held by a record but not confirmed; 1/1 is confirmed
        // and 0/0 is free.
        return Column(
            "SELECT sp.SummaryXID || ':' || IsSold || '/' || IsSalePicked FROM tblSummProduce sp "
            "JOIN tblSummItems si ON si.SummaryXID = sp.SummaryXID WHERE ItemXID = " +
            item + " ORDER BY sp.SummaryXID");
    }
    // "7780>135801/135801" reads as summary 7780 in consignment 135801, with the split number
    // last. A pallet in no consignment gives an empty list.
    Texts SaleLinks(const std::string& item) {
        return Column(
            "SELECT ss.SummaryXID || '>' || SaleXID || '/' || SaleSplitXID FROM tblSummSales ss "
            "JOIN tblSummItems si ON si.SummaryXID = ss.SummaryXID WHERE ItemXID = " +
            item + " ORDER BY ss.SummaryXID, SaleXID");
    }
    // The query must return one number in its first row; at(0) throws if there is no row.
    int Count(const std::string& sql) { return std::stoi(Column(sql).at(0)); }
    // Makes inserts and deletes on the table fail while updates still run. OR REPLACE lets a test
    // call this for a second table, and the trigger name can repeat because PostgreSQL keeps
    // trigger names per table. A second call for the same table would fail.
    void Refuse(const std::string& table) {
        Exec(
            "CREATE OR REPLACE FUNCTION refuse() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION "
            "'refused'; END $$;"
            "CREATE TRIGGER refuse BEFORE INSERT OR DELETE ON " +
            table + " FOR EACH ROW EXECUTE FUNCTION refuse()");
    }
};

TEST_F(Membership, AddingMarksAndLinksEverySummaryOnceAndUnconfirmsAgain) {
    EXPECT_TRUE(AddPalletToSale("135801", "7580"));  // the mixed pallet: two summaries
    EXPECT_EQ(Flags("7580"), (Texts{"7780:1/0", "7781:1/0"}));
    EXPECT_EQ(SaleLinks("7580"), (Texts{"7780>135801/135801", "7781>135801/135801"}));
    EXPECT_TRUE(ConfirmSalePallet("135801", "7580"));
    EXPECT_EQ(Flags("7580"), (Texts{"7780:1/1", "7781:1/1"}));
    // Adding it again makes it unconfirmed and links nothing twice.
    EXPECT_TRUE(AddPalletToSale("135801", "7580"));
    // Adding a pallet that is already confirmed here succeeds but resets 1/1 to 1/0, so it has to
    // be confirmed again.
    EXPECT_EQ(Flags("7580"), (Texts{"7780:1/0", "7781:1/0"}));
    EXPECT_EQ(SaleLinks("7580").size(), 2u);
    // A pallet without summaries changes nothing.
    Exec(
        "INSERT INTO tblItems (ItemXID, ItemTypeID, OtherCode, ItemStatusStr) VALUES (7599, 100100, 'P000089', 'PCP')");
    // True means that nothing failed, not that something was linked: this pallet has no summary to
    // link.
    EXPECT_TRUE(AddPalletToSale("135801", "7599"));
    // The 4 are the mixed pallet's two links and one each for pallets 7576 and 7577, which the
    // demo rows already have in consignments.
    EXPECT_EQ(Count("SELECT count(*) FROM tblSummSales"), 4);
    EXPECT_EQ(LoggedTexts(), Texts{});
}

// The packers' open pallets (tblOpenPallets) lose a pallet once it is sold, in the same
// transaction, and have it again once it is taken off.
TEST_F(Membership, ASoldPalletLeavesThePackersOpenPalletsUntilTakenOff) {
    const std::string kept = "SELECT count(*) FROM tblOpenPallets WHERE ItemXID = 7580";
    // The pallet must be open and listed at the start, otherwise the 0 after the sale would show
    // nothing.
    ASSERT_EQ(Column("SELECT IsOpenPallet(7580)"), Texts{"t"});
    ASSERT_EQ(Count(kept), 1);
    EXPECT_TRUE(AddPalletToSale("135801", "7580"));
    EXPECT_EQ(Count(kept), 0);
    EXPECT_TRUE(RemovePalletFromSale("135801", "7580"));
    EXPECT_EQ(Count(kept), 1);
    // The transfer can take the pallet only because the line above took it off the consignment; a
    // pallet held by another record is refused.
    EXPECT_TRUE(AddPalletToStockTransfer("135851", "7580"));
    EXPECT_EQ(Count(kept), 0);
    EXPECT_TRUE(RemovePalletFromStockTransfer("135851", "7580"));
    EXPECT_EQ(Count(kept), 1);
    EXPECT_EQ(LoggedTexts(), Texts{});
}

TEST_F(Membership, AnAdditionWhoseLinkIsRefusedLeavesNoSummaryMarked) {
    // Only the link rows are refused here; updates of the marks could still go through. Marks of
    // 0/0 after the failed call therefore show that marking and linking stand or fall together.
    Refuse("tblSummSales");
    EXPECT_FALSE(AddPalletToSale("135801", "7575"));
    EXPECT_EQ(Flags("7575"), Texts{"7775:0/0"});
    EXPECT_EQ(SaleLinks("7575"), Texts{});
    Refuse("tblItemsStockTransfer");
    EXPECT_FALSE(AddPalletToStockTransfer("135851", "7579"));
    EXPECT_EQ(Flags("7579"), Texts{"7779:0/0"});
    // The one row left is P000078, which the demo rows already have in T00075.
    EXPECT_EQ(Count("SELECT count(*) FROM tblItemsStockTransfer"), 1);
}

TEST_F(Membership, APalletHeldElsewhereIsNotAddedAgain) {
    // P000076 is in C00075, P000078 in the transfer T00075.
    EXPECT_FALSE(AddPalletToSale("135803", "7576"));
    EXPECT_EQ(SaleLinks("7576"), Texts{"7776>135801/135801"});
    // A second transfer is needed so that the refusal comes from the pallet being held by T00075,
    // not from a missing record.
    Exec("INSERT INTO tblStockTransfer (StockTransferXID, TransferRef) VALUES (135852, 'T00076')");
    EXPECT_FALSE(AddPalletToStockTransfer("135852", "7578"));
    EXPECT_EQ(Column("SELECT StockTransferXID::text FROM tblItemsStockTransfer WHERE ItemXID = 7578"), Texts{"135851"});
    EXPECT_EQ(Flags("7578"), Texts{"7778:1/0"});
}

TEST_F(Membership, RemovingTakesThePalletOutOfThisConsignmentOnly) {
    struct Case {
        bool linkedOrders;
        Texts ordersLeft;
    };
    // The case without linked orders must come first. The loop puts the consignment links back
    // each time but not the tblSummOrders row, which the second case removes.
    const Case cases[] = {{false, Texts{"7776"}}, {true, Texts{}}};
    for (const Case& c : cases) {
        // P000076 in C00075 and, as rows written before a pallet was kept to one record may
        // have it, in C00077 too.
        Exec(
            "INSERT INTO tblSummSales (SummaryXID, SaleXID, SaleSplitXID) VALUES (7776, 135801, 135801), "
            "(7776, 135803, 135803) ON CONFLICT DO NOTHING; UPDATE tblSummProduce SET IsSold = 1 WHERE SummaryXID = "
            "7776");
        // Orders count as linked when the sales manager differs from the packer. The setting is
        // changed in the table, so the defaults are reloaded before the calls that depend on it.
        Exec(c.linkedOrders ? "UPDATE tblOwnerEntitySysDefaults SET SalesManagerRegEntityID = 1"
                            : "UPDATE tblOwnerEntitySysDefaults SET SalesManagerRegEntityID = PackerRegEntityID");
        ReloadDefaults();
        EXPECT_FALSE(RemovePalletFromSale("0", "7576")) << "no consignment holds it under that number";
        EXPECT_TRUE(RemovePalletFromSale("135801", "7576"));
        EXPECT_EQ(SaleLinks("7576"), Texts{"7776>135803/135803"});
        // The mark is cleared only with the last link. After the first removal 135803 still holds
        // the summary, so it stays 1/0; after the second it becomes 0/0.
        EXPECT_EQ(Flags("7576"), Texts{"7776:1/0"}) << "C00077 still holds it";
        EXPECT_TRUE(RemovePalletFromSale("135803", "7576"));
        EXPECT_EQ(SaleLinks("7576"), Texts{});
        EXPECT_EQ(Flags("7576"), Texts{"7776:0/0"});
        EXPECT_EQ(Column("SELECT SummaryXID::text FROM tblSummOrders"), c.ordersLeft) << c.linkedOrders;
    }
}

TEST_F(Membership, ASentRecordOrAPalletOfAnotherRecordRefusesEveryWrite) {
    // C00075 and T00075 sent; C00077 still being loaded.
    Exec(
        "UPDATE tblSales SET TransportStatusStr = 'S' WHERE SaleXID = 135801; "
        "UPDATE tblStockTransfer SET TransportStatusStr = 'S' WHERE StockTransferXID = 135851");
    struct Case {
        const char* what;
        bool kept;
    };
    // The writes are attempted one after another while this table is built, so the checks after
    // the loop see the rows as the whole series left them. The last three cases involve C00077,
    // which is not sent, and are refused because of who holds the pallet.
    const Case cases[] = {
        {"P000075 added to the sent C00075", AddPalletToSale("135801", "7575")},
        {"P000076 removed from it", RemovePalletFromSale("135801", "7576")},
        {"P000076 confirmed in it", ConfirmSalePallet("135801", "7576")},
        {"P000076 unconfirmed in it", UnconfirmSalePallet("135801", "7576")},
        {"P000075 added to the sent T00075", AddPalletToStockTransfer("135851", "7575")},
        {"P000078 removed from it", RemovePalletFromStockTransfer("135851", "7578")},
        {"P000078 confirmed in it", ConfirmPalletInTransfer("135851", "7578")},
        {"P000078 unconfirmed in it", UnconfirmPalletInTransfer("135851", "7578")},
        {"P000076 of C00075 added to C00077", AddPalletToSale("135803", "7576")},
        {"P000078 of T00075 added to C00077", AddPalletToSale("135803", "7578")},
        {"P000076 confirmed in C00077, which does not hold it", ConfirmSalePallet("135803", "7576")},
    };
    for (const Case& c : cases) EXPECT_FALSE(c.kept) << c.what;
    EXPECT_EQ(Flags("7575"), Texts{"7775:0/0"});
    EXPECT_EQ(Flags("7576"), Texts{"7776:1/0"});
    EXPECT_EQ(Flags("7578"), Texts{"7778:1/0"});
    EXPECT_EQ(SaleLinks("7576"), Texts{"7776>135801/135801"});
    // P000078 was offered to C00077 while T00075 held it. No link may appear there, and the
    // transfer's own list must still name it.
    EXPECT_EQ(SaleLinks("7578"), Texts{});
    EXPECT_EQ(GetStockTransferPalletList("135851"), "7578");
}

TEST_F(Membership, ARemovalThatIsRefusedKeepsThePalletWhereItWas) {
    Refuse("tblSummSales");
    EXPECT_FALSE(RemovePalletFromSale("135801", "7576"));
    // The trigger stops the deletion of the link, and the sold mark must then stay as well. A
    // pallet marked free but still linked could be offered to another record.
    EXPECT_EQ(Flags("7576"), Texts{"7776:1/0"});
    EXPECT_EQ(SaleLinks("7576"), Texts{"7776>135801/135801"});
}

TEST_F(Membership, TransfersHoldWholePallets) {
    EXPECT_TRUE(AddPalletToStockTransfer("135851", "7580"));
    // Adding the pallet again succeeds and changes nothing: the list below names 7580 once.
    EXPECT_TRUE(AddPalletToStockTransfer("135851", "7580"));
    EXPECT_EQ(GetStockTransferPalletList("135851"), "7578, 7580");
    // Confirming takes the pallet alone, without a transfer number. Pallet 7578 stays in the
    // unconfirmed list because it was not touched.
    EXPECT_TRUE(ConfirmTransferPallet("7580"));
    EXPECT_EQ(GetStockTransferUnconfirmedPalletList("135851"), "7578");
    EXPECT_TRUE(UnconfirmTransferPallet("7580"));
    EXPECT_TRUE(RemovePalletFromStockTransfer("135851", "7578"));
    EXPECT_EQ(GetStockTransferPalletList("135851"), "7580");
    EXPECT_EQ(Flags("7578"), Texts{"7778:0/0"});
}

TEST_F(Membership, BuyerOrderLinksOnlyWhenOrdersComeIntoPlay) {
    struct Case {
        const char* mode;
        bool linked;
        int links;
    };
    // The cases build on each other, with the same pallet and order line and no cleaning up
    // between them, so the one that links comes last. It writes 2 rows, one for each summary of
    // the mixed pallet. The call returns true in the other two as well, where it links nothing.
    const Case cases[] = {{"", false, 0}, {"B", true, 0}, {"", true, 2}};
    for (const Case& c : cases) {
        Exec(c.linked ? "UPDATE tblOwnerEntitySysDefaults SET SalesManagerRegEntityID = 1"
                      : "UPDATE tblOwnerEntitySysDefaults SET SalesManagerRegEntityID = PackerRegEntityID");
        ReloadDefaults();
        CurrentSaleMode = c.mode;
        EXPECT_TRUE(AddPalletToBuyerOrder("135902", "135912", "135901", "7580"));
        EXPECT_EQ(Count("SELECT count(*) FROM tblSummOrders WHERE BuyerOrderProduceXID = 135912"), c.links)
            << c.mode << c.linked;
    }
    // A summary tied to a line already is not tied again.
    EXPECT_TRUE(AddPalletToBuyerOrder("135902", "135911", "135901", "7580"));
    EXPECT_EQ(Count("SELECT count(*) FROM tblSummOrders WHERE BuyerOrderProduceXID = 135911"), 1);
}

TEST_F(Membership, ListsOfPallets) {
    EXPECT_EQ(GetSalePalletList("135801"), "7576");
    EXPECT_EQ(GetSaleUnconfirmedPalletList("135801"), "7576");
    // This consignment does hold a pallet, 7577, but that one is confirmed. The empty list for
    // 135803 below has another cause: it holds none.
    EXPECT_EQ(GetSaleUnconfirmedPalletList("135802"), "");
    EXPECT_EQ(GetSalePalletList("135803"), "");
    struct Case {
        const char* mode;
        const char* variety;
        const char* list;
    };
    // Mode B drops 7580 because it is mixed. Mode S with variety 1102 also drops 7575, which holds
    // 1101, and leaves 7579.
    const Case cases[] = {
        {"", "", "7575, 7579, 7580"},  // every unsold packed pallet
        {"B", "", "7575, 7579"},       // a repack: single-variety pallets only
        {"S", "1102", "7579"},         // of the repack's variety
    };
    for (const Case& c : cases) {
        // The list function takes no arguments; the mode and variety reach it through these two
        // shared values, so both must be set before the call.
        CurrentSaleMode = c.mode;
        CurrentSaleVarietyID = c.variety;
        EXPECT_EQ(GetUnallocatedPalletList(), c.list) << c.mode << c.variety;
    }
}

TEST_F(Membership, DescriptionColumnsFollowTheProduceHeld) {
    EXPECT_TRUE(AddPalletToSale("135801", "7580"));
    // The columns are stored copies, so the call has to follow the change in pallets. With 7576
    // and 7580 held, the numbers are summed for each variety: 50 Gala and 30 Fuji.
    MaintainSaleProduceDNColumns("135801");
    EXPECT_EQ(Column("SELECT ContainedProduceList || '|' || ContainedProduceNumList || '|' || WeightEntryOutstanding "
                     "FROM tblSales WHERE SaleXID = 135801"),
              Texts{"APPLES GALA, APPLES FUJI|APPLES GALA (50), APPLES FUJI (30)|1"});
    // Weights entered for the consignment's produce.
    Exec(
        "UPDATE tblProduce SET ProdWeight = 10 WHERE ProduceXID IN (SELECT sp.ProduceXID FROM tblSummProduce sp "
        "JOIN tblSummSales ss ON ss.SummaryXID = sp.SummaryXID WHERE ss.SaleXID = 135801)");
    // Entering weights does not touch the stored flag by itself. It goes from 1 to 0 when the
    // columns are worked out again.
    MaintainSaleProduceDNColumns("135801");
    EXPECT_EQ(Column("SELECT WeightEntryOutstanding::text FROM tblSales WHERE SaleXID = 135801"), Texts{"0"});
    MaintainStockTransferProduceDNColumns("135851");
    EXPECT_EQ(Column("SELECT ContainedProduceList || '|' || ContainedProduceNumList FROM tblStockTransfer"),
              Texts{"APPLES FUJI|APPLES FUJI (60)"});
    // A long list is stored cut at 498 characters. The variety renamed by hand leaves the other
    // records naming it as it was: a name is no row that a list sums.
    Exec("UPDATE tblVarieties SET VarietyRef = repeat('V', 300)");
    // The rename and the cut leave stored texts that no longer equal what the pallets would give,
    // so these two rules are lifted for this test.
    allowedDataRules.insert("consignment_produce_lists_equal_its_pallets");
    allowedDataRules.insert("transfer_produce_lists_equal_its_pallets");
    MaintainSaleProduceDNColumns("135801");
    // Each entry is now "APPLES " and 300 letters, 307 characters. Two of them with ", " between
    // make 616, which is over the limit, so both columns end at exactly 498.
    EXPECT_EQ(Column("SELECT length(ContainedProduceList) || '/' || length(ContainedProduceNumList) FROM tblSales "
                     "WHERE SaleXID = 135801"),
              Texts{"498/498"});
}

// Lists or a weight check that could not be read leave the description columns as they were.
TEST_F(Membership, DescriptionColumnsStayWhenTheirReadsFail) {
    EXPECT_TRUE(AddPalletToSale("135801", "7580"));
    // Filling the columns first gives the test real values to lose; a failed read that wrote
    // blanks would then show up as a difference.
    MaintainSaleProduceDNColumns("135801");
    MaintainStockTransferProduceDNColumns("135851");
    // One text covers the columns of both records. The join has no condition, and gives a single
    // row because there is one transfer.
    const std::string columns =
        "SELECT concat_ws('|', s.ContainedProduceList, s.ContainedProduceNumList, s.WeightEntryOutstanding, "
        "t.ContainedProduceList) FROM tblSales s, tblStockTransfer t WHERE s.SaleXID = 135801";
    const Texts before = Column(columns);
    // Each round breaks one view and runs both procedures, so a failed read in either must leave
    // both records as they were. PostgreSQL accepts ALTER TABLE for renaming a view, and the name
    // is put back before the next round.
    for (const char* view : {"vc_SaleWeights", "v_SaleProduce_SummOnly", "v_StockTransferProduce_SummOnly"}) {
        SCOPED_TRACE(view);
        Exec(std::string("ALTER TABLE ") + view + " RENAME TO gone");
        MaintainSaleProduceDNColumns("135801");
        MaintainStockTransferProduceDNColumns("135851");
        Exec(std::string("ALTER TABLE gone RENAME TO ") + view);
        EXPECT_EQ(Column(columns), before);
    }
}

}  // namespace
}  // namespace ostrel::stock
