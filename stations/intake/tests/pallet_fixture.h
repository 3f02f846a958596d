#pragma once
// Pallet packing on the demo rows: the demo's open batch BT00001 (A) and a second open batch
// of the same grower and variety (B), line 01 (60 cartons to a pallet) and a line 09 whose
// crates have no maximum on file. Pallets are made by the domain, each with a number of its own
// from the tests' pallet numbers (P000801 up), which no demo file takes.

#include <string>
#include <vector>

#include "domain/batch.h"
#include "domain/line_number.h"
#include "domain/packed_pallet.h"
#include "domain/packed_produce.h"
#include "foundation/session/login.h"
#include "platform/rfterm/testing.h"
#include "stations/intake/tests/intake_fixture.h"
#include "tests/support/fixture_numbers.h"

namespace ostrel::testing {

class PalletTest : public IntakeTest {
protected:
    static constexpr const char* kBatchA = "100501";
    static constexpr const char* kBatchB = "104502";

    void SetUp() override {
        IntakeTest::SetUp();
        ASSERT_EQ(Do_Login("demo", "frond", true), "");
        Exec(R"(
INSERT INTO tblBatches (BatchXID, OwnerEntityID, IsHidden, BatchTypeStr, BatchRef, BatchRefStreamID,
        PackerEntityID, PackerLocationID, ProduceTypeID, VarietyID, BlockLocationID, GrowerEntityID,
        GrowerBillingLocationID, BatchPackStatusStr, BlockNum, _BatchDocketList)
VALUES (104502, 100001, 0, 'BAT', 'BT09002', 105, 100001, 100101, 101, 1101, 1, 100011, 100111, 'P', '-', '-');
INSERT INTO tblNumberStreamAlloc VALUES (105, 'BT09002', '9999-12-31');
SELECT CatchUpBatchCalcs();
INSERT INTO tblItemTypes (ItemTypeID, ItemTypeRef, ItemTypeBarcode) VALUES (104120, 'CRATE', 'CR');
INSERT INTO tblEntitiesRefCodes (RefCodeID, RefCode1, RefCodeCatID, OwnerEntityID, ProduceTypeID, VarietyID,
        ItemTypeID, ContainerItemTypeID, BrandID, ClassID, GradeID, ColourID)
VALUES (104409, '09', 1, 100001, 101, 1101, 104120, 100100, 1301, 1401, 1501, 1);
)");
    }

    static clsBatch Batch(const char* id) {
        clsBatch batch;
        batch.LoadBatch(std::stod(id));
        return batch;
    }
    static clsLineNumber Line(const std::string& code) {
        clsLineNumber line;
        line.LoadLineNumber(code);
        return line;
    }

    struct Cartons {
        const char* batch;
        const char* line;
        float quantity;
    };
    // A new pallet holding the cartons, loaded as the packing screen loads it, with the line
    // of its last cartons (or line 01) to pack.
    clsPackedPallet Pallet(const std::vector<Cartons>& contents, bool finalised = false) {
        clsPackedPallet pallet;
        pallet.PalletNumber = std::to_string(++lastPallet_);
        EXPECT_TRUE(pallet.CreatePallet(clsLineNumber()));
        for (const Cartons& c : contents) {
            clsPackedProduce produce;
            produce.SetLineNumberInfo(Line(c.line));
            produce.ProduceQuantity = c.quantity;
            EXPECT_TRUE(produce.CreateProduce(pallet, Batch(c.batch), kContainerPallet));
        }
        if (finalised) {
            EXPECT_TRUE(pallet.FinalisePallet());
        }
        clsPackedPallet loaded;
        loaded.LoadPallet(PalletNumber(lastPallet_));
        loaded.LineNumberDetails = Line(contents.empty() ? "01" : contents.back().line);
        loaded.LoadPackedProduceCount();
        return loaded;
    }
    static std::string PalletNumber(int n) {
        std::string digits = std::to_string(n);
        return "P" + std::string(6 - digits.size(), '0') + digits;
    }
    // The label of a pallet: its line, then its number as the stream prints it.
    static std::string Label(const char* line, int n) { return std::string("Z") + line + PalletNumber(n).substr(1); }

    // The batch's cartons on the pallet, one text per entry.
    Texts Quantities(double palletID, const char* batch) const {
        return Column(
            "SELECT s.Qty || ' ' || p.PackCount || ' ' || p.ProductTypeStr FROM tblSummItems si JOIN tblSummary s "
            "USING (SummaryXID) JOIN tblSummProduce sp USING (SummaryXID) JOIN tblProduce p USING (ProduceXID) "
            "WHERE si.ItemXID = " +
            Id(palletID) + " AND p.BatchXID = " + batch + " ORDER BY s.SummaryXID");
    }
    static std::string Id(double id) { return std::to_string(static_cast<long long>(id)); }

    // The rows of the first screen the terminal waited on, each without its trailing blanks.
    static Texts FirstScreenWaitedOn() {
        const Texts lines = rfterm::TranscriptLines();
        Texts rows;
        auto row = std::find(lines.begin(), lines.end(), "screen");
        if (row == lines.end()) return rows;
        for (++row; row != lines.end() && row->rfind("|", 0) == 0; ++row) {
            const std::string cells = row->substr(1, row->size() - 2);
            rows.push_back(cells.substr(0, cells.find_last_not_of(' ') + 1));
        }
        while (!rows.empty() && rows.back().empty()) rows.pop_back();
        return rows;
    }

    size_t TimesPrinted(int row, int attribute, const std::string& text) const {
        return Traced("print 0 " + std::to_string(row) + " " + std::to_string(attribute) + " \"" + text + "\"").size();
    }

    int lastPallet_ = testsupport::kFirstFixturePallet;
};

}  // namespace ostrel::testing
