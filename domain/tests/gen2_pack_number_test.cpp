// Pack numbers from the thirteen-type labels, with the packers' log line and without it.

#include "domain/gen2_pack_number.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "domain/tests/domain_fixture.h"

namespace ostrel {
namespace {

using domaintest::Texts;
using gen2::QOR_SystemSubs::FormatPackNum;

class Gen2PackNumbers : public domaintest::DomainDbTest {
protected:
    void SetUp() override {
        DomainDbTest::SetUp();
        Exec(
            "INSERT INTO tblNumberStreams (NumberStreamID, PrefixText, SuffixText, DigitCount) VALUES "
            "(40, 'P', NULL, 6), (41, 'B', NULL, 4), (42, NULL, 'R', 8)");
        Exec(
            "INSERT INTO tblOwnerEntitySysDefaults (OwnerEntityID, DefContainerNS, DefBinPackedNS, DefBinRcvNS) "
            "VALUES (1, 40, 41, 42)");
        LoadSystemDefaults();
    }
    void LoadSystemDefaults() {
        SysDefaultsList = clList();
        SysDefaultsList.AddRecordSet(false, "SELECT * FROM tblOwnerEntitySysDefaults");
    }

    std::string PackNumberOf(const std::string& scan, TraceRows trace = TraceRows::Always) {
        gen2::clsBarcode bc(TraceRows::Never);  // the parse's own rows are not looked at here
        bc.ParseBarcode(scan);
        return FormatPackNum(bc, trace);
    }
    domaintest::ProgramFolder home;
};

TEST_F(Gen2PackNumbers, EachKindOfLabelWithTheLogLineOfEachFormatting) {
    struct Case {
        const char* scan;
        const char* packNumber;
    };
    const Case cases[] = {
        {"P12000123", "P000123"},         // preprinted pallet: DefContainerNS
        {"M12000123", "B0123"},           // preprinted packed bin: DefBinPackedNS
        {"B5007123456789", "00456789R"},  // preprinted raw bin: DefBinRcvNS
        {"Z12000123", "000123"},          // newer labels carry the pack number itself
        {"Y7654321", "654321"},
        {"Z1", ""},  // no serial: the pack number part, empty as it is
        {"V", ""},
        {"X1042120000777", "000777"},
        {"12345", "12345"},
        {"K123", "K123"},  // no type letter here: a pack number by its length
        {"V123456", "123456"},
        {"C1234AB12345678", ""},  // cartons, line codes and unrecognised codes have none
        {"U5AB01312345678", ""},
        {"12345678901", ""},
        {"W00121234567", ""},
        {"L42", ""},
        {"12", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(PackNumberOf(c.scan), c.packNumber) << c.scan;
    EXPECT_EQ(LoggedTexts(), (Texts{"JAZ:T:Log String:'FormatPackNum(): Formatting with NSID: 40'",
                                    "JAZ:T:Log String:'FormatPackNum(): Formatting with NSID: 41'",
                                    "JAZ:T:Log String:'FormatPackNum(): Formatting with NSID: 42'"}));
}

TEST_F(Gen2PackNumbers, StockControlFormatsWithoutTheLogLine) {
    EXPECT_EQ(PackNumberOf("P12000123", TraceRows::Never), "P000123");
    EXPECT_EQ(PackNumberOf("B5007123456789", TraceRows::Never), "00456789R");
    EXPECT_EQ(LoggedTexts(), Texts{});
}

TEST_F(Gen2PackNumbers, ASerialOfAnotherTypeOrOfAStreamNotOnFileComesBackUnchanged) {
    home.Write("Pk_PalletBin-BarcodeDefinition.txt", "SerialNumber,-1\n");
    EXPECT_EQ(PackNumberOf("V0042"), "0042");
    Exec("UPDATE tblOwnerEntitySysDefaults SET DefBinRcvNS = 99");
    LoadSystemDefaults();
    EXPECT_EQ(PackNumberOf("B5007123456789"), "456789");
    EXPECT_EQ(LoggedTexts(), (Texts{"JAZ:T:Log String:'FormatPackNum(): Formatting with NSID: -1'",
                                    "JAZ:T:Log String:'FormatPackNum(): Formatting with NSID: 99'"}));
}

TEST_F(Gen2PackNumbers, FailuresAreReportedAndGiveNothing) {
    EXPECT_EQ(PackNumberOf("P12ABC123"), "");  // a serial that is not a number: not read as a label
    Exec("UPDATE tblOwnerEntitySysDefaults SET DefContainerNS = NULL");
    LoadSystemDefaults();
    EXPECT_EQ(PackNumberOf("P12000123"), "");  // no stream setting
    EXPECT_EQ(LoggedTexts(), (Texts{
                                 "JAZ:T:'[QOR_SystemSubs:FormatPackNum] 94 - Invalid use of Null'",
                             }));
}

}  // namespace
}  // namespace ostrel
