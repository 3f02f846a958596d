// Sending writes the record's status, dates, freight, order status, costs and container rows
// together: sent again it keeps its arrival and replaces its rows; when any statement of it
// fails nothing of it stays.

#include "stock/app/send_record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stock/app/tests/send_fixture.h"

namespace ostrel::stock {
namespace {

using Texts = std::vector<std::string>;

// The demo's C00140: trip SW0140 (leg of 2 days), a pallet type and a bulk bin type.
constexpr const char* kSale = "170101";

class SendRecordTest : public SendRowsTest {
protected:
    static std::vector<SentContainer> Containers(int32_t pallets, int32_t bins) {
        return {{Variant(100100), pallets}, {Variant(100110), bins}};
    }
    Texts Sale() const {
        return Column(
            "SELECT concat_ws('|', TransportStatusStr, to_char(SentDate, 'YYYY-MM-DD'), to_char(ETA, 'YYYY-MM-DD'), "
            "(SELECT FreightChargeUnitCount FROM tblCarrierTrips WHERE CarrierTripXID = 170121), "
            "(SELECT OrderStatusStr FROM tblOrders WHERE OrderXID = 170131)) FROM tblSales WHERE SaleXID = 170101");
    }
    Texts PackTrack() const {
        return Column(
            "SELECT concat_ws('|', PackTrackTypeStr, ItemTypeID, PacksTallyIn, PacksTallyOut, MovementAtLocationID, "
            "MovedFromEntityID, MovedFromLocationID, MovedToEntityID, MovedToLocationID, MovedToLocationAddressID, "
            "AssocProcessXID, AssocProcessTypeStr, to_char(AssocProcessDateTime, 'YYYY-MM-DD'), AssocProcessRef, "
            "_ReconPeriodID) FROM tblPackTrack ORDER BY ItemTypeID");
    }
    // The demo's sold pallets kept among the open ones, as they stand from their packing until
    // a look at closed pallets lets them go.
    void KeepSoldPallets() const {
        Exec(
            "INSERT INTO tblOpenPallets (ItemXID) SELECT ItemXID FROM tblItems "
            "WHERE ItemStatusStr = 'PCP' AND NOT IsOpenPallet(ItemXID)");
    }
    Texts Counts() const {
        return Column(
            "SELECT (SELECT count(*) FROM tblPackTrack) || ' pack-track, ' || (SELECT count(*) FROM tblCosts) || "
            "' costs, ' || (SELECT count(*) FROM tblSummCosts) || ' ties'");
    }
};

TEST_F(SendRecordTest, SendsAndSentAgainKeepsItsArrivalAndReplacesItsRows) {
    ASSERT_TRUE(SendRecord(kSendConsignment, kSale, DateValue::FromParts(2026, 12, 20), "4.5", Containers(2, -1)))
        << ::testing::PrintToString(LoggedTexts());
    EXPECT_EQ(Sale(), Texts{"S|2026-12-20|2026-12-22|4.5|O"}) << "the order stays open while not linked";
    EXPECT_EQ(PackTrack(),
              (Texts{"DES|100100|2|135103|100001|100104|135001|135101|135301|170101|SAL|2026-12-20|C00140|1",
                     "DES|100110|0|135103|100001|100104|135001|135101|135301|170101|SAL|2026-12-20|C00140|1"}));
    const Texts once = Counts();
    EXPECT_NE(once, Texts{"2 pack-track, 0 costs, 0 ties"});

    ASSERT_TRUE(SendRecord(kSendConsignment, kSale, DateValue::FromParts(2007, 3, 5), "NULL", Containers(1, 1)));
    EXPECT_EQ(Sale(), Texts{"S|2007-03-05|2026-12-22|O"}) << "freight that is no number stores NULL";
    EXPECT_EQ(Counts(), once);
    EXPECT_EQ(Column("SELECT PacksTallyOut || ' ' || to_char(AssocProcessDateTime, 'YYYY-MM-DD') FROM tblPackTrack "
                     "ORDER BY ItemTypeID"),
              (Texts{"1 2007-03-05", "1 2007-03-05"}));
    EXPECT_EQ(LoggedTexts(), Texts{});
}

TEST_F(SendRecordTest, ALinkedConsignmentClosesItsSupplierOrderATransferNever) {
    Exec("UPDATE tblOwnerEntitySysDefaults SET SalesManagerRegEntityID = 135005 WHERE OwnerEntityID = 100001");
    ReloadDefaults();
    ASSERT_TRUE(SendRecord(kSendConsignment, kSale, DateValue::FromParts(2026, 12, 20), "", {}));
    EXPECT_EQ(Sale(), Texts{"S|2026-12-20|2026-12-22|3|P"}) << "no freight typed: the trip keeps its count";
    Exec("UPDATE tblOrders SET OrderStatusStr = 'O'");
    ASSERT_TRUE(SendRecord(kSendTransfer, "170151", DateValue::FromParts(2026, 12, 21), "7", {{Variant(100100), 1}}));
    EXPECT_EQ(Column("SELECT concat_ws('|', TransportStatusStr, to_char(ETA, 'YYYY-MM-DD'), "
                     "(SELECT FreightChargeUnitCount FROM tblCarrierTrips WHERE CarrierTripXID = 170122), "
                     "(SELECT OrderStatusStr FROM tblOrders WHERE OrderXID = 170131)) "
                     "FROM tblStockTransfer WHERE StockTransferXID = 170151"),
              Texts{"S|2026-12-22|7|O"});
    EXPECT_EQ(Column("SELECT AssocProcessTypeStr || ' ' || AssocProcessRef FROM tblPackTrack"), Texts{"TRS T00140"});
}

TEST_F(SendRecordTest, FreightIsANumberOrNull) {
    struct Case {
        const char* typed;
        const char* sql;
    };
    const Case cases[] = {{"12", "12"},     {" 2.5 ", "2.5"},     {"1e1", "10"},
                          {"", "NULL"},     {"3 spaces", "NULL"}, {"0; DELETE FROM tblSales", "NULL"},
                          {"1e999", "NULL"}};
    for (const Case& c : cases) EXPECT_EQ(FreightSql(c.typed), c.sql) << c.typed;
}

// The packers' open pallets (tblOpenPallets) lose every pallet that has closed, as the demo's
// sold pallets, held since they were packed.
TEST_F(SendRecordTest, TheSendTakesClosedPalletsOutOfThePackersOpenPallets) {
    const std::string closed = "SELECT count(*) FROM tblOpenPallets WHERE NOT IsOpenPallet(ItemXID)";
    const std::string open = "SELECT count(*) FROM tblOpenPallets";
    KeepSoldPallets();
    ASSERT_NE(Column(closed), Texts{"0"});
    const Texts openBefore = Column("SELECT count(DISTINCT ItemXID) FROM tblOpenPallets WHERE IsOpenPallet(ItemXID)");
    ASSERT_TRUE(SendRecord(kSendConsignment, kSale, DateValue::FromParts(2026, 12, 20), "4.5", Containers(2, -1)));
    EXPECT_EQ(Column(closed), Texts{"0"});
    EXPECT_EQ(Column(open), openBefore);
}

// A statement of the send that the database refuses, wherever it comes: the record stays
// unsent and nothing of the send stays, the identifiers drawn for it included.
TEST_F(SendRecordTest, WhenAStatementFailsNothingOfTheSendStays) {
    Exec("UPDATE tblOwnerEntitySysDefaults SET SalesManagerRegEntityID = 135005 WHERE OwnerEntityID = 100001");
    ReloadDefaults();
    Exec("CREATE FUNCTION refuse() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'refused'; END $$");
    KeepSoldPallets();
    struct Failing {
        const char* when;
        const char* table;
    };
    const Failing failing[] = {
        {"BEFORE UPDATE", "tblCarrierTrips"},  // the freight spaces
        {"BEFORE UPDATE", "tblOrders"},        // the supplier order
        {"BEFORE INSERT", "tblCosts"},         // a charge procedure, inside the cost recalculation
        {"BEFORE DELETE", "tblPackTrack"},     // the earlier container rows
        {"BEFORE INSERT", "tblPackTrack"},     // a container row
        {"BEFORE DELETE", "tblOpenPallets"},   // the closed pallets taken out of the packers' open ones
    };
    const std::string counters =
        "SELECT LastID FROM tblAutoIDMeta WHERE TableName IN ('tblPackTrack', 'tblCosts') ORDER BY TableName";
    const Texts before = Column(counters);
    for (const Failing& f : failing) {
        const std::string where = std::string(f.when) + " ON " + f.table;
        Exec("CREATE TRIGGER refuse " + where + " FOR EACH STATEMENT EXECUTE FUNCTION refuse()");
        EXPECT_FALSE(SendRecord(kSendConsignment, kSale, DateValue::FromParts(2026, 12, 20), "4", Containers(2, 1)))
            << where;
        EXPECT_EQ(Sale(), Texts{"D|2026-12-20|3|O"}) << where;
        EXPECT_EQ(Counts(), Texts{"0 pack-track, 0 costs, 0 ties"}) << where;
        EXPECT_EQ(Column(counters), before) << where;
        EXPECT_FALSE(LoggedTexts().empty()) << where << ": the failure is reported";
        Exec(std::string("DELETE FROM tblCodeErrorLog; DROP TRIGGER refuse ON ") + f.table);
    }
}

}  // namespace
}  // namespace ostrel::stock
