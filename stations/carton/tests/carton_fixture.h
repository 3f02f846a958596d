#pragma once
// The line-label packer's screens on the demo pack-house: an empty pallet P200001 as the
// current pallet and line labels of batch BT00011 (grade code "100" is this fixture's).

#include <string>

#include "stations/packer/packer_state.h"
#include "stations/packer/tests/work_fixture.h"

namespace ostrel::testing {

// Gala and Fuji, brand Q, class 1, grade 100, pack C18, batch BT00011.
inline constexpr const char* kGala = "JGAQ1100C18BT00011";
inline constexpr const char* kFuji = "JFUQ1100C18BT00011";

class CartonTest : public PackerWorkTest {
protected:
    void SetUp() override {
        PackerWorkTest::SetUp();
        Exec(
            "INSERT INTO tblGrades (GradeID, ProduceTypeID, GradeRef, GradeBarcode) VALUES (1504, 101, 'COUNT 100', "
            "'100')");
        Pallet(200001, "P200001");
        packer::CurrentPalletXID = "200001";
        packer::CurrentPalletCode = "P200001";
    }

    // The pallet's line labels as the box list reads them (barcode and cartons), then the
    // state of each produce row: one row per label written.
    Texts Produce() const {
        Texts out = Column(
            "SELECT Barcode || '|' || ExistingQty FROM v_BrackmereBarcodeList WHERE ItemXID = 200001 "
            "ORDER BY 1");
        for (const std::string& state :
             Column("SELECT p.ProductTypeStr FROM tblSummItems si, tblSummProduce sp, tblProduce p WHERE si.ItemXID = "
                    "200001 AND sp.SummaryXID = si.SummaryXID AND p.ProduceXID = sp.ProduceXID ORDER BY 1"))
            out.push_back(state);
        return out;
    }
    bool Shown(const std::string& text) const {
        for (const std::string& line : rfterm::TranscriptLines())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
};

}  // namespace ostrel::testing
