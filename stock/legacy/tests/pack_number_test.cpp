// Stock control's pack numbers: the thirteen-type labels, without any trace or log row.

#include "stock/legacy/pack_number.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "domain/tests/domain_fixture.h"
#include "foundation/session/owner_defaults.h"

namespace ostrel::stockgen {
namespace {

using Texts = std::vector<std::string>;

class StockPackNumbers : public domaintest::DomainDbTest {
protected:
    void SetUp() override {
        DomainDbTest::SetUp();
        // A stream turns a serial into prefix, digits fitted to DigitCount, and suffix, with a
        // null prefix or suffix adding nothing. The defaults row ties each kind of preprinted
        // label to one stream.
        Exec(
            "INSERT INTO tblNumberStreams (NumberStreamID, PrefixText, SuffixText, DigitCount) VALUES "
            "(40, 'P', NULL, 6), (41, 'B', NULL, 4), (42, NULL, 'R', 8);"
            "INSERT INTO tblOwnerEntitySysDefaults (OwnerEntityID, DefContainerNS, DefBinPackedNS, DefBinRcvNS) "
            "VALUES (1, 40, 41, 42)");
        // The list is emptied first so that no earlier record set stays in front of this one, and
        // filled only after the row it selects has been inserted.
        SysDefaultsList = clList();
        SysDefaultsList.AddRecordSet(false, "SELECT * FROM tblOwnerEntitySysDefaults");
    }
    // Each scan gets a new clsBarcode, so nothing parsed from one label can carry over to the
    // next.
    std::string PackNumberOf(const std::string& scan) {
        clsBarcode bc;
        bc.ParseBarcode(scan);
        return FormatPackNum(bc);
    }
    domaintest::ProgramFolder home;
};

TEST_F(StockPackNumbers, EachKindOfLabelWithoutAnyRowWritten) {
    struct Case {
        const char* scan;
        const char* packNumber;
    };
    // The serial is fitted both ways. M12000123 has serial 000123, cut to its last four digits for
    // stream 41, giving B0123. B5007123456789 has serial 456789, padded to eight digits for stream
    // 42 and followed by R, giving 00456789R. A label without a pack number gives empty text.
    const Case cases[] = {
        {"P12000123", "P000123"},                                 // preprinted pallet: DefContainerNS
        {"M12000123", "B0123"},                                   // preprinted packed bin: DefBinPackedNS
        {"B5007123456789", "00456789R"},                          // preprinted raw bin: DefBinRcvNS
        {"Z12000123", "000123"},                                  // the label carries the pack number itself
        {"X1042120000777", "000777"},    {"1234", "1234"},        // no type letter
        {"V123456", "123456"},           {"W1234567890123", ""},  // a carton has none
        {"C1234AB12345678", ""},         {"12345678901", ""},     // not recognised
    };
    for (const Case& c : cases) EXPECT_EQ(PackNumberOf(c.scan), c.packNumber) << c.scan;
    EXPECT_EQ(LoggedTexts(), Texts{});
}

// No stream 99 exists, so the same scan that gave 00456789R above comes back as the bare serial,
// with neither padding nor suffix.
TEST_F(StockPackNumbers, AStreamWithoutRowGivesTheSerialUnchanged) {
    Exec("UPDATE tblOwnerEntitySysDefaults SET DefBinRcvNS = 99");
    // The list still holds the defaults selected in SetUp, so it is built again to pick up the
    // changed stream.
    SysDefaultsList = clList();
    SysDefaultsList.AddRecordSet(false, "SELECT * FROM tblOwnerEntitySysDefaults");
    EXPECT_EQ(PackNumberOf("B5007123456789"), "456789");
}

}  // namespace
}  // namespace ostrel::stockgen
