// The packer generation's barcode definition files: the parser reads them through the
// generation's file test, afresh on every parse.

#include <filesystem>

#include "domain/barcode.h"
#include "domain/tests/domain_fixture.h"
#include "stations/packer/tests/packer_fixture.h"

namespace ostrel::testing {
namespace {

using domaintest::ProgramFolder;

// Writes a definition file into the program folder, parses one carton label with clsBarcode and
// compares the layout, the error log and the recorded sleeps with a table of cases. The fixture
// swaps clsBarcode's static file test for the packer's and puts the former one back afterwards.
// The label has 13 characters; the layouts divide the 12 after the leading C, so part positions
// start at 2.
constexpr const char* kCartonLabel = "C01B100001001";  // line 01, block B1, serial 00001001

struct DefinitionCase {
    const char* what;
    const char* file;  // nullptr: no file
    Texts parts;       // name:start:length of the layout used
    // A piece of the one error row expected, with %s standing for the file's path; nullptr expects
    // an empty log.
    const char* logged;
    bool box;
};

Texts LayoutOf(const clsBarcode& barcode) {
    Texts out;
    for (const clsBarcodePart& p : barcode.Layout())
        out.push_back(p.PartName + ":" + std::to_string(p.PartStartPosition) + ":" + std::to_string(p.PartLength));
    return out;
}

// The iterator's own descriptor is in the count too; it is there before and after the parse, so
// the comparison still holds.
size_t OpenFiles() {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {}));
}

class DefinitionFiles : public StationTest {
protected:
    void SetUp() override {
        StationTest::SetUp();
        // Fetches the former test for TearDown. It has to come before the packer's set-up, since
        // the nullptr replaces whatever test is in place.
        previous_ = clsBarcode::SetDefinitionFileTest(nullptr);
        packer::UsePackerBarcodeDefinitions();
    }
    void TearDown() override {
        clsBarcode::SetDefinitionFileTest(previous_);
        StationTest::TearDown();
    }
    ProgramFolder home;

private:
    clsBarcode::DefinitionFileTest previous_ = nullptr;
};

TEST_F(DefinitionFiles, EachCaseOfTheFile) {
    const Texts builtIn{"LineNumber:2:2", "BlockCode:4:2", "SerialNumber:6:8"};
    // A length of -1 takes the rest of the label: Line,3 fills positions 2 to 4, so Rest starts at
    // 5 and gets 9. A length that is no number, or an empty name, drops that line alone and uses
    // up no characters; a missing comma or an overflowing length discards the whole file's layout.
    const std::vector<DefinitionCase> cases{
        {"no file", nullptr, builtIn, nullptr, false},
        {"comments and empty lines only", "# nothing\n\n   \n#Serial,8\n", {}, nullptr, false},
        {"a length that is no number",
         "Line,3\nSerialNumber,x\nRest,-1\n",
         {"Line:2:3", "Rest:5:9"},
         "Bad Barcode Definition Line (''%s''): PartName=''SerialNumber'' Length=''x''",
         false},
        {"an empty name", ",3\nRest,-1\n", {"Rest:2:12"}, "PartName='''' Length=''3''", false},
        {"leading spaces belong to the name",
         " SerialNumber,6\nRest,-1\n",
         {" SerialNumber:2:6", "Rest:8:6"},
         nullptr,
         false},
        {"halves round to even", "A,5.5\nB,6.5\n", {"A:2:6", "B:8:6"}, nullptr, false},
        {"fields after the second are ignored", "A,2,x,y\nB,-1\n", {"A:2:2", "B:4:10"}, nullptr, false},
        {"a line without a comma: the built-in layout", "A,2\nNoComma\n", builtIn, "[LoadBarcodeTypeDefinition()]",
         true},
        {"a length beyond 16 bits: the built-in layout", "A,40000\n", builtIn, "[LoadBarcodeTypeDefinition()]", true},
    };
    for (const DefinitionCase& c : cases) {
        Exec("DELETE FROM tblCodeErrorLog");
        sleeps.clear();
        home.Remove("Pp_Pk_Carton_Drom-BarcodeDefinition.txt");
        std::string path;
        if (c.file) path = home.Write("Pp_Pk_Carton_Drom-BarcodeDefinition.txt", c.file);

        const size_t filesBefore = OpenFiles();
        clsBarcode barcode;
        barcode.ParseBarcode(kCartonLabel);
        EXPECT_EQ(OpenFiles(), filesBefore) << c.what << ": the file is closed on every way out";

        EXPECT_EQ(LayoutOf(barcode), c.parts) << c.what;
        const Texts logged = LoggedTexts();
        if (c.logged) {
            std::string expected = c.logged;
            if (const size_t at = expected.find("%s"); at != std::string::npos) expected.replace(at, 2, path);
            ASSERT_EQ(logged.size(), 1u) << c.what;  // the log row quotes the text once more
            EXPECT_NE(logged[0].find(expected), std::string::npos) << c.what << ": " << logged[0];
        } else {
            EXPECT_TRUE(logged.empty()) << c.what;
        }
        EXPECT_EQ(!sleeps.empty(), c.box) << c.what;
    }
}

// One barcode object is parsed twice, so a layout kept from the first parse would show up in the
// second.
TEST_F(DefinitionFiles, TheFileIsReadAgainForEveryParse) {
    clsBarcode barcode;
    home.Write("Pp_Pk_Carton_Drom-BarcodeDefinition.txt", "Whole,-1\n");
    barcode.ParseBarcode(kCartonLabel);
    EXPECT_EQ(barcode.GetPartValue("Whole"), "01B100001001");
    home.Remove("Pp_Pk_Carton_Drom-BarcodeDefinition.txt");
    barcode.ParseBarcode(kCartonLabel);
    EXPECT_EQ(barcode.GetPartValue("SerialNumber"), "00001001");
}

}  // namespace
}  // namespace ostrel::testing
