#pragma once
// A pack-house with pallets and bins to pack: item types, number streams, the owner's
// container defaults, two batches stored at location 300, and line numbers to pack.

#include <string>

#include "domain/batch.h"
#include "domain/line_number.h"
#include "domain/tests/domain_fixture.h"
#include "foundation/session/owner_defaults.h"
#include "foundation/session/startup.h"

namespace ostrel::domaintest {

// Item types: 50 pallet, 51 bin, 52 big bin (numbered by stream 42), 60 and 61 cartons.
// Streams: 40 pallets "P" + 5 digits, 41 bins "B" + 6 digits + "-K", 42 "G" + 4 digits.
class PackedDbTest : public DomainDbTest {
protected:
    void SetUp() override {
        DomainDbTest::SetUp();
        OwnerEntityIDValue = 1;
        Exec(
            "INSERT INTO tblItemTypes (ItemTypeID, ItemTypeRef) VALUES (50, 'Pallet'), (51, 'Bin'), (52, 'Big bin'), "
            "(60, 'Carton'), (61, 'Tray')");
        Exec(
            "INSERT INTO tblNumberStreams (NumberStreamID, PrefixText, SuffixText, DigitCount, NSUseTypeStr) VALUES "
            "(40, 'P', NULL, 5, 'PAL'), (41, 'B', '-K', 6, 'BIN'), (42, 'G', NULL, 4, 'ITM')");
        Exec("INSERT INTO tblNumberStreamItemTypes (NumberStreamID, ItemTypeID) VALUES (42, 52), (40, 51)");
        Exec(
            "INSERT INTO tblOwnerEntityDefaultsPk (OwnerEntityID, DefPackoutItemTypeID, DefBinPackItemTypeID) "
            "VALUES (1, 50, 51)");
        Exec(
            "INSERT INTO tblOwnerEntitySysDefaults (OwnerEntityID, DefContainerNS, DefBinPackedNS) VALUES (1, 40, 41)");
        PkDefaultsList.AddRecordSet(false, "SELECT * FROM tblOwnerEntityDefaultsPk");
        SysDefaultsList.AddRecordSet(false, "SELECT * FROM tblOwnerEntitySysDefaults");
        Exec("INSERT INTO tblLocations (LocationID, LocationAddressID) VALUES (1, 7), (300, 9)");
        Exec("INSERT INTO tblProduceTypes (ProduceTypeID, ProduceTypeRef) VALUES (10, 'Apples')");
        Exec("INSERT INTO tblVarieties (VarietyID, ProduceTypeID, VarietyRef) VALUES (11, 10, 'Gala')");
        // Batches 500 and 501 pack produce stored at location 300 (through a summary of 500).
        Exec(
            "INSERT INTO tblBatches (BatchXID, BatchRef, GrowerEntityID, ProduceTypeID, VarietyID, BlockLocationID, "
            "BlockNum, GrowerBillingLocationID, _BatchDocketList, BatchPackStatusStr) VALUES "
            "(500, 'B-500', 77, 10, 11, 1, '-', 1, '-', 'P'), (501, 'A-501', 78, 10, 11, 1, '-', 1, '-', 'P'); "
            "SELECT CatchUpBatchCalcs()");
        Exec("INSERT INTO tblSummBatch (SummaryXID, BatchXID) VALUES (9, 500)");
        Exec("INSERT INTO tblSummLocation (SummaryXID, LocationID) VALUES (9, 300)");
        Exec("INSERT INTO tblBatchesReceivals (BatchXID, ReceivalXID, IsPlaceHolder) VALUES (501, 8, 1)");
        Exec("INSERT INTO tblReceivals (ReceivalXID, ToStoreLocationID) VALUES (8, 300)");
    }

    static clsBatch Batch(double id) {
        clsBatch batch;
        batch.LoadBatch(id);
        return batch;
    }
    // Produce type 10, variety 11 and the rest 1, in the item type given.
    static clsLineNumber Line(int32_t itemTypeID, int32_t gradeID = 1) {
        clsLineNumber line;
        line.ProduceTypeID = 10;
        line.VarietyID = 11;
        line.GradeID = gradeID;
        line.ColourID = 1;
        line.BrandID = 1;
        line.ClassID = 1;
        line.ItemTypeID = itemTypeID;
        return line;
    }
    // Rows of the summary tables that name the summary.
    Texts LinksOf(double summaryID) const {
        const std::string s = std::to_string(static_cast<long long>(summaryID));
        return Column("SELECT 'summary ' || Qty FROM tblSummary WHERE SummaryXID = " + s +
                      " UNION ALL SELECT 'produce ' || ProduceXID FROM tblSummProduce WHERE SummaryXID = " + s +
                      " UNION ALL SELECT 'item ' || ItemXID FROM tblSummItems WHERE SummaryXID = " + s +
                      " UNION ALL SELECT 'location ' || LocationID FROM tblSummLocation WHERE SummaryXID = " + s);
    }
    static std::string Id(double id) { return std::to_string(static_cast<long long>(id)); }
};

}  // namespace ostrel::domaintest
