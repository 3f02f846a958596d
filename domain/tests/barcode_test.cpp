#include "domain/barcode.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "domain/tests/barcode_test_cases.h"
#include "domain/tests/domain_fixture.h"

namespace ostrel {
namespace {

using domaintest::ProgramFolder;
using domaintest::Texts;

using domaintest::ParseCase;
using domaintest::PartsOf;

class BuiltInLayouts : public testing::ProcessStateTest, public ::testing::WithParamInterface<ParseCase> {
protected:
    ProgramFolder home;  // empty: no definition file overrides a layout
};

TEST_P(BuiltInLayouts, TypeCategoryAndParts) {
    clsBarcode bc;
    domaintest::ExpectParse(bc, GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Barcode, BuiltInLayouts,
    ::testing::Values(
        // Prefix letters, upper or lower case; the rest part takes what the fixed parts leave.
        ParseCase{"p1234567890", 1, 1, true, true, {"LineNumber=1234", "SerialNumber=567890"}},
        ParseCase{"M1234567890", 2, 1, true, true, {"LineNumber=1234", "SerialNumber=567890"}},
        ParseCase{"Z12000123", 3, 1, true, true, {"LineNumber=12", "PackNumber=000123"}},
        ParseCase{"y7654321", 4, 1, true, true, {"LineNumber=7", "PackNumber=654321"}},
        ParseCase{"B5007123456789",
                  5,
                  2,
                  true,
                  true,
                  {"BlockNumber=5", "GrowerRef=007", "LineNumber=123", "SerialNumber=456789"}},
        ParseCase{"X1042120000777",
                  6,
                  2,
                  true,
                  true,
                  {"BlockNumber=1", "GrowerRef=042", "LineNumber=120", "PackNumber=000777"}},
        ParseCase{"E77123456", 7, 3, true, true, {"WorkerCode=77", "SerialNumber=123456"}},
        ParseCase{"C12AB12345678", 8, 4, true, true, {"LineNumber=12", "BlockCode=AB", "SerialNumber=12345678"}},
        ParseCase{"U5AB01312345678",
                  9,
                  4,
                  true,
                  true,
                  {"LineNumber=5", "BlockCode=AB", "WorkerCode=013", "SerialNumber=12345678"}},
        ParseCase{"V123456", 11, 5, true, true, {"PackNumber=123456"}},
        ParseCase{"W12345678901", 13, 6, true, true, {"ShedCode=1234", "SerialNumber=5678901"}},
        ParseCase{"L42", 14, 7, true, true, {"LineNumber=42"}}, ParseCase{"K3B", 15, 8, true, true, {"Block=3B"}},
        ParseCase{"J12123456789",
                  16,
                  7,
                  true,
                  true,
                  {"VarietyCode=12", "BrandCode=1", "ClassCode=2", "GradeCode=345", "PackCode=678", "BatchNum=9"}},
        // No prefix letter: recognised by length (11, or 3 to 7), the first character is data.
        ParseCase{"12345678901", 12, 6, true, false, {"ShedCode=1234", "SerialNumber=5678901"}},
        ParseCase{"12345", 10, 5, true, false, {"PackNumber=12345"}},
        ParseCase{"abc", 10, 5, true, false, {"PackNumber=abc"}},
        ParseCase{"1234567", 10, 5, true, false, {"PackNumber=1234567"}},
        // A prefix letter wins over the length rules.
        ParseCase{"Z1234567890", 3, 1, true, true, {"LineNumber=1234", "PackNumber=567890"}},
        // A label is read by its layout: a digit less leaves another line's label, and a code
        // that runs to the end is read whole, a second label joined on included.
        ParseCase{"P0100013", 1, 1, true, true, {"LineNumber=0", "SerialNumber=100013"}},
        ParseCase{"VP000120VP000108", 11, 5, true, true, {"PackNumber=P000120VP000108"}},
        ParseCase{"KB1KB2", 15, 8, true, true, {"Block=B1KB2"}},
        ParseCase{"JGAQ1100C18BT00001JGAQ1100C18BT00001",
                  16,
                  7,
                  true,
                  true,
                  {"VarietyCode=GA", "BrandCode=Q", "ClassCode=1", "GradeCode=100", "PackCode=C18",
                   "BatchNum=BT00001JGAQ1100C18BT00001"}},
        // Too short for the layout (a rest part takes at least one character): not read.
        ParseCase{"P123", 0, 0, false, true, {}}, ParseCase{"p", 0, 0, false, true, {}},
        // Not recognised: type 0, no parts.
        ParseCase{"12", 0, 0, false, true, {}}, ParseCase{"12345678", 0, 0, false, true, {}},
        ParseCase{"123456789012", 0, 0, false, true, {}}, ParseCase{"", 0, 0, false, true, {}}),
    domaintest::ScanTestName);

TEST(BarcodeNames, TypesAndCategories) {
    const Texts types{
        "Unknown",          "Pp_Pk_Pallet_Old", "Pp_Pk_Bin_Old",  "Pp_Pk_Pallet",      "Pp_Pk_Bin",
        "Pp_Rw_Bin_Old",    "Pp_Rw_Bin",        "Pp_Rw_Employee", "Pp_Pk_Carton_Drom", "Pp_Pk_Carton_DromPlus",
        "Pk_PalletBin_Old", "Pk_PalletBin",     "Pk_Carton_Old",  "Pk_Carton",         "Pk_LineCode",
        "Pk_BlockCode",     "Pk_BrackmereCode", "Unknown"};
    for (int32_t t = 0; t <= 17; ++t) EXPECT_EQ(clsBarcode::GetBarcodeTypeText(t), types[static_cast<size_t>(t)]) << t;
    EXPECT_EQ(clsBarcode::GetBarcodeTypeText(-1), "Unknown");
    const Texts categories{"Unknown",
                           "Preprint_Packed_PalletBin",
                           "Preprint_Raw_Bin",
                           "Preprint_Raw_Employee",
                           "Preprint_Packed_Carton",
                           "Packed_PalletBin",
                           "Packed_Carton",
                           "Packed_LineCode",
                           "Raw_BlockCode",
                           "Unknown"};
    for (int32_t c = 0; c <= 9; ++c)
        EXPECT_EQ(clsBarcode::GetBarcodeCatText(c), categories[static_cast<size_t>(c)]) << c;
}

TEST(BarcodeParts, DefaultsForMissingPartsAndCaseFreeNames) {
    ProgramFolder home;
    clsBarcode bc;
    EXPECT_EQ(bc.GetPartValue("PackNumber", "none yet"), "none yet");
    ASSERT_TRUE(bc.ParseBarcode("12345"));
    EXPECT_EQ(bc.GetPartValue("SerialNumber"), "");
    EXPECT_EQ(bc.GetPartValue("SerialNumber", "dflt"), "dflt");
    EXPECT_EQ(bc.GetPartValue("packnumber", "dflt"), "12345");
    // A label too short for its layout is not read: no part of it, not even an empty one.
    EXPECT_FALSE(bc.ParseBarcode("W1"));
    EXPECT_EQ(bc.GetPartValue("SerialNumber", "dflt"), "dflt");
    ASSERT_TRUE(bc.ParseBarcode("12345"));
    // A new parse replaces everything of the previous one.
    EXPECT_FALSE(bc.ParseBarcode("12"));
    EXPECT_EQ(bc.GetPartValue("ShedCode", "gone"), "gone");
}

// Definition files beside the program; their reports go to the code error log.
class DefinitionFiles : public domaintest::DomainDbTest {
protected:
    Texts Parse(const std::string& barcode, bool expectValid = true) {
        clsBarcode bc;
        EXPECT_EQ(bc.ParseBarcode(barcode), expectValid) << barcode;
        return PartsOf(bc);
    }
    ProgramFolder home;
};

TEST_F(DefinitionFiles, AFileReplacesTheBuiltInLayout) {
    home.Write("Pk_Carton-BarcodeDefinition.txt", "# shed first\nShedCode,3\nSerialNumber,-1\n");
    EXPECT_EQ(Parse("W123456"), (Texts{"ShedCode=123", "SerialNumber=456"}));
    // Other types keep their layouts.
    EXPECT_EQ(Parse("12345678901"), (Texts{"ShedCode=1234", "SerialNumber=5678901"}));
    EXPECT_EQ(LoggedTexts(), Texts{});
}

TEST_F(DefinitionFiles, LinesAreReadAsWritten) {
    // CR LF ends, blank lines, fields after the second comma, names with spaces, lengths rounded
    // half to even.
    home.Write("Pk_Carton-BarcodeDefinition.txt", "\r\n   \r\nShed Code ,2.5,ignored,too\r\nLine,3.5\r\nRest,-1\r\n");
    EXPECT_EQ(Parse("W123456789"), (Texts{"Shed Code =12", "Line=3456", "Rest=789"}));
}

TEST_F(DefinitionFiles, TheFileIsReadOnEveryParse) {
    EXPECT_EQ(Parse("W12345678901"), (Texts{"ShedCode=1234", "SerialNumber=5678901"}));
    home.Write("Pk_Carton-BarcodeDefinition.txt", "All,-1\n");
    EXPECT_EQ(Parse("W12345678901"), (Texts{"All=12345678901"}));
    home.Remove("Pk_Carton-BarcodeDefinition.txt");
    EXPECT_EQ(Parse("W12345678901"), (Texts{"ShedCode=1234", "SerialNumber=5678901"}));
}

// A layout of no parts has the form of the type letter alone.
TEST_F(DefinitionFiles, OnlyCommentsGiveNoParts) {
    home.Write("Pk_Carton-BarcodeDefinition.txt", "# nothing here\n#ShedCode,4\n");
    EXPECT_EQ(Parse("W"), Texts{});
    EXPECT_EQ(Parse("W123456", false), Texts{});
}

// A file's layout is the form a label must have: each part of its length, and digits in a part
// that holds a number in the built-in layout (named in any letter case).
TEST_F(DefinitionFiles, ALabelMustHaveTheFormOfTheFilesLayout) {
    home.Write("Pp_Pk_Pallet_Old-BarcodeDefinition.txt", "linenumber,2\nSerialNumber,6\n");
    EXPECT_EQ(Parse("P01000132"), (Texts{"linenumber=01", "SerialNumber=000132"}));
    for (const char* wrong : {"P0100013", "P010001320", "P0A000132", "P01999999P01000132"})
        EXPECT_EQ(Parse(wrong, false), Texts{}) << wrong;
    // A part the built-in layout does not have is a code.
    home.Write("Pp_Pk_Pallet_Old-BarcodeDefinition.txt", "Shed,2\nSerialNumber,-1\n");
    EXPECT_EQ(Parse("PA1000132"), (Texts{"Shed=A1", "SerialNumber=000132"}));
}

TEST_F(DefinitionFiles, BadLinesAreReportedAndSkipped) {
    const std::string path =
        home.Write("Pk_Carton-BarcodeDefinition.txt", "ShedCode,abc\n,3\nO'Part,x\nSerialNumber,-1\n");
    EXPECT_EQ(Parse("W123456"), (Texts{"SerialNumber=123456"}));
    EXPECT_EQ(
        LoggedTexts(),
        (Texts{
            "JAZ:T:Log String:'Bad Barcode Definition Line (''" + path + "''): PartName=''ShedCode'' Length=''abc'''",
            "JAZ:T:Log String:'Bad Barcode Definition Line (''" + path + "''): PartName='''' Length=''3'''",
            "JAZ:T:Log String:'Bad Barcode Definition Line (''" + path + "''): PartName=''O''''Part'' Length=''x'''",
        }));
}

TEST_F(DefinitionFiles, AnUnreadableFileLeavesTheBuiltInLayout) {
    struct Case {
        std::string content;
        std::string report;
    };
    const std::vector<Case> cases{
        {"ShedCode,2\nNoComma\n", "JAZ:T:'[LoadBarcodeTypeDefinition()] 9 - Subscript out of range'"},
        {"ShedCode,40000\n", "JAZ:T:'[LoadBarcodeTypeDefinition()] 6 - Overflow'"},
        {"ShedCode,-40000\n", "JAZ:T:'[LoadBarcodeTypeDefinition()] 6 - Overflow'"},
    };
    for (const Case& c : cases) {
        ClearLog();
        home.Write("Pk_Carton-BarcodeDefinition.txt", c.content);
        EXPECT_EQ(Parse("W12345678901"), (Texts{"ShedCode=1234", "SerialNumber=5678901"})) << c.content;
        EXPECT_EQ(LoggedTexts(), Texts{c.report}) << c.content;
    }
}

TEST_F(DefinitionFiles, TheUnknownTypeHasAFileToo) {
    home.Write("Unknown-BarcodeDefinition.txt", "Data,-1\n");
    clsBarcode bc;
    EXPECT_FALSE(bc.ParseBarcode("12"));
    EXPECT_EQ(bc.BarcodeType, 0);
    // An unrecognised barcode counts as having a prefix letter, so the data starts at 2.
    EXPECT_EQ(bc.GetPartValue("Data"), "2");
}

TEST_F(DefinitionFiles, BadPartsAreReportedAndSkipped) {
    home.Write("Pk_Carton-BarcodeDefinition.txt", "Empty,0\nRest,-1\n");
    // A part without a length takes nothing; the parts after it stay in place.
    EXPECT_EQ(Parse("W1234567"), (Texts{"Empty=<none>", "Rest=1234567"}));
    EXPECT_EQ(LoggedTexts(), (Texts{
                                 "JAZ:T:Log String:'Bad Barcode Part Name or Start/End:  PartName=''Empty'' "
                                 "PartStartPosition=2 PartLength=0'",
                             }));
}

// A part of negative length would move the parts after it back: a serial cut from the wrong
// place must not pass for a good scan.
TEST_F(DefinitionFiles, APartOfNegativeLengthFailsTheParse) {
    home.Write("Pk_Carton-BarcodeDefinition.txt", "ShedCode,4\nGap,-2\nSerialNumber,7\n");
    clsBarcode bc;
    EXPECT_FALSE(bc.ParseBarcode("W00020009501"));
    EXPECT_FALSE(bc.IsValid);
    for (const char* part : {"ShedCode", "Gap", "SerialNumber"})
        EXPECT_EQ(bc.GetPartValue(part, "none"), "none") << part;
    EXPECT_EQ(LoggedTexts(), Texts{"JAZ:T:'[ParseBarcode()] 5 - Invalid procedure call or argument'"});
}

// A failed parse must not pass for a good scan, nor keep what an earlier parse found.
TEST_F(DefinitionFiles, APartNamedTwiceLeavesTheBarcodeInvalidAndEmpty) {
    clsBarcode bc;
    ASSERT_TRUE(bc.ParseBarcode("W12345678901"));
    home.Write("Pk_Carton-BarcodeDefinition.txt", "Code,2\nCODE,2\nMore,-1\n");
    EXPECT_FALSE(bc.ParseBarcode("W123456"));
    EXPECT_FALSE(bc.IsValid);
    EXPECT_EQ(bc.BarcodeType, 0);
    EXPECT_EQ(bc.BarcodeCategory, 0);
    EXPECT_TRUE(bc.HasPrefixChar);
    EXPECT_TRUE(bc.Layout().empty());
    for (const char* part : {"Code", "More", "ShedCode", "SerialNumber"})
        EXPECT_EQ(bc.GetPartValue(part, "none"), "none") << part;
    EXPECT_EQ(LoggedTexts(),
              Texts{"JAZ:T:'[ParseBarcode()] 5 - This key is already associated with an element of this collection'"});
}

TEST_F(DefinitionFiles, TheScanLogTracesEachParse) {
    JAZ_LogScans = true;
    home.Write("Pk_Carton-BarcodeDefinition.txt", "Shed,2\nSkip,0\nRest,-1\n");
    Parse("W1234");
    Parse("12", false);
    EXPECT_EQ(LoggedTexts(), (Texts{
                                 "JAZ:T:Log String:'ParseBarcode(W1234): BC_Type: Pk_Carton ,BC_Cat: Packed_Carton "
                                 ",IsValid: True ,HasPrefixChar: True'",
                                 "JAZ:T:Log String:'BarcodeVals: ''Shed'': 2(2) :12'",
                                 "JAZ:T:Log String:'BarcodeVals: ''Skip'': 4(0) :'",
                                 "JAZ:T:Log String:'Bad Barcode Part Name or Start/End:  PartName=''Skip'' "
                                 "PartStartPosition=4 PartLength=0'",
                                 "JAZ:T:Log String:'BarcodeVals: ''Rest'': 4(2) :34'",
                                 "JAZ:T:Log String:'ParseBarcode(12): BC_Type: Unknown ,BC_Cat: Unknown ,IsValid: "
                                 "False ,HasPrefixChar: True'",
                             }));
}

TEST_F(DefinitionFiles, AnOverlongBarcodeIsReportedNotCut) {
    // A rest part longer than a 16-bit length cannot be laid out: reported, and not read.
    clsBarcode bc;
    EXPECT_FALSE(bc.ParseBarcode("P" + std::string(40000, '7')));
    EXPECT_EQ(bc.GetPartValue("SerialNumber", "none"), "none");
    Texts logged = LoggedTexts();
    ASSERT_FALSE(logged.empty());
    EXPECT_EQ(logged[0], "JAZ:T:'[CalculateBarcodeLayout()] 6 - Overflow'");
}

}  // namespace
}  // namespace ostrel
