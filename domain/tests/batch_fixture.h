#pragma once
// A pack-house with a batch to reconcile: receival 900 (R-0001) of apples from grower 100,
// whose summary holds two field bins (30) of 400 and 380 kg, nominally 350 kg each, and a
// tray (100031) of nominally 18 kg to pack into. Apples show input in bins (130, 350 kg),
// reject in kg (5) and output in trays (140, 18 kg). Batch references come from stream 25.

#include <string>
#include <vector>

#include "domain/raw_receival.h"
#include "domain/tests/raw_fixture.h"
#include "foundation/session/owner_defaults.h"

namespace ostrel::domaintest {

class BatchDbTest : public RawDbTest {
protected:
    void SetUp() override {
        RawDbTest::SetUp();
        SysDefaultsList.AddRecordSet(false, "SELECT 31 AS DefBinRcvNS, 20 AS DefRecvLotNS, 25 AS DefProcLotNS");
        Exec(
            "INSERT INTO tblNumberStreams (NumberStreamID, NumberStreamDesc, PrefixText, SuffixText, DigitCount, "
            "StartNumber, EndNumber, RangeStart, RangeEnd, StrictIncrease, _NextNum) VALUES "
            "(25, 'Batches', 'L-', NULL, 4, 1, 9999, 0, 9999, 0, 3)");
        Exec("INSERT INTO tblItemTypes (ItemTypeID, ItemTypeRef) VALUES (100031, 'Tray')");
        Exec(
            "UPDATE tblProduceTypes SET DisplayInputItemTypeID = 130, DisplayRejectItemTypeID = 5, "
            "DisplayBulkItemTypeID = 0, DisplayOutputItemTypeID = 140 WHERE ProduceTypeID = 10");
        Exec(
            "INSERT INTO tblContainerEstWeight (ItemTypeID, ProduceTypeID, NominalUnitsContained) VALUES "
            "(5, 10, 1), (30, 10, 350), (130, 10, 350), (140, 10, 18), (100031, 10, 18)");
        ReceivalRow(900, "R-0001");
        Exec("UPDATE tblReceivals SET ReceivalDateTime = '2026-03-05 14:03',  ReceivalTransTypeStr = 'CON'");
    }

    static clsRawReceival Receival() {
        clsRawReceival r;
        r.ReceivalID = 900;
        r.ReceivalNumber = "R-0001";
        return r;
    }
    // The receival's summary of two bins, raw produce of apples.
    void ReceivalProduce() const {
        Exec(
            "INSERT INTO tblProduce (ProduceXID, ProduceTypeID, ProductTypeStr, BatchXID) VALUES (5000, 10, 'RWU', 1)");
        Exec("INSERT INTO tblSummary (SummaryXID, Qty) VALUES (1000, 2)");
        Exec("INSERT INTO tblSummProduce (SummaryXID, ProduceXID) VALUES (1000, 5000)");
        Exec("INSERT INTO tblSummReceivals (SummaryXID, ReceivalXID) VALUES (1000, 900)");
        Exec(
            "INSERT INTO tblItems (ItemXID, ItemTypeID, OtherCode, ItemStatusStr, ItemWeight) VALUES "
            "(7001, 30, 'R7001', 'RWU', 400), (7002, 30, 'R7002', 'RWU', 380)");
        Exec("INSERT INTO tblSummItems (SummaryXID, ItemXID) VALUES (1000, 7001), (1000, 7002)");
    }
    // The batch's figures in the columns' order.
    std::vector<double> Numbers(const std::string& columns, const std::string& batchID) const {
        std::vector<double> values;
        for (const std::string& v :
             Column("SELECT unnest(ARRAY[" + columns + "]::float8[]) FROM tblBatchCalcs WHERE BatchXID = " + batchID))
            values.push_back(std::stod(v));
        return values;
    }
};

}  // namespace ostrel::domaintest
