// The lookups on the demo's consignment rows: pallets found by label and number, their bay
// marks, moves to a bay, their consignment or transfer, and each lookup's default.

#include "stock/app/stock_lookups.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stock/app/tests/stock_fixture.h"
#include "stock/legacy/pack_number.h"

namespace ostrel::stock {
namespace {

using Texts = std::vector<std::string>;

class StockLookups : public StockRowsTest {};

// The three inserted rows stand beside the demo's pallets so that labels, plain numbers and the
// packed-only flag can be told apart. Items 7590 and 7592 have status RWU and are found only while
// the flag is false; 7591 has PCB and is found either way.
TEST_F(StockLookups, PalletsFoundByLabelAndByNumber) {
    // A raw bin of the receival stream, under the number its preprinted label formats to.
    stockgen::clsBarcode rawLabel;
    // The stored number comes from the same parse and format calls that a label goes through, so
    // the row matches the label without the test spelling out the number's format.
    rawLabel.ParseBarcode("B5007123456789");
    Exec("INSERT INTO tblItems (ItemXID, ItemTypeID, OtherCode, ItemStatusStr) VALUES (7590, 10, '" +
         stockgen::FormatPackNum(rawLabel) + "', 'RWU')");
    // A packed bin of the packed-bin stream, and a raw bin under its grower's own number.
    Exec("INSERT INTO tblItems (ItemXID, ItemTypeID, OtherCode, ItemStatusStr) VALUES (7591, 1, 'B000001', 'PCB')");
    // This number is B000001 without its letter. It gives the Y01000001 case its point: a bin
    // numbered 000001 is on file, yet that label must not find it, while the grower's label
    // XA02190000001 must.
    Exec("INSERT INTO tblItems (ItemXID, ItemTypeID, OtherCode, ItemStatusStr) VALUES (7592, 1, '000001', 'RWU')");
    struct Case {
        const char* label;
        bool packedOnly;
        const char* item;
    };
    // A label is first turned into a pack number and then looked up: P01000075 gives P000075,
    // which is item 7575, and M01000001 gives B000001, which is item 7591. A text that is already
    // a number, such as P000075, is looked up as it stands. Whatever finds nothing gives an empty
    // text.
    const Case cases[] = {
        {"P01000075", false, "7575"},      {"P01000075", true, "7575"},        // preprinted pallet label
        {"Z01000075", false, ""},                                              // carries 000075, not P000075
        {"P01000088", false, ""},                                              // no such pallet
        {"B5007123456789", false, "7590"}, {"B5007123456789", true, ""},       // raw bin only when not packed only
        {"W1234567890123", false, ""},     {"", false, ""},                    // a carton label; nothing
        {"P000075", true, "7575"},         {"M01000001", true, "7591"},        // a pallet's number; a bin label
        {"Y01000001", false, ""},          {"B000001", false, "7591"},         // 000001 alone; a bin's number
        {"P01000075X", false, ""},         {"P01999999P01000075", false, ""},  // no label, no pallet's number
        {"XA02190000001", false, "7592"},  {"XA02190000001", true, ""},        // a grower's raw-bin label
    };
    for (const Case& c : cases) EXPECT_EQ(ItemXIDFromBarcode(c.label, c.packedOnly), c.item) << c.label;
    // The second argument is matched without regard to case, since a small p finds the pallet. It
    // also has to fit: R finds nothing under the same number.
    EXPECT_EQ(ItemXIDFromRef("P000076", "p"), "7576");
    EXPECT_EQ(ItemXIDFromRef("P000076", "R"), "");
    EXPECT_EQ(ItemXIDFromRef("P0'0076", "P"), "");  // a quote is data, not SQL
    // A miss is an ordinary answer, so none of the lookups above may leave a logged text, not even
    // the number with a quote in it.
    EXPECT_EQ(LoggedTexts(), Texts{});
}

// Find_Pallets puts a mark before the place: none for a free pallet, one exclamation mark for a
// pallet held by a consignment or transfer, two once it is confirmed. A dash stands in for a
// missing place.
TEST_F(StockLookups, MarksAndBaysOfPallets) {
    Exec("INSERT INTO tblSummLocation (SummaryXID, LocationID, BayID) VALUES (7779, 100102, 100)");
    struct Case {
        const char* item;
        const char* where;
    };
    const Case cases[] = {
        {"7575", "CR1 Bay B1"},   // free, in a bay
        {"7576", "!CR1 Bay B2"},  // in a consignment, not confirmed
        {"7577", "!!-"},          // confirmed, no bay
        {"7578", "!CR1 Bay B1"},  // in a transfer
        {"7579", "-"},            // bay 100 and below is no bay
        {"999", "-"},             // nothing on file
    };
    for (const Case& c : cases) EXPECT_EQ(Find_Pallets(c.item), c.where) << c.item;
    // Only the bay is set here. The mark stays, and the bay's name follows it directly, without
    // the "CR1 Bay" that the cases above show.
    Exec("UPDATE tblSummLocation SET BayID = 135403 WHERE SummaryXID = 7777");
    EXPECT_EQ(Find_Pallets("7577"), "!!B12");
}

TEST_F(StockLookups, AMoveCountsThePalletsThenInTheBay) {
    // The result is the number of pallets in the target bay after the move, not the number moved:
    // one pallet goes in and 3 comes back. The mixed pallet has two summaries but counts once,
    // otherwise this would be 4.
    EXPECT_EQ(cmdMove_Click("135401", "7580"), 3);  // P000075, P000078 and the mixed pallet
    // Both summaries of the mixed pallet have to move together, and the location is written along
    // with the bay.
    EXPECT_EQ(Column("SELECT LocationID || '/' || BayID FROM tblSummLocation WHERE SummaryXID IN (7780, 7781) "
                     "ORDER BY SummaryXID"),
              (Texts{"100102/135401", "100102/135401"}));
    // Moving on to the second bay gives 2, the mixed pallet and one already there. Moving back
    // gives 3 again, so repeated moves add nothing to the count.
    EXPECT_EQ(cmdMove_Click("135402", "7580"), 2);
    EXPECT_EQ(cmdMove_Click("135401", "7580"), 3);
}

TEST_F(StockLookups, AMoveThatCannotRunMovesNothingAndSaysSo) {
    EXPECT_EQ(cmdMove_Click("999", "7579"), -1);  // no such bay
    Exec(
        "CREATE FUNCTION refuse() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'refused'; END $$;"
        "CREATE TRIGGER refuse BEFORE UPDATE ON tblSummLocation FOR EACH ROW EXECUTE FUNCTION refuse()");
    // The trigger makes the update itself fail. The answer is -1 and not 0, so a caller can tell a
    // failed move from a count.
    EXPECT_EQ(cmdMove_Click("135401", "7579"), -1);
    // One check covers both failed moves. The coalesce is needed because joining a null bay with
    // || would make the whole text null.
    EXPECT_EQ(Column("SELECT LocationID || '/' || coalesce(BayID, 0) FROM tblSummLocation WHERE SummaryXID = 7779"),
              Texts{"100101/0"});
}

TEST_F(StockLookups, SingleVarietyPallets) {
    struct Case {
        const char* item;
        const char* variety;
        bool single;
    };
    // With an empty variety the question is whether the pallet holds no more than one variety, so
    // 999 without produce passes. With a variety named, the pallet must hold that one and no
    // other: 7580 contains 1101 and still fails.
    const Case cases[] = {
        {"7575", "", true},  {"7575", "1101", true},  {"7575", "1102", false},
        {"7580", "", false}, {"7580", "1101", false},  // mixed, though Gala is among it
        {"999", "", true},   {"999", "1101", false},   // no produce
    };
    for (const Case& c : cases)
        EXPECT_EQ(ItemIsSingleVariety(c.item, c.variety), c.single) << c.item << " " << c.variety;
}

TEST_F(StockLookups, EachLookupAndItsDefault) {
    struct Case {
        std::string found, expected, none, expectedNone;
    };
    // The lookups run while this table is built, and the loop only compares their results.
    // Defaults differ between lookups that find the same record: GetSaleXIDFromItemXID gives -1
    // for a free pallet where FindSaleXIDForItem gives 0, so one cannot replace the other without
    // changing the caller's test for "none".
    const Case cases[] = {
        {GetSaleXIDFromItemXID("7576"), "135801", GetSaleXIDFromItemXID("7575"), "-1"},
        {FindSaleXIDForItem("7577"), "135802", FindSaleXIDForItem("7575"), "0"},
        {GetStockTransferXIDFromItemXID("7578"), "135851", GetStockTransferXIDFromItemXID("7575"), "-1"},
        {FindStockTransferXIDForItem("7578"), "135851", FindStockTransferXIDForItem("7575"), "0"},
        {GetSaleRefAndBuyer("7576"), "C00075 - BRACKEN", GetSaleRefAndBuyer("7575"), "(No Cons)"},
        {GetTransferRefAndReceiver("7578"), "T00075 - NORTHST", GetTransferRefAndReceiver("7575"), "(No Transfer)"},
        {GetSaleDescription("135801"), "C00075 (Bracken dock Brackenfold)", GetSaleDescription("999"), ""},
        {GetTransferDescription("135851"), "T00075 (Northstore dock Northby)", GetTransferDescription("999"), ""},
        {GetOrderXIDFromSaleXID("135801"), "135901", GetOrderXIDFromSaleXID("135802"), ""},
        {GetBuyerOrderXIDFromOrderXID("135901"), "135902", GetBuyerOrderXIDFromOrderXID("135902"), ""},
        {GetSaleVarietyID("135801", "B"), "1101", GetSaleVarietyID("135801", ""), ""},
        {std::to_string(GetSalePalletCount("135801")), "1", std::to_string(GetSalePalletCount("")), "0"},
        {std::to_string(GetTransferPalletCount("135851")), "1", std::to_string(GetTransferPalletCount("999")), "0"},
        {std::to_string(GetSaleLocationAddressID("135801")), "100201",
         std::to_string(GetSaleLocationAddressID("135803")), "1"},
        {std::to_string(GetTransferLocationAddressID("135851")), "100201",
         std::to_string(GetTransferLocationAddressID("999")), "1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.found, c.expected);
        EXPECT_EQ(c.none, c.expectedNone) << "default of the lookup that found " << c.expected;
    }
    // With the first argument empty the answer rests on the pallet alone: 7577 is confirmed, 7576
    // is held but not confirmed.
    EXPECT_TRUE(IsSalePalletConfirmed("", "7577"));
    EXPECT_FALSE(IsSalePalletConfirmed("", "7576"));
    EXPECT_FALSE(IsTransferPalletConfirmed("", "999"));
    EXPECT_EQ(LoggedTexts(), Texts{});
}

TEST_F(StockLookups, ARecordWithoutItsPlaceIsNamedByItsReference) {
    Exec(
        "UPDATE tblSales SET DeliverLocationID = NULL WHERE SaleXID = 135801; "
        "UPDATE tblStockTransfer SET DeliverLocationID = 999 WHERE StockTransferXID = 135851");
    // A null place and a place number with no match end the same way: the bracketed part drops out
    // whole, leaving no empty brackets behind the reference.
    EXPECT_EQ(GetSaleDescription("135801"), "C00075");
    EXPECT_EQ(GetTransferDescription("135851"), "T00075");
}

TEST_F(StockLookups, ARefusedLookupGivesTheEmptyValueNotTheDefault) {
    BreakSchema("ALTER TABLE tblSummSales RENAME TO tblSummSalesAway");
    // Pallet 7575 is in no consignment, so these two would normally give -1 and 0. The empty text
    // lets a caller tell a failed query from a pallet that is simply free. The count has no such
    // value: a failed read gives 0, like a consignment without pallets.
    EXPECT_EQ(GetSaleXIDFromItemXID("7575"), "");
    EXPECT_EQ(FindSaleXIDForItem("7575"), "");
    EXPECT_EQ(GetSalePalletCount("135801"), 0);
    // Back, for the data rules run after the test.
    Exec("ALTER TABLE tblSummSalesAway RENAME TO tblSummSales");
}

TEST_F(StockLookups, TravelDaysOfTheVisibleTrips) {
    // Trip 135831 serves both consignment 135802 and transfer 135851, and 135832 is hidden. The
    // process type keeps consignments and transfers apart.
    Exec(
        "INSERT INTO tblCarrierTrips (CarrierTripXID, CostCarrierID, IsHidden) VALUES "
        "(135831, 135611, 0), (135832, 135602, 1), (135833, 135602, 0);"
        "INSERT INTO tblCarrierTripsProcesses (CarrierTripXID, ProcessTypeStr, ProcessXID) VALUES "
        "(135831, 'SAL', 135802), (135832, 'SAL', 135803), (135833, 'TRS', 135851), (135831, 'TRS', 135851)");
    struct Case {
        int64_t days;
        int64_t expected;
        const char* what;
    };
    // The sum for the transfer is 4. Leaving out trip 135831 leaves 1, so that trip counts 3 days
    // and 135833 counts 1. When no trip is left to count the answer is -1, which keeps "no trip"
    // apart from a total of days.
    const Case cases[] = {
        {TotalDaysTravelForConsignment(Variant("135801")), 2, "one trip on a two-day leg"},
        {TotalDaysTravelForConsignment(Variant("135801"), Variant("135821")), -1, "its only trip left out"},
        {TotalDaysTravelForConsignment(Variant("135801"), Variant("")), 2, "an empty trip leaves out none"},
        {TotalDaysTravelForConsignment(Variant("135803")), -1, "its only trip hidden"},
        {TotalDaysTravelForConsignment(Variant::Null()), -1, "no consignment"},
        {TotalDaysTravelForTransfer(Variant("135851")), 4, "two trips, 1 and 3 days"},
        {TotalDaysTravelForTransfer(Variant("135851"), Variant("135831")), 1, "one of them left out"},
        {TotalDaysTravelForConsignment(Variant("135851")), -1, "a transfer's trips are not a consignment's"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.days, c.expected) << c.what;
}

}  // namespace
}  // namespace ostrel::stock
