#pragma once
// Bin packing on the demo rows: batches BT00001 (100501) and BT05001 (5001), bulk-bin lines
// 05 to 08, and bins of the test's own with entries made through the domain model.

#include <string>

#include "domain/batch.h"
#include "domain/line_number.h"
#include "domain/packed_bin.h"
#include "domain/packed_produce.h"
#include "foundation/session/login.h"
#include "platform/rfterm/testing.h"
#include "stations/intake/tests/intake_fixture.h"

namespace ostrel::testing {

inline constexpr double kBatchA = 100501;  // BT00001, apples of grower 011
inline constexpr double kBatchB = 5001;    // BT05001, pears of grower 012

class BinPackingTest : public IntakeTest {
protected:
    void SetUp() override {
        IntakeTest::SetUp();
        ASSERT_EQ(Do_Login("demo", kDemoPassword, true), "");
    }

    static clsBatch Batch(double id) {
        clsBatch batch;
        batch.LoadBatch(id);
        return batch;
    }
    static clsLineNumber Line(const std::string& code) {
        clsLineNumber line;
        line.LoadLineNumber(code);
        return line;
    }
    // The bin of the number (created when not on file), to be packed with the line.
    static clsPackedBin Bin(const std::string& number, const std::string& lineCode) {
        clsPackedBin bin;
        bin.LoadBin(number);
        if (!bin.DoesExist) {
            bin.BinNumber = number;
            EXPECT_TRUE(bin.CreateBin(Line(lineCode)));
            bin.LoadBin(number);
        }
        bin.LineNumberDetails = Line(lineCode);
        return bin;
    }
    // An entry by weight ("P"): weight of a bin weighing total.
    static void AddWeight(clsPackedBin& bin, double batchID, const std::string& lineCode, float weight, float total) {
        clsPackedProduce entry;
        entry.SetLineNumberInfo(Line(lineCode));
        entry.PackWeightMode(3);
        entry.ProduceWeight = weight;
        entry.BinTotalWeight = total;
        ASSERT_TRUE(entry.CreateProduce(bin, Batch(batchID), kContainerBin));
    }
    // An entry by percent full ("F").
    static void AddPercent(clsPackedBin& bin, double batchID, const std::string& lineCode, int16_t percentage) {
        clsPackedProduce entry;
        entry.SetLineNumberInfo(Line(lineCode));
        entry.PackWeightMode(2);
        entry.PercentageFull(percentage);
        ASSERT_TRUE(entry.CreateProduce(bin, Batch(batchID), kContainerBin));
    }

    // The bin's entries in the order made: batch|line|mode|ProdWeight|PackCount|Qty|state.
    Texts Entries(const std::string& binCode) const {
        return Column(
            "SELECT p.BatchXID || '|' || coalesce(r.RefCode1, '?') || '|' || p.PackWeightModeStr || '|' || "
            "round(p.ProdWeight::numeric, 3)::float8 || '|' || round(p.PackCount::numeric, 3)::float8 || '|' || "
            "round(s.Qty::numeric, 3)::float8 || '|' || p.ProductTypeStr "
            "FROM tblItems i JOIN tblSummItems si ON si.ItemXID = i.ItemXID "
            "JOIN tblSummProduce sp ON sp.SummaryXID = si.SummaryXID "
            "JOIN tblProduce p ON p.ProduceXID = sp.ProduceXID JOIN tblSummary s ON s.SummaryXID = si.SummaryXID "
            "LEFT JOIN tblEntitiesRefCodes r ON r.RefCodeCatID = 1 AND r.ProduceTypeID = p.ProduceTypeID "
            "AND r.VarietyID = p.VarietyID AND r.GradeID = p.GradeID AND r.BrandID = p.BrandID "
            "AND r.ClassID = p.ClassID AND r.ItemTypeID = p.ItemTypeID AND r.ColourID = p.ColourID "
            "WHERE i.OtherCode = '" +
            binCode + "' ORDER BY si.SummaryXID");
    }
    // Every produce row and summary link of the bins, to show that nothing was written.
    std::string Writes() const {
        return Count("tblProduce") + "/" + Count("tblSummary") + "/" + Count("tblSummItems") + "/" +
               Count("tblSummProduce") + "/" + Count("tblSummLocation") + "/" + Count("tblItems");
    }
    std::string LoggedErrors() const { return Count("tblCodeErrorLog"); }
};

}  // namespace ostrel::testing
