// Labels of the wrong form: each layout's label with a character added, taken away or changed
// to a letter, or joined to another label. Neither generation reads one, by its head or by its
// tail: the parse is that of a barcode not recognised, with no part to read.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "domain/barcode.h"
#include "domain/gen2_barcode.h"
#include "domain/tests/barcode_test_cases.h"
#include "domain/tests/domain_fixture.h"

namespace ostrel {
namespace {

using domaintest::PartsOf;

struct WrongForm {
    const char* good;  // a label of the layout, read by both generations (or the first only)
    std::vector<const char*> wrong;
};

// Labels both generations know.
const std::vector<WrongForm> kBoth{
    {"P01000132", {"P01000132X", "P0100013A", "P01ABCDEF0", "P000132", "P01", "P01999999P01000132"}},
    {"M01000101", {"M01000101X", "M0100010A", "M000101", "M01000101M01000101"}},
    {"Z01000001", {"Z01000001X", "Z0100000A", "Z000001", "Z01ABCDEF", "Z01000001Z01000001"}},
    {"Y05005010", {"Y05005010X", "Y0500501A", "Y000001", "Y05ABCDEF", "Y05005010P01000132"}},
    {"B101101000101", {"B101101000101X", "B10110100010A", "B1011000101", "B101101000101B101101000101"}},
    {"XA01101003301", {"XA01101003301X", "XA0110100330A", "XA011003301", "XA01101003301XB01201003304"}},
    {"C018100009001", {"C018100009001X", "C01810000900A", "C8100009001", "C018100009001C018100009002"}},
    {"U0181W0700009111",
     {"U0181W0700009111X", "U0181W070000911A", "U81W0700009111", "U0181W0700009111U0181W0700009111"}},
    {"W00020009531", {"W00020009531X", "W000200095311", "W0002000953", "W000200095X1", "W00020009531W00020009532"}},
    {"00020009531", {"0002000953A", "000200095311"}},
    {"L01", {"L01X", "L0A", "L", "L01L02"}},
};

// The employee, block-code and line-label labels of the first generation.
const std::vector<WrongForm> kFirstOnly{
    {"E07005101", {"E07005101X", "E0700510A", "E005101", "E07005101E07005001"}},
    {"KB1", {"K"}},
    {"JGAQ1100C18BT00001", {"JGAQ1100C18", "JGAQ1100C1"}},
};

class LabelForm : public testing::ProcessStateTest {
protected:
    domaintest::ProgramFolder home;  // empty: no definition file overrides a layout
};

template <typename Parser>
void ExpectReadOnlyWhenWhole(Parser& bc, const WrongForm& form) {
    EXPECT_TRUE(bc.ParseBarcode(form.good)) << form.good;
    for (const char* wrong : form.wrong) {
        EXPECT_FALSE(bc.ParseBarcode(wrong)) << wrong;
        EXPECT_EQ(bc.BarcodeType, 0) << wrong;
        EXPECT_FALSE(bc.IsValid) << wrong;
        EXPECT_EQ(PartsOf(bc), std::vector<std::string>{}) << wrong;
    }
}

TEST_F(LabelForm, TheFirstGenerationReadsALabelOnlyWhole) {
    clsBarcode bc;
    for (const WrongForm& form : kBoth) ExpectReadOnlyWhenWhole(bc, form);
    for (const WrongForm& form : kFirstOnly) ExpectReadOnlyWhenWhole(bc, form);
}

TEST_F(LabelForm, TheLaterGenerationReadsALabelOnlyWhole) {
    gen2::clsBarcode bc(TraceRows::Never);
    for (const WrongForm& form : kBoth) ExpectReadOnlyWhenWhole(bc, form);
}

}  // namespace
}  // namespace ostrel
