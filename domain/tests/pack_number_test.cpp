/*
 * Turns scanned label text into pack numbers and looks up a receival's open batch, against tables
 * filled afresh for the tests. SetUp writes three number streams and the owner's row that points
 * at them, and the tests pass a scan through clsBarcode to FormatPackNum. A changed stream row
 * counts from the next call, while a changed owner's row is first read again into SysDefaultsList.
 * Failures give an empty string or 0, so the log is compared as well as the result.
 */
#include "domain/pack_number.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "domain/tests/domain_fixture.h"

namespace ostrel {
namespace {

using domaintest::Texts;
using namespace QOR_SystemSubs;

class PackNumbers : public domaintest::DomainDbTest {
protected:
    void SetUp() override {
        DomainDbTest::SetUp();
        // A null prefix or suffix adds no text: serial 456789 in stream 42 becomes 00456789R.
        Exec(
            "INSERT INTO tblNumberStreams (NumberStreamID, PrefixText, SuffixText, DigitCount) VALUES "
            "(40, 'P', NULL, 6), (41, 'M', '-B', 2), (42, NULL, 'R', 8)");
        Exec(
            "INSERT INTO tblOwnerEntitySysDefaults (OwnerEntityID, DefContainerNS, DefBinPackedNS, DefBinRcvNS) "
            "VALUES (1, 40, 41, 42)");
        LoadSystemDefaults();
    }
    // Call this again after changing tblOwnerEntitySysDefaults and before formatting, as the tests
    // that repoint or clear a stream do.
    void LoadSystemDefaults() { SysDefaultsList.AddRecordSet(false, "SELECT * FROM tblOwnerEntitySysDefaults"); }

    std::string PackNumberOf(const std::string& scan) {
        clsBarcode bc;
        bc.ParseBarcode(scan);
        return FormatPackNum(bc);
    }
    domaintest::ProgramFolder home;
};

TEST_F(PackNumbers, EachKindOfLabel) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"P12000123", "P000123"},         // preprinted pallet: serial formatted by DefContainerNS
        {"M1040000", "M40000-B"},         // preprinted packed bin: DefBinPackedNS, a number past 32,767
        {"B5007123456789", "00456789R"},  // preprinted raw bin: DefBinRcvNS
        {"Z12000123", "000123"},          // newer labels carry the pack number itself
        {"Y7654321", "654321"},
        {"X1042120000777", "000777"},
        {"12345", "12345"},
        {"V123456", "123456"},
        {"E77123456", ""},  // employee, cartons, line and block codes have no pack number
        {"C12AB12345678", ""},
        {"U5AB01312345678", ""},
        {"12345678901", ""},
        {"W12345678901", ""},
        {"L42", ""},
        {"J12123456789", ""},
        {"K3B", ""},
        {"12", ""},
    };
    for (const auto& [scan, packNumber] : cases) EXPECT_EQ(PackNumberOf(scan), packNumber) << scan;
    // A label kind without a pack number is no error: its empty result leaves the log empty too.
    EXPECT_EQ(LoggedTexts(), Texts{});
}

TEST_F(PackNumbers, TheStreamsWidthRestoresOrDropsLeadingZeros) {
    // DigitCount is a minimum width. Serial 000123 is taken as the number 123 and then padded, so
    // widths 2 and 0 give P123 and cut no digits.
    for (const auto& [digits, packNumber] :
         std::vector<std::pair<int, std::string>>{{6, "P000123"}, {2, "P123"}, {8, "P00000123"}, {0, "P123"}}) {
        Exec("UPDATE tblNumberStreams SET DigitCount = " + std::to_string(digits) + " WHERE NumberStreamID = 40");
        EXPECT_EQ(PackNumberOf("P12000123"), packNumber) << digits;
    }
    EXPECT_EQ(FormatPackSerialUsingNS("40000", 40), "P40000");
    // The largest signed 32-bit value still formats; 99999999999 in the failures test overflows.
    EXPECT_EQ(FormatPackSerialUsingNS("2147483647", 40), "P2147483647");
}

TEST_F(PackNumbers, ASerialOfAStreamNotOnFileComesBackUnchanged) {
    Exec("UPDATE tblOwnerEntitySysDefaults SET DefContainerNS = 99");
    LoadSystemDefaults();
    EXPECT_EQ(PackNumberOf("P12000123"), "000123");
    // Without a stream the text is not turned into a number, so the leading zeros of 0042 survive.
    EXPECT_EQ(FormatPackSerialUsingNS("0042", -1), "0042");
    EXPECT_EQ(LoggedTexts(), Texts{});
}

TEST_F(PackNumbers, FailuresAreReportedAndGiveNothing) {
    EXPECT_EQ(PackNumberOf("P12ABC123"), "");  // not read as a label: nothing to format
    EXPECT_EQ(FormatPackSerialUsingNS("ABC123", 40), "");
    EXPECT_EQ(FormatPackSerialUsingNS("99999999999", 40), "");
    Exec("UPDATE tblNumberStreams SET DigitCount = NULL WHERE NumberStreamID = 41");
    // The null width fails inside the stream's formatting, whereas the null stream id below
    // already fails in FormatPackNum; the function named in each log entry shows which.
    EXPECT_EQ(PackNumberOf("M1040000"), "");
    Exec("UPDATE tblOwnerEntitySysDefaults SET DefBinRcvNS = NULL");
    LoadSystemDefaults();
    EXPECT_EQ(PackNumberOf("B5007123456789"), "");
    EXPECT_EQ(LoggedTexts(), (Texts{
                                 "JAZ:T:'[QOR_SystemSubs:FormatPackSerialUsingNS] 13 - Type mismatch'",
                                 "JAZ:T:'[QOR_SystemSubs:FormatPackSerialUsingNS] 6 - Overflow'",
                                 "JAZ:T:'[QOR_SystemSubs:FormatPackSerialUsingNS] 94 - Invalid use of Null'",
                                 "JAZ:T:'[QOR_SystemSubs:FormatPackNum] 94 - Invalid use of Null'",
                             }));
}

TEST_F(PackNumbers, TheNumberStreamTrace) {
    JAZ_LogNumberStreams = true;
    EXPECT_EQ(PackNumberOf("M1040000"), "M40000-B");
    // No stream is used for this label, so the trace gains no second entry.
    EXPECT_EQ(PackNumberOf("Z12000123"), "000123");
    EXPECT_EQ(LoggedTexts(), Texts{"JAZ:T:Log String:'FormatPackNum(): Formatting with NSID: 41'"});
}

TEST_F(PackNumbers, TheOpenBatchOfAReceival) {
    Exec(
        "INSERT INTO tblBatches (BatchXID, BatchPackStatusStr) VALUES (501, 'F'), (502, 'P'), (503, 'F'); "
        "SELECT CatchUpBatchCalcs()");
    Exec("INSERT INTO tblSummReceivals (SummaryXID, ReceivalXID) VALUES (1, 900), (2, 900), (3, 901)");
    // Receival 900 reaches batches 501 and 502 through summaries 1 and 2; 501 has status F, which
    // leaves 502. Receival 901 reaches just 503, also F.
    Exec("INSERT INTO tblSummBatch (SummaryXID, BatchXID) VALUES (1, 501), (2, 502), (3, 503)");
    EXPECT_EQ(GetReceivalOpenBatchXID("900"), 502);
    EXPECT_EQ(GetReceivalOpenBatchXID("901"), -1);  // all its batches finalised
    EXPECT_EQ(GetReceivalOpenBatchXID("902"), -1);  // no batch at all
    EXPECT_EQ(LoggedTexts(), Texts{});
    // Anything but a number never reaches the statement.
    EXPECT_EQ(GetReceivalOpenBatchXID("900 OR 1=1"), 0);
    EXPECT_EQ(LoggedTexts(), Texts{"JAZ:T:'[QOR_SystemSubs:GetPalletOrBinSiteID] 13 - Type mismatch'"});
}

}  // namespace
}  // namespace ostrel
