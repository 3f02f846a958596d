// Creating a consignment: its five rows with the looked-up places, legs, trip number and ETA;
// the defaults when nothing is found; and nothing kept when one row is refused or another
// consignment holds the number.

#include "stock/app/add_cons.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stock/app/tests/stock_fixture.h"

namespace ostrel::stock {
namespace {

using Texts = std::vector<std::string>;

const DateValue kSent = DateValue::FromParts(2026, 12, 14, 9, 30);

class AddConsTest : public StockRowsTest {
protected:
    void SetUp() override {
        StockRowsTest::SetUp();
        // The new-consignment screen commits the number before it calls.
        Exec("INSERT INTO tblNumberStreamAlloc VALUES (106, 'C00500', '9999-12-31')");
    }
    // The new consignment's SaleXID; empty when it was not written.
    std::string Create(int32_t buyer, int32_t carrier, int32_t place) {
        const std::string id = NewSaleXID();
        return AddCons(id, buyer, carrier, place, "C00500", kSent, 106) == ConsWrite::Written ? id : "";
    }
    Texts Sale(const std::string& id) const {
        return Column(
            "SELECT concat_ws('|', SaleRef, SaleRefStreamID, SaleTypeStr, TransportStatusStr, FromEntityID, "
            "FromBillingLocationID, PickupLocationID, ToEntityID, ToBillingLocationID, DeliverLocationID, SentDate, "
            "ETA) "
            "FROM tblSales WHERE SaleXID = " +
            id);
    }
    Texts Trip(const std::string& id) const {
        return Column(
            "SELECT concat_ws('|', t.CostCarrierID, t.ChargeCostCarrierID, t._CarrierEntityID, t.FromLocationAreaID, "
            "t.ToLocationAreaID, t.TripRef, t.TripRefStreamID, coalesce(t.AddCostFuelPercent::text, 'null')) "
            "FROM tblCarrierTrips t JOIN tblCarrierTripsProcesses p ON p.CarrierTripXID = t.CarrierTripXID "
            "WHERE p.ProcessTypeStr = 'SAL' AND p.ProcessXID = " +
            id);
    }
    // New sales, splits, price groups, trips, trip links, and the trip stream's next number.
    Texts NewRowCounts() const {
        return Column(
            "SELECT (SELECT count(*) FROM tblSales WHERE SaleXID < 135000) || '/' || "
            "(SELECT count(*) FROM tblSaleSplit WHERE SaleXID < 135000) || '/' || "
            "(SELECT count(*) FROM tblSalePriceGroup WHERE SaleSplitXID < 135000) || '/' || "
            "(SELECT count(*) FROM tblCarrierTrips WHERE CarrierTripXID < 135000) || '/' || "
            "(SELECT count(*) FROM tblCarrierTripsProcesses WHERE ProcessXID < 135000) || '/' || "
            "(SELECT _NextNum FROM tblNumberStreams WHERE NumberStreamID = 135701)");
    }
};

TEST_F(AddConsTest, WritesTheConsignmentWithItsSplitPriceGroupAndTrip) {
    const std::string id = Create(135001, 135011, 135102);
    ASSERT_EQ(id, "100000");
    EXPECT_EQ(Sale(id), Texts{"C00500|106|CON|D|100001|100103|100104|135001|135103|135102|"
                              "2026-12-14 09:30:00|2026-12-16 09:30:00"});  // two days on leg 135601
    EXPECT_EQ(Column("SELECT SaleSplitXID || '/' || SaleSplitRef FROM tblSaleSplit WHERE SaleXID = " + id),
              Texts{"100000/1"});
    EXPECT_EQ(Column("SELECT SalePriceRef || PricingStatusStr || PartPriceStr FROM tblSalePriceGroup "
                     "WHERE SaleSplitXID = " +
                     id),
              Texts{"1UF"});
    EXPECT_EQ(Trip(id), Texts{"135601|135601|135011|1|135201|SW0001|135701|4.5"});
    EXPECT_EQ(NewRowCounts(), Texts{"1/1/1/1/1/2"});  // and the trip stream moved on
}

TEST_F(AddConsTest, DefaultsWhenNothingIsFound) {
    // A buyer without billing place, a carrier without trip stream nor a leg to the area and
    // without fuel levy: billing place 1, leg 12 (its days when it has a row), trip "-".
    Exec("INSERT INTO tblCostCarrierLegs (CostCarrierLegID, CostCarrierID, DaysTravel) VALUES (12, 1, 5)");
    const std::string id = Create(135003, 135012, 135131);
    ASSERT_FALSE(id.empty());
    EXPECT_EQ(Sale(id), Texts{"C00500|106|CON|D|100001|100103|100104|135003|1|135131|"
                              "2026-12-14 09:30:00|2026-12-19 09:30:00"});
    EXPECT_EQ(Trip(id), Texts{"12|12|135012|1|135202|-|10|null"});
}

TEST_F(AddConsTest, ATripLegWithoutDaysTakesTheChargeLegs) {
    // Schedule 135503 charges by a two-day leg; the trip leg of schedule 135504 has no days.
    Exec(
        "INSERT INTO tblCostCarriers (CostCarrierID, TPEntityID, CalcTypeStr) VALUES "
        "(135503, 135012, 'XGO'), (135504, 135012, 'XAO');"
        "INSERT INTO tblCostCarrierLegs (CostCarrierLegID, CostCarrierID, ToLocationAreaID, DaysTravel) VALUES "
        "(135621, 135503, 135202, 2), (135622, 135504, 135202, 0)");
    const std::string id = Create(135002, 135012, 135111);
    EXPECT_EQ(Trip(id), Texts{"135622|135621|135012|1|135202|-|10|null"});
    EXPECT_EQ(Column("SELECT ETA FROM tblSales WHERE SaleXID = " + id), Texts{"2026-12-16 09:30:00"});
}

TEST_F(AddConsTest, TripStreamsOfACarrier) {
    EXPECT_EQ(GetSingleCarrierTripStreamID(135011), 135701);
    EXPECT_EQ(GetSingleCarrierTripStreamID(135012), -1);
    Exec(
        "INSERT INTO tblNumberStreams (NumberStreamID, PrefixText, DigitCount, NSUseTypeStr, OwnerEntityID, EntityID) "
        "VALUES (135702, 'SX', 4, 'TRP', 100001, 135011)");
    EXPECT_EQ(GetSingleCarrierTripStreamID(135011), -2);
    const std::string id = Create(135001, 135011, 135101);
    EXPECT_EQ(Trip(id), Texts{"135601|135601|135011|1|135201|-|10|4.5"});
}

TEST_F(AddConsTest, ARefusedRowLeavesNothingOfTheConsignment) {
    for (const char* table : {"tblSales", "tblSalePriceGroup", "tblCarrierTripsProcesses"}) {
        SCOPED_TRACE(table);
        Exec(std::string("CREATE OR REPLACE FUNCTION refuse() RETURNS trigger LANGUAGE plpgsql AS "
                         "$$ BEGIN RAISE EXCEPTION 'refused'; END $$;"
                         "CREATE TRIGGER refuse BEFORE INSERT ON ") +
             table + " FOR EACH ROW EXECUTE FUNCTION refuse()");
        EXPECT_EQ(Create(135001, 135011, 135101), "");
        EXPECT_EQ(NewRowCounts(), Texts{"0/0/0/0/0/1"});  // the trip number is not used up either
        Exec(std::string("DROP TRIGGER refuse ON ") + table);
    }
    EXPECT_EQ(Trip(Create(135001, 135011, 135101)), Texts{"135601|135601|135011|1|135201|SW0001|135701|4.5"});
}

// A number that another consignment holds, in any stream and letter case, is an answer, not a
// failure: nothing is written and nothing reported.
TEST_F(AddConsTest, ANumberAnotherConsignmentHoldsWritesNothing) {
    for (const char* other : {"(135891, 100001, 'C00500', 106)", "(135891, 100001, 'c00500', 10)"}) {
        SCOPED_TRACE(other);
        Exec(std::string("INSERT INTO tblSales (SaleXID, OwnerEntityID, SaleRef, SaleRefStreamID) VALUES ") + other);
        EXPECT_EQ(AddCons(NewSaleXID(), 135001, 135011, 135101, "C00500", kSent, 106), ConsWrite::NumberInUse);
        EXPECT_EQ(NewRowCounts(), Texts{"0/0/0/0/0/1"});
        EXPECT_EQ(Column("SELECT count(*) FROM tblCodeErrorLog WHERE ErrorText NOT LIKE '%Log String%'"), Texts{"0"});
        Exec("DELETE FROM tblSales WHERE SaleXID = 135891");
    }
}

// A place, levy or leg that could not be read is not written as its default: nothing of the
// consignment is written.
TEST_F(AddConsTest, AFailedReadLeavesNothingOfTheConsignment) {
    for (const char* table : {"tblLocations", "tblCostCarriers", "tblCostCarrierLegs"}) {
        SCOPED_TRACE(table);
        Exec(std::string("ALTER TABLE ") + table + " RENAME TO gone");
        EXPECT_EQ(Create(135001, 135011, 135101), "");
        Exec(std::string("ALTER TABLE gone RENAME TO ") + table);
        EXPECT_EQ(NewRowCounts(), Texts{"0/0/0/0/0/1"});
    }
}

}  // namespace
}  // namespace ostrel::stock
