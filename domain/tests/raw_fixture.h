#pragma once
// A pack-house with what raw produce needs around it: an owner (50) logged in with its
// defaults, a grower (100), produce types, varieties, a raw-bin item type, batches, a store
// location and the receival number stream.

#include <string>

#include "domain/batch.h"
#include "domain/tests/domain_fixture.h"
#include "foundation/session/owner_defaults.h"
#include "foundation/session/startup.h"

namespace ostrel::domaintest {

// A batch that stands for the row of that XID (the row itself need not exist).
inline clsBatch BatchOf(const std::string& batchID, const std::string& batchRef) {
    clsBatch batch;
    batch.BatchID = batchID;
    batch.BatchRef = batchRef;
    return batch;
}

class RawDbTest : public DomainDbTest {
protected:
    void SetUp() override {
        DomainDbTest::SetUp();
        // These tests drive single routines of the raw-produce classes (a link, a save) on rows
        // written by hand, below the station paths that keep the stored totals of bins; those
        // paths' own tests hold the totals to the rules.
        allowedDataRules.insert("batch_totals_equal_its_bins");
        allowedDataRules.insert("receival_batch_list_equals_its_bins");
        OwnerEntityIDValue = 50;
        SysDefaultsList.AddRecordSet(false, "SELECT 31 AS DefBinRcvNS, 20 AS DefRecvLotNS");
        OwnerDefaultsList.AddRecordSet(false, "SELECT 'RAWSALE' AS DefReceivalTransTypeStrRaw");
        Exec(
            "INSERT INTO tblEntities (EntityID, EntityRef, EntityAnonRef, EntityListName) VALUES "
            "(50, 'PACKHOUSE', NULL, 'The pack-house'), (100, 'SMITH', '7', 'Smith Orchards'),"
            "(101, 'JONES', '8', 'Jones Farm')");
        Exec(
            "INSERT INTO tblLocations (LocationID, EntityID, LocationTypeID) VALUES "
            "(500, 100, 103), (501, 100, 106), (600, 50, 103), (601, 50, 105), (700, 50, 102)");
        Exec(
            "INSERT INTO tblProduceTypes (ProduceTypeID, ProduceTypeRef, ProduceSortLevel) VALUES "
            "(10, 'Apples', 1), (11, 'Pears', 2)");
        Exec(
            "INSERT INTO tblVarieties (VarietyID, ProduceTypeID, VarietyRef, VarietySortLevel) VALUES "
            "(20, 10, 'Gala', 2), (21, 10, 'Fuji', 1), (22, 11, 'Bosc', 1)");
        Exec("INSERT INTO tblItemTypes (ItemTypeID, ItemTypeRef) VALUES (30, 'Field bin'), (31, 'Packed bin')");
        Exec(
            "INSERT INTO tblBatches (BatchXID, BatchRef, IsExcludedRecon) VALUES "
            "(1, NULL, 0), (12, 'B012', 0), (15, 'B015', 0), (20, 'B020', 0); "
            "SELECT CatchUpBatchCalcs()");
        Exec(
            "INSERT INTO tblNumberStreams (NumberStreamID, NumberStreamDesc, PrefixText, SuffixText, DigitCount, "
            "StartNumber, EndNumber, RangeStart, RangeEnd, StrictIncrease, _NextNum) VALUES "
            "(20, 'Receivals', 'R-', NULL, 4, 1, 9999, 0, 9999, 0, 7)");
        ClearLog();
    }

    // A receival row written straight, for the tests of raw produce.
    void ReceivalRow(double id, const std::string& number) const {
        Exec("INSERT INTO tblReceivals (ReceivalXID, ReceivalNum, FromEntityID, ToStoreLocationID) VALUES (" +
             std::to_string(static_cast<long long>(id)) + ", '" + number + "', 100, 700)");
    }
};

}  // namespace ostrel::domaintest
