// What a line label reads as: the produce descriptions of its codes, "?" for a code not on file.
#include <gtest/gtest.h>

#include "domain/barcode.h"
#include "stations/carton/line_label.h"
#include "stations/carton/tests/carton_fixture.h"

namespace ostrel::testing {
namespace {

// Checks the label look-ups against the demo database, with one table of cases for the
// descriptions and one for batch references. Each case runs under a trace naming its input, and an
// empty log at the end shows that codes not on file are ordinary answers and not errors.
class LineLabel : public CartonTest {};

TEST_F(LineLabel, EachCodeReadsAsItsDescriptionOrAsUnknown) {
    // Each part is looked up on its own: grade 999 blanks only the grade, while brand X, class 9
    // and pack ZZZ leave grade 100 readable. The pack survives an unknown variety because its
    // look-up is not tied to a produce type.
    const struct {
        const char* label;
        int32_t variety, produceType;
        const char* varietyText;
        const char* gradeItem;
        const char* brandClass;
    } cases[] = {
        {kGala, 1101, 101, "GALA", "COUNT 100/CARTON 18KG", "QUILLON/CLASS 1"},
        {kFuji, 1102, 101, "FUJI", "COUNT 100/CARTON 18KG", "QUILLON/CLASS 1"},
        // No such variety: no produce type either, so brand, class and grade are unknown too.
        {"JZZQ1100C18BT00011", -1, -1, "?", "?/CARTON 18KG", "?/?"},
        {"JGAQ1999C18BT00011", 1101, 101, "GALA", "?/CARTON 18KG", "QUILLON/CLASS 1"},
        {"JGAX9100ZZZBT00011", 1101, 101, "GALA", "COUNT 100/?", "?/?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        clsBarcode label;
        ASSERT_TRUE(label.ParseBarcode(c.label));
        carton::clsLineNumber line;
        // True even when nothing is on file; only the fields tell.
        EXPECT_TRUE(line.SetProduceDescriptionsFromBrackmereBarcode(label));
        EXPECT_EQ(line.VarietyID, c.variety);
        EXPECT_EQ(line.ProduceTypeID, c.produceType);
        EXPECT_EQ(line.Variety, c.varietyText);
        EXPECT_EQ(line.GradeItem, c.gradeItem);
        EXPECT_EQ(line.BrandClass, c.brandClass);
    }
    EXPECT_EQ(LoggedTexts(), Texts{});
}

TEST_F(LineLabel, ABatchReferenceIsFoundOnlyWhenABatchHasIt) {
    const struct {
        const char* asked;
        const char* found;
    } cases[] = {{"BT00001", "BT00001"}, {"BT99999", ""}, {"", ""}, {"BT0'1", ""}, {"BT00001' OR '1'='1", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        EXPECT_EQ(carton::FindBatchRef(c.asked), c.found);
    }
    EXPECT_EQ(LoggedTexts(), Texts{});
}

}  // namespace
}  // namespace ostrel::testing
