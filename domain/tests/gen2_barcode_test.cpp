// The thirteen-type barcode parser: its table, its layouts, definition files, and the trace
// rows that the packers write on every parse and stock control never writes.

#include "domain/gen2_barcode.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "domain/barcode.h"
#include "domain/tests/barcode_test_cases.h"
#include "domain/tests/domain_fixture.h"

namespace ostrel {
namespace {

using domaintest::ProgramFolder;
using domaintest::Texts;

using domaintest::ParseCase;
using domaintest::PartsOf;

// Stock control's variant (no trace rows), so that no database is needed; the packers' variant
// parses alike (checked below with the trace rows).
class Gen2Layouts : public testing::ProcessStateTest, public ::testing::WithParamInterface<ParseCase> {
protected:
    ProgramFolder home;  // empty: no definition file overrides a layout
};

TEST_P(Gen2Layouts, TypeCategoryAndParts) {
    gen2::clsBarcode bc(TraceRows::Never);
    domaintest::ExpectParse(bc, GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Barcode, Gen2Layouts,
    ::testing::Values(
        // Type letters, upper or lower case; the rest part takes what the fixed parts leave.
        ParseCase{"P12000123", 1, 1, true, true, {"LineNumber=12", "SerialNumber=000123"}},
        // Too short for the layout (a rest part takes at least one character): not read.
        ParseCase{"p123", 0, 0, false, true, {}},
        ParseCase{"M1234567890", 2, 1, true, true, {"LineNumber=1234", "SerialNumber=567890"}},
        ParseCase{"Z12000123", 3, 1, true, true, {"LineNumber=12", "PackNumber=000123"}},
        ParseCase{"y7654321", 4, 1, true, true, {"LineNumber=7", "PackNumber=654321"}},
        ParseCase{"B5007123456789",
                  5,
                  2,
                  true,
                  true,
                  {"BlockNumber=5", "GrowerRef=007", "LineNumber=123", "SerialNumber=456789"}},
        ParseCase{"x1042120000777",
                  6,
                  2,
                  true,
                  true,
                  {"BlockNumber=1", "GrowerRef=042", "LineNumber=120", "PackNumber=000777"}},
        ParseCase{"C1234AB12345678", 7, 3, true, true, {"LineNumber=1234", "BlockCode=AB", "SerialNumber=12345678"}},
        ParseCase{"U5AB01312345678",
                  8,
                  3,
                  true,
                  true,
                  {"LineNumber=5", "BlockCode=AB", "WorkerCode=013", "SerialNumber=12345678"}},
        ParseCase{"V123456", 10, 4, true, true, {"PackNumber=123456"}},
        ParseCase{"W00121234567", 12, 5, true, true, {"ShedCode=0012", "SerialNumber=1234567"}},
        ParseCase{"L12", 13, 6, true, true, {"LineNumber=12"}},
        // No type letter: exactly 11 characters, or 3 to 7; the first character is data.
        ParseCase{"12345678901", 11, 5, true, false, {"ShedCode=1234", "SerialNumber=5678901"}},
        ParseCase{"A1234567890", 11, 5, true, false, {"ShedCode=A123", "SerialNumber=4567890"}},
        ParseCase{"ABC", 9, 4, true, false, {"PackNumber=ABC"}},
        ParseCase{"1234567", 9, 4, true, false, {"PackNumber=1234567"}},
        // E, K and J are no type letters here: by length only.
        ParseCase{"K123", 9, 4, true, false, {"PackNumber=K123"}},
        ParseCase{"j123", 9, 4, true, false, {"PackNumber=j123"}}, ParseCase{"E123456Z", 0, 0, false, true, {}},
        // A type letter wins over the length rules: eleven characters from W are a carton label
        // a digit short, not read, and never the old label without a letter.
        ParseCase{"W1234567890", 0, 0, false, true, {}}, ParseCase{"V12", 10, 4, true, true, {"PackNumber=12"}},
        // Not recognised: type 0, no parts.
        ParseCase{"AB", 0, 0, false, true, {}}, ParseCase{"ABCDEFGH", 0, 0, false, true, {}},
        ParseCase{"123456789012", 0, 0, false, true, {}}, ParseCase{"", 0, 0, false, true, {}}),
    domaintest::ScanTestName);

TEST(Gen2BarcodeNames, TypesAndCategories) {
    const Texts types{
        "Unknown",       "Pp_Pk_Pallet_Old", "Pp_Pk_Bin_Old",     "Pp_Pk_Pallet",          "Pp_Pk_Bin",
        "Pp_Rw_Bin_Old", "Pp_Rw_Bin",        "Pp_Pk_Carton_Drom", "Pp_Pk_Carton_DromPlus", "Pk_PalletBin_Old",
        "Pk_PalletBin",  "Pk_Carton_Old",    "Pk_Carton",         "Pk_LineCode",           "Unknown"};
    for (int32_t t = 0; t <= 14; ++t)
        EXPECT_EQ(gen2::clsBarcode::GetBarcodeTypeText(t), types[static_cast<size_t>(t)]) << t;
    const Texts categories{
        "Unknown",       "Preprint_Packed_PalletBin", "Preprint_Raw_Bin", "Preprint_Packed_Carton", "Packed_PalletBin",
        "Packed_Carton", "Packed_LineCode",           "Unknown"};
    for (int32_t c = 0; c <= 7; ++c)
        EXPECT_EQ(gen2::clsBarcode::GetBarcodeCatText(c), categories[static_cast<size_t>(c)]) << c;
}

// Definition files and trace rows, with the code error log on a test database.
class Gen2BarcodeFiles : public domaintest::DomainDbTest {
protected:
    ProgramFolder home;
};

TEST_F(Gen2BarcodeFiles, ADefinitionFileIsFoundByTheTypesNameAndServesBothGenerations) {
    home.Write("Pk_Carton-BarcodeDefinition.txt", "# the serial only\nSerialNumber,7\n");
    gen2::clsBarcode bc(TraceRows::Never);
    ASSERT_TRUE(bc.ParseBarcode("W1234567"));
    EXPECT_EQ(PartsOf(bc), Texts{"SerialNumber=1234567"});
    EXPECT_EQ(bc.GetPartValue("ShedCode", "none"), "none");
    EXPECT_EQ(bc.GetPartValue("serialnumber"), "1234567");

    // Type 13 of the first generation carries the same name, so the same file applies.
    clsBarcode first;
    ASSERT_TRUE(first.ParseBarcode("W1234567"));
    EXPECT_EQ(first.BarcodeType, kBcPkCarton);
    EXPECT_EQ(PartsOf(first), Texts{"SerialNumber=1234567"});

    // A line whose length is not a number is reported and skipped.
    const std::string path = home.Write("Pk_Carton-BarcodeDefinition.txt", "ShedCode,six\nSerialNumber,7\n");
    ASSERT_TRUE(bc.ParseBarcode("W1234567"));
    EXPECT_EQ(PartsOf(bc), Texts{"SerialNumber=1234567"});
    EXPECT_EQ(LoggedTexts(), Texts{"JAZ:T:Log String:'Bad Barcode Definition Line (''" + path +
                                   "''): PartName=''ShedCode'' Length=''six'''"});
}

TEST_F(Gen2BarcodeFiles, EveryParseOfThePackersWritesItsTraceRows) {
    ASSERT_FALSE(JAZ_LogScans);  // no switch: the rows come all the same
    gen2::clsBarcode bc;
    ASSERT_TRUE(bc.ParseBarcode("W00121234567"));
    EXPECT_FALSE(bc.ParseBarcode("12"));
    ASSERT_TRUE(bc.ParseBarcode("c1234AB12345678"));
    EXPECT_EQ(LoggedTexts(), (Texts{
                                 "JAZ:T:Log String:'ParseBarcode(W00121234567): BC_Type: Pk_Carton ,BC_Cat: "
                                 "Packed_Carton ,IsValid: True ,HasPrefixChar: True'",
                                 "JAZ:T:Log String:'BarcodeVals: ''ShedCode'': 2(4) :0012'",
                                 "JAZ:T:Log String:'BarcodeVals: ''SerialNumber'': 6(7) :1234567'",
                                 "JAZ:T:Log String:'ParseBarcode(12): BC_Type: Unknown ,BC_Cat: Unknown ,IsValid: "
                                 "False ,HasPrefixChar: True'",
                                 "JAZ:T:Log String:'ParseBarcode(c1234AB12345678): BC_Type: Pp_Pk_Carton_Drom ,BC_Cat: "
                                 "Preprint_Packed_Carton ,IsValid: True ,HasPrefixChar: True'",
                                 "JAZ:T:Log String:'BarcodeVals: ''LineNumber'': 2(4) :1234'",
                                 "JAZ:T:Log String:'BarcodeVals: ''BlockCode'': 6(2) :AB'",
                                 "JAZ:T:Log String:'BarcodeVals: ''SerialNumber'': 8(8) :12345678'",
                             }));
}

TEST_F(Gen2BarcodeFiles, StockControlsParseWritesNoTraceAndParsesAlike) {
    for (const std::string scan : {"W00121234567", "12345", "B5007123456789", "12"}) {
        gen2::clsBarcode packer;
        gen2::clsBarcode stock(TraceRows::Never);
        EXPECT_EQ(packer.ParseBarcode(scan), stock.ParseBarcode(scan)) << scan;
        EXPECT_EQ(packer.BarcodeType, stock.BarcodeType) << scan;
        EXPECT_EQ(PartsOf(packer), PartsOf(stock)) << scan;
    }
    ClearLog();
    gen2::clsBarcode stock(TraceRows::Never);
    ASSERT_TRUE(stock.ParseBarcode("W00121234567"));
    EXPECT_EQ(LoggedTexts(), Texts{});
}

TEST_F(Gen2BarcodeFiles, ScannedTextReachesTheLogOnlyQuoted) {
    const std::string scan = "W0'1\\1234567');--";
    gen2::clsBarcode bc;
    EXPECT_FALSE(bc.ParseBarcode(scan));  // more than the layout holds: traced, not read
    const Texts logged = LoggedTexts();
    ASSERT_EQ(logged.size(), 3u);
    EXPECT_EQ(logged[0],
              "JAZ:T:Log String:'ParseBarcode(W0''1\\1234567'');--): BC_Type: Pk_Carton ,BC_Cat: Packed_Carton "
              ",IsValid: True ,HasPrefixChar: True'");
    EXPECT_EQ(logged[1], "JAZ:T:Log String:'BarcodeVals: ''ShedCode'': 2(4) :0''1\\'");
}

TEST_F(Gen2BarcodeFiles, BadPartsAreTracedEmptyReportedAndSkipped) {
    home.Write("Pk_LineCode-BarcodeDefinition.txt", "Line,2\nSkip,0\nRest,-1\n");
    gen2::clsBarcode bc;
    ASSERT_TRUE(bc.ParseBarcode("L1234"));
    EXPECT_EQ(bc.GetPartValue("Line"), "12");
    EXPECT_EQ(bc.GetPartValue("Rest"), "34");
    EXPECT_EQ(LoggedTexts(), (Texts{
                                 "JAZ:T:Log String:'ParseBarcode(L1234): BC_Type: Pk_LineCode ,BC_Cat: Packed_LineCode "
                                 ",IsValid: True ,HasPrefixChar: True'",
                                 "JAZ:T:Log String:'BarcodeVals: ''Line'': 2(2) :12'",
                                 "JAZ:T:Log String:'BarcodeVals: ''Skip'': 4(0) :'",
                                 "JAZ:T:Log String:'Bad Barcode Part Name or Start/End:  PartName=''Skip'' "
                                 "PartStartPosition=4 PartLength=0'",
                                 "JAZ:T:Log String:'BarcodeVals: ''Rest'': 4(2) :34'",
                             }));
}

// The parts before a part of negative length are traced; the parse then fails, reported.
TEST_F(Gen2BarcodeFiles, APartOfNegativeLengthFailsTheParseAfterTheRowsBeforeIt) {
    home.Write("Pk_Carton-BarcodeDefinition.txt", "ShedCode,4\nGap,-2\nSerialNumber,7\n");
    gen2::clsBarcode bc;
    EXPECT_FALSE(bc.ParseBarcode("W00020009501"));
    EXPECT_FALSE(bc.IsValid);
    EXPECT_EQ(bc.GetPartValue("SerialNumber", "none"), "none");
    const Texts logged = LoggedTexts();
    ASSERT_EQ(logged.size(), 3u);
    EXPECT_EQ(logged[1], "JAZ:T:Log String:'BarcodeVals: ''ShedCode'': 2(4) :0002'");
    EXPECT_EQ(logged[2], "JAZ:T:'[ParseBarcode()] 5 - Invalid procedure call or argument'");
}

}  // namespace
}  // namespace ostrel
