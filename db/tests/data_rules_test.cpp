// The data rules of db/checks.sql: the demo data obeys every one, and each rule sees the
// fault it is there for (a rule that can never return a row would pass everything).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/data_rules.h"
#include "tests/support/file_text.h"
#include "tests/support/pg_connection.h"
#include "tests/support/test_database.h"

namespace {

using ostrel::testsupport::BrokenDataRules;
using ostrel::testsupport::BrokenRule;
using ostrel::testsupport::Describe;
using ostrel::testsupport::PgConnection;
using ostrel::testsupport::TestDatabase;

std::string FileText(const std::filesystem::path& path) { return ostrel::testsupport::ReadFileText(path); }

void LoadDemo(const PgConnection& conn) {
    for (const auto& file : ostrel::testsupport::DemoFiles()) conn.Run(FileText(file));
}

std::set<std::string> Names(const std::vector<BrokenRule>& broken) {
    std::set<std::string> names;
    for (const BrokenRule& rule : broken) names.insert(rule.name);
    return names;
}

class DataRulesTest : public ::testing::Test {
protected:
    void SetUp() override { LoadDemo(conn_); }
    // The rules the statements break, run on the demo data in a transaction taken back after.
    std::vector<BrokenRule> BrokenBy(const std::string& sql) {
        conn_.Run("BEGIN");
        conn_.Run(sql);
        const auto broken = BrokenDataRules(conn_);
        conn_.Run("ROLLBACK");
        return broken;
    }
    TestDatabase db_;
    PgConnection conn_{db_};
};

TEST_F(DataRulesTest, TheDemoDataObeysEveryRule) {
    const auto broken = BrokenDataRules(conn_);
    EXPECT_TRUE(broken.empty()) << Describe(broken);
}

// The grown database of the benchmarks, at a small size: its rows have the programs' shapes,
// so every rule holds on them as on the demo rows, and its sizes are the ones asked for. It is
// history only: the open work (batches, pallets, pallets not yet sold, consignments being
// loaded) is the demo's alone, so that a screen lists the same rows on both databases.
TEST_F(DataRulesTest, TheGrownDataObeysEveryRule) {
    const char* openWork =
        "SELECT (SELECT count(*) FROM tblBatches WHERE BatchPackStatusStr <> 'F') || ' ' || "
        "(SELECT count(*) FROM tblOpenPallets) || ' ' || "
        "(SELECT count(DISTINCT si.ItemXID) FROM tblSummItems si JOIN tblItems i ON i.ItemXID = si.ItemXID "
        " JOIN tblSummProduce sp ON sp.SummaryXID = si.SummaryXID WHERE i.ItemStatusStr = 'PCP' AND sp.IsSold = 0) "
        "|| ' ' || (SELECT count(*) FROM tblSales WHERE TransportStatusStr <> 'S')";
    const auto demoOpenWork = conn_.Value(openWork);
    conn_.Run(
        "CREATE TEMP TABLE grow_size AS SELECT 80::bigint AS pallets, 4::bigint AS cartons, "
        "20::bigint AS receivals, 10::bigint AS batches");
    conn_.Run(FileText(ostrel::testsupport::SourceDir() + "/db/grow/grow.sql"));
    const auto broken = BrokenDataRules(conn_);
    EXPECT_TRUE(broken.empty()) << Describe(broken);
    // 80 sent pallets of 4 cartons on 10 sent consignments, 10 finalised batches.
    EXPECT_EQ(conn_.Value("SELECT count(*) FROM tblItems WHERE ItemXID BETWEEN 40000001 AND 49999999"), "80");
    EXPECT_EQ(conn_.Value("SELECT count(*) FROM tblItems WHERE ItemXID > 100000000"), "320");
    EXPECT_EQ(conn_.Value("SELECT count(*) FROM tblSales WHERE SaleXID > 60000000 AND TransportStatusStr = 'S'"), "10");
    EXPECT_EQ(conn_.Value("SELECT count(*) FROM tblBatches WHERE BatchXID > 20000000"), "10");
    EXPECT_EQ(conn_.Value(openWork), demoOpenWork);
    EXPECT_THROW(conn_.Run(FileText(ostrel::testsupport::SourceDir() + "/db/grow/grow.sql")), std::exception);
}

struct Breach {
    const char* rule;  // the rules broken, by name, separated by spaces
    const char* sql;   // run on the demo data inside a transaction that is rolled back
};

TEST_F(DataRulesTest, EachRuleSeesTheFaultItIsFor) {
    const Breach cases[] = {
        // a linked carton of P000060 put onto P000061
        {"carton_on_one_pallet",
         "UPDATE tblItems SET ParentItemXID = 120602 WHERE ItemXID = "
         "(SELECT min(ItemBaseXID) FROM tblSummItemsBase WHERE SummaryXID = 120801)"},
        {"summary_counts_its_cartons", "UPDATE tblSummary SET Qty = Qty + 1 WHERE SummaryXID = 120803"},
        // one of P000061's four cartons loses its link, its summary counting three
        {"pallet_cartons_all_linked",
         "DELETE FROM tblSummItemsBase WHERE SummaryXID = 120803 AND ItemBaseXID = "
         "(SELECT min(ItemBaseXID) FROM tblSummItemsBase WHERE SummaryXID = 120803); "
         "UPDATE tblSummary SET Qty = 3 WHERE SummaryXID = 120803"},
        {"produce_named_by_summary", "INSERT INTO tblProduce (ProduceXID, ProductTypeStr) VALUES (990001, 'PMF')"},
        // a summary of P000061 naming a produce row of P000060 as well
        {"produce_on_one_pallet", "INSERT INTO tblSummProduce (SummaryXID, ProduceXID) VALUES (120803, 120701)"},
        // RCV00002's raw produce said to be another receival's
        {"raw_produce_on_its_receival",
         "UPDATE tblProduce SET ReceivalXID = ReceivalXID + 1 WHERE ProduceXID = 102201"},
        {"work_rows_of_ended_sessions",
         "INSERT INTO tblDBSessions (SessionXID, Terminated) VALUES (990001, 1); "
         "INSERT INTO tblTempAssign (SessionID, AssignQty) VALUES (990001, 1)"},
        // a second pallet of P000001's stream and number, past the index that refuses it, so
        // that the rule is seen to look for itself
        {"number_names_one_record",
         "DROP INDEX ux_Items_Number; "
         "INSERT INTO tblItems (ItemXID, ItemTypeID, Barcode, OtherCode, ItemRefStreamID, ItemStatusStr) "
         "SELECT 990001, ItemTypeID, Barcode, OtherCode, ItemRefStreamID, ItemStatusStr FROM tblItems "
         "WHERE ItemXID = 100601"},
        // C00075 typed again into the free-entry stream, and once more in other letters in
        // another stream, past the index that refuses them
        {"number_names_one_record",
         "DROP INDEX ux_Sales_Number; "
         "INSERT INTO tblSales (SaleXID, OwnerEntityID, SaleRef, SaleRefStreamID, SaleTypeStr, TransportStatusStr, "
         "ToEntityID) VALUES (990001, 100001, 'C00075', 10, 'CON', 'D', 135001), "
         "(990002, 100001, 'c00075', 990, 'CON', 'D', 135001)"},
        // C00076 kept under the answer of a stream that refused it
        {"consignment_number_in_a_stream", "UPDATE tblSales SET SaleRefStreamID = -1 WHERE SaleXID = 135802"},
        // a pallet put on file under a number its stream never handed out
        {"number_taken_in_its_stream",
         "INSERT INTO tblItems (ItemXID, ItemTypeID, Barcode, OtherCode, ItemRefStreamID, ItemStatusStr) "
         "VALUES (990001, 100100, ' ', 'P000700', 101, 'PCP')"},
        // P000040's number given back to its stream while the pallet still holds it
        {"number_taken_in_its_stream",
         "UPDATE tblNumberStreamAlloc SET AllocDateTime = NULL WHERE NumberStreamID = 101 AND AllocRef = 'P000040'"},
        // C00075's number only reserved, as if the consignment were still being made
        {"number_taken_in_its_stream",
         "UPDATE tblNumberStreamAlloc SET AllocDateTime = getdate() WHERE NumberStreamID = 106 AND AllocRef = "
         "'C00075'"},
        // a trip numbered ahead of the carrier's stream without the stream knowing
        {"number_taken_in_its_stream", "UPDATE tblCarrierTrips SET TripRef = 'SW0901' WHERE CarrierTripXID = 135821"},
        // a carton of line 01 (apples) put into a pear batch
        {"carton_in_pair_batch", "UPDATE tblItemAddlPackData SET BatchXID = 120501 WHERE ItemXID = 150211"},
        // BT03001 without its calculation row
        {"batch_has_its_calculation_row", "DELETE FROM tblBatchCalcs WHERE BatchXID = 3001"},
        // carton 9001 of P000108 on file a second time, on no pallet and another line
        {"carton_serial_names_one_carton",
         "INSERT INTO tblItems (ItemXID, ItemTypeID, OtherCode) VALUES (990001, 100120, '0009001'); "
         "INSERT INTO tblItemAddlPackData (ItemXID, CartonRef, PackerShedRef) VALUES (990001, 9001, '03')"},
        // The database keeps the stored totals itself (db/62_stored_totals.sql): these are
        // written behind its back, as on a database loaded before it did.
        // BT03001's count, lists, dated list and weight left behind as a bin joins it
        {"batch_totals_equal_its_bins",
         "SELECT SetStoredTotalsTriggers(false); UPDATE tblBatches SET _TotalUnitCount = 3 WHERE BatchXID = 3001"},
        {"batch_totals_equal_its_bins",
         "SELECT SetStoredTotalsTriggers(false); "
         "UPDATE tblBatches SET _BatchDocketList = 'RCV03101 (1)' WHERE BatchXID = 3001"},
        {"batch_totals_equal_its_bins",
         "SELECT SetStoredTotalsTriggers(false); "
         "UPDATE tblBatches SET _BatchDocketWithDateList = 'RCV03101 (2, 1 Jan 26)' WHERE BatchXID = 3001"},
        {"batch_totals_equal_its_bins",
         "SELECT SetStoredTotalsTriggers(false); UPDATE tblBatches SET RawBatchWeight = 400 WHERE BatchXID = 3001"},
        // a batch of no bins that names a receival
        {"batch_totals_equal_its_bins",
         "SELECT SetStoredTotalsTriggers(false); "
         "UPDATE tblBatches SET _BatchDocketList = 'RCV03104 (1)' WHERE BatchXID = 3004"},
        // RCV03101's list still saying its third bin is in no batch
        {"receival_batch_list_equals_its_bins",
         "SELECT SetStoredTotalsTriggers(false); "
         "UPDATE tblReceivals SET _DocketBatchList = 'BT03001 (2)' WHERE ReceivalXID = 3101"},
        // RCV03103's bin taken into BT03003 behind both totals' back
        {"batch_totals_equal_its_bins receival_batch_list_equals_its_bins",
         "SELECT SetStoredTotalsTriggers(false); INSERT INTO tblSummBatch (SummaryXID, BatchXID) VALUES (3403, 3003)"},
        // RCV03101 counting two of its three bins, RCV03105 naming no produce
        {"receival_produce_lists_equal_its_bins",
         "SELECT SetStoredTotalsTriggers(false); "
         "UPDATE tblReceivals SET ContainedProduceNumList = 'APPLES GALA (2)' WHERE ReceivalXID = 3101"},
        {"receival_produce_lists_equal_its_bins",
         "SELECT SetStoredTotalsTriggers(false); "
         "UPDATE tblReceivals SET ContainedProduceList = 'APPLES FUJI' WHERE ReceivalXID = 3105"},
        // C00130 counting one of its two pallets; T00130's list blank
        {"consignment_produce_lists_equal_its_pallets",
         "SELECT SetStoredTotalsTriggers(false); "
         "UPDATE tblSales SET ContainedProduceNumList = 'APPLES GALA (60)' WHERE SaleXID = 165001"},
        {"transfer_produce_lists_equal_its_pallets",
         "SELECT SetStoredTotalsTriggers(false); "
         "UPDATE tblStockTransfer SET ContainedProduceList = '', ContainedProduceNumList = '' "
         "WHERE StockTransferXID = 165051"},
        // C00076 arriving the day before it was sent, T00075 too
        {"no_arrival_before_sent", "UPDATE tblSales SET ETA = SentDate - interval '1 day' WHERE SaleXID = 135802"},
        {"no_arrival_before_sent",
         "UPDATE tblStockTransfer SET ETA = SentDate - interval '1 day' WHERE StockTransferXID = 135851"},
        // an open pallet left out of the pallet lists' starting set
        {"open_pallets_kept",
         "DELETE FROM tblOpenPallets WHERE ItemXID = "
         "(SELECT min(ItemXID) FROM tblItems WHERE ItemStatusStr = 'PCP' AND IsOpenPallet(ItemXID))"},
        // a sold pallet, no longer kept, whose sale is taken back behind the triggers' back (its
        // record letting it go)
        {"open_pallets_kept",
         "SELECT ForgetClosedPallets(); "
         "ALTER TABLE tblSummProduce DISABLE TRIGGER USER; "
         "UPDATE tblSummProduce SET IsSold = 0 FROM tblSummItems WHERE tblSummItems.SummaryXID = "
         "tblSummProduce.SummaryXID AND tblSummItems.ItemXID = (SELECT min(si.ItemXID) FROM tblSummItems si "
         "JOIN tblSummProduce sp ON sp.SummaryXID = si.SummaryXID JOIN tblProduce p ON p.ProduceXID = sp.ProduceXID "
         "JOIN tblItems i ON i.ItemXID = si.ItemXID WHERE i.ItemStatusStr = 'PCP' AND sp.IsSold = 1 "
         "AND p.ProductTypeStr LIKE 'PM%'); "
         "DELETE FROM tblSummSales ss USING tblSummProduce sp WHERE sp.SummaryXID = ss.SummaryXID AND sp.IsSold = 0; "
         "DELETE FROM tblItemsStockTransfer it USING tblSummItems si, tblSummProduce sp "
         "WHERE si.ItemXID = it.ItemXID AND sp.SummaryXID = si.SummaryXID AND sp.IsSold = 0"},
        // P000076 (in the consignment C00075) put into the transfer T00075 as well
        {"pallet_in_one_open_record",
         "INSERT INTO tblItemsStockTransfer (StockTransferXID, ItemXID) VALUES (135851, 7576)"},
        // P000077 of the sent C00076, and P000078 of the transfer T00075, no longer marked sold
        {"pallet_in_record_marked_sold", "UPDATE tblSummProduce SET IsSold = 0 WHERE SummaryXID = 7777"},
        {"pallet_in_record_marked_sold",
         "UPDATE tblSummProduce SET IsSold = 0, IsSalePicked = 0 WHERE SummaryXID = 7778"},
        // a line packed onto P000077 of the sent C00076 past the guard that refuses it, marked
        // sold but in no consignment
        {"sent_pallet_kept_whole",
         "ALTER TABLE tblSummItems DISABLE TRIGGER USER; "
         "INSERT INTO tblSummary (SummaryXID, Qty) VALUES (990001, 5); "
         "INSERT INTO tblSummProduce (SummaryXID, ProduceXID, IsSold) VALUES (990001, 7677, 1); "
         "INSERT INTO tblSummItems (SummaryXID, ItemXID) VALUES (990001, 7577)"},
        // C00076 without its buyer, C00075's buyer not on file
        {"consignment_has_its_buyer", "UPDATE tblSales SET ToEntityID = NULL WHERE SaleXID = 135802"},
        {"consignment_has_its_buyer", "UPDATE tblSales SET ToEntityID = 990001 WHERE SaleXID = 135801"},
    };
    for (const Breach& c : cases) {
        SCOPED_TRACE(c.sql);
        const auto broken = BrokenBy(c.sql);
        std::set<std::string> expected;
        std::istringstream names(c.rule);
        for (std::string name; names >> name;) expected.insert(name);
        EXPECT_EQ(Names(broken), expected) << Describe(broken);
    }
}

// Numbers that no stream handed out, or that a stream has forgotten, break no rule.
TEST_F(DataRulesTest, NumbersNoStreamHandsOutAreLetThrough) {
    const char* cases[] = {
        // two consignments of a carrier without a trip stream: each trip "-" of the free-entry stream
        "INSERT INTO tblCarrierTrips (CarrierTripXID, TripRef, TripRefStreamID) VALUES (990001, '-', 10), "
        "(990002, '-', 10)",
        // two transfers typed with one reference, in the free-entry stream
        "UPDATE tblStockTransfer SET TransferRef = 'T00075' WHERE StockTransferXID = 165051",
        // a raw bin under its grower's number
        "INSERT INTO tblItems (ItemXID, ItemTypeID, Barcode, OtherCode, ItemRefStreamID, ItemStatusStr) "
        "VALUES (990001, 10, ' ', 'R000700', 103, 'RWU')",
        // a pallet whose number a strict stream has passed and forgotten on commit
        "INSERT INTO tblItems (ItemXID, ItemTypeID, Barcode, OtherCode, ItemRefStreamID, ItemStatusStr) "
        "VALUES (990001, 100100, ' ', 'P000700', 101, 'PCP'); "
        "UPDATE tblNumberStreams SET _NextNum = 701 WHERE NumberStreamID = 101",
    };
    for (const char* sql : cases) {
        SCOPED_TRACE(sql);
        const auto broken = BrokenBy(sql);
        EXPECT_TRUE(broken.empty()) << Describe(broken);
    }
}

// The pallet lists' starting set may hold more than the open pallets: the lists filter its
// rows themselves, and a row outlives its pallet's close until the next look at closed pallets.
TEST_F(DataRulesTest, MorePalletsKeptThanOpenAreLetThrough) {
    const char* cases[] = {
        // a carton kept as if it were a pallet
        "INSERT INTO tblOpenPallets (ItemXID) VALUES (150211)",
        // every sold pallet kept
        "INSERT INTO tblOpenPallets (ItemXID) SELECT ItemXID FROM tblItems "
        "WHERE ItemStatusStr = 'PCP' AND NOT IsOpenPallet(ItemXID)",
        // an open pallet kept twice
        "INSERT INTO tblOpenPallets (ItemXID) SELECT min(ItemXID) FROM tblOpenPallets",
        // an item not on file
        "INSERT INTO tblOpenPallets (ItemXID) VALUES (990001)",
    };
    ASSERT_NE(conn_.Value("SELECT count(*) FROM tblItems WHERE ItemStatusStr = 'PCP' AND NOT IsOpenPallet(ItemXID)"),
              "0")
        << "the demo rows hold no sold pallet";
    for (const char* sql : cases) {
        SCOPED_TRACE(sql);
        const auto broken = BrokenBy(sql);
        EXPECT_TRUE(broken.empty()) << Describe(broken);
    }
}

// The pallet lists start from no sold demo pallet: a file that sells pallets lets them go from
// the open pallets kept, as the first sale or send check would, whichever files are loaded.
TEST(DemoRowsTest, NoClosedPalletIsKeptOpenAfterAnyDemoFile) {
    const TestDatabase db;
    const PgConnection conn(db);
    for (const auto& file : ostrel::testsupport::DemoFiles()) {
        conn.Run(FileText(file));
        EXPECT_EQ(conn.Value("SELECT count(*) FROM tblOpenPallets WHERE NOT IsOpenPallet(ItemXID)"), "0")
            << "closed pallets kept open after " << file.filename().string();
    }
    ASSERT_NE(conn.Value("SELECT count(*) FROM tblItems WHERE ItemStatusStr = 'PCP' AND NOT IsOpenPallet(ItemXID)"),
              "0")
        << "the demo rows hold no sold pallet";
}

TEST_F(DataRulesTest, ATransactionLeftOpenIsSeen) {
    const PgConnection idle(db_);
    idle.Run("BEGIN; SELECT 1");
    EXPECT_EQ(Names(BrokenDataRules(conn_)), std::set<std::string>{"no_transaction_left_open"});
}

TEST_F(DataRulesTest, AnAllowedRuleIsNotRunAndAnUnknownOneIsRefused) {
    const PgConnection idle(db_);
    idle.Run("BEGIN; SELECT 1");
    EXPECT_TRUE(BrokenDataRules(conn_, {"no_transaction_left_open"}).empty());
    EXPECT_THROW(BrokenDataRules(conn_, {"no_such_rule"}), std::invalid_argument);
}

}  // namespace
