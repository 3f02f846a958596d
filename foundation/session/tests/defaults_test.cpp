/*
 * Checks how owner settings get from the process-wide defaults lists into the application's
 * globals. Most tests put one literal row into OwnerDefaultsList with a SELECT, call
 * LoadAppDefaults and compare the globals, so they need no stored owner record. The others read
 * the lists directly or start from a refused login. A message box is observed through the
 * fixture's record of sleeps, which keeps the screen shown during each.
 */
#include "foundation/session/owner_defaults.h"

#include <gtest/gtest.h>

#include "foundation/session/login.h"
#include "tests/support/station_fixture.h"

namespace ostrel {
namespace {

using Texts = std::vector<std::string>;

class Defaults : public testing::StationTest {
protected:
    // The owner defaults list as the login leaves it, from one row of values.
    void OwnerRow(const std::string& columns) { OwnerDefaultsList.AddRecordSet(false, "SELECT " + columns); }

    // Filters on the fifth screen line because a login may show boxes of its own; tests that only
    // call LoadAppDefaults can count the sleeps directly.
    std::vector<testing::RecordedSleep> NotLoadedBoxes() const {
        std::vector<testing::RecordedSleep> out;
        for (const testing::RecordedSleep& s : sleeps)
            if (s.screen[4] == "Defaults not loaded>") out.push_back(s);
        return out;
    }
};

TEST_F(Defaults, ReadersTakeTheFirstRecordOfTheirList) {
    // Without ORDER BY the server may return the two rows in either order, and the expected 1
    // would rest on chance.
    OwnerDefaultsList.AddRecordSet(false, "SELECT 1 AS JAZPalletNSID UNION ALL SELECT 2 ORDER BY 1");
    PkDefaultsList.AddRecordSet(false, "SELECT 100101 AS DefPackerLocationID");
    SysDefaultsList.AddRecordSet(false, "SELECT 105 AS DefProcLotNS, NULL::integer AS DefConsNS");

    EXPECT_EQ(QORDefault("jazpalletnsid"), Variant(1));
    EXPECT_EQ(QORPkDefault("DefPackerLocationID"), Variant(100101));
    EXPECT_EQ(QORSysDefault("DefProcLotNS"), Variant(105));
    // A null column and an unknown name both read as Null, so a caller cannot tell them apart.
    EXPECT_EQ(QORSysDefault("DefConsNS"), Variant::Null());
    EXPECT_EQ(QORSysDefault("NoSuchSetting"), Variant::Null());
    EXPECT_EQ(QORDefault("DefPackerLocationID"), Variant::Null()) << "each reader has its own list";

    PkDefaultsList = clList();
    EXPECT_EQ(QORPkDefault("DefPackerLocationID"), Variant::Null()) << "an empty list";
    EXPECT_TRUE(LoggedTexts().empty());
}

TEST_F(Defaults, LoadedFromTheOwnerDefaults) {
    OwnerRow(
        "101 AS JAZPalletNSID, 100100 AS JAZPalletItemTypeID, 100101 AS JAZFloorLocationID, "
        "'SHED2'::citext AS DefRemotePackerShedTag, 'EAN'::citext AS JAZBarcodeFormatStr, "
        "'Y'::citext AS DefRemoteUseEmployeeStr, 1::smallint AS JAZ_LogAllSQL, 1::smallint AS JAZ_LogScans, "
        "0::smallint AS JAZ_LogNumberStreams, 2::smallint AS JAZ_LogGeneral");
    LoadAppDefaults();
    EXPECT_EQ(JAZPalletNSID, 101);
    EXPECT_EQ(JAZPalletItemTypeID, 100100);
    EXPECT_EQ(JAZFloorLocationID, 100101);
    EXPECT_EQ(DefRemotePackerShedTag, "SHED2");
    EXPECT_EQ(JAZBarcodeFormatStr, "EAN");
    EXPECT_TRUE(DefRemoteUseEmployeeStr);
    EXPECT_TRUE(JAZ_LogAllSQL);
    EXPECT_TRUE(JAZ_LogScans);
    EXPECT_FALSE(JAZ_LogNumberStreams);
    // The row holds 2 here: a switch is on for more than the value 1.
    EXPECT_TRUE(JAZ_LogGeneral);
    EXPECT_TRUE(sleeps.empty()) << "no box when the three identifiers are there";
}

TEST_F(Defaults, NullsTakeTheirDefaults) {
    OwnerRow(
        "101 AS JAZPalletNSID, 100100 AS JAZPalletItemTypeID, 100101 AS JAZFloorLocationID, "
        "NULL::citext AS DefRemotePackerShedTag, NULL::citext AS JAZBarcodeFormatStr, "
        "NULL::citext AS DefRemoteUseEmployeeStr, NULL::smallint AS JAZ_LogAllSQL");
    LoadAppDefaults();
    EXPECT_EQ(DefRemotePackerShedTag, "");
    EXPECT_EQ(JAZBarcodeFormatStr, "AUT");
    EXPECT_FALSE(DefRemoteUseEmployeeStr);
    EXPECT_FALSE(JAZ_LogAllSQL);
    EXPECT_FALSE(JAZ_LogScans) << "a setting that is not a column takes its default too";
}

TEST_F(Defaults, OnlyACapitalNSwitchesEmployeesOff) {
    struct Case {
        const char* value;
        bool on;
    };
    // The comparison is case-sensitive, and null counts as 'N' while an empty text does not.
    const Case cases[] = {{"'N'", false}, {"'n'", true}, {"'Y'", true}, {"''", true}, {"NULL", false}};
    for (const Case& c : cases) {
        // These rows lack the three identifiers, so the box comes up too; this test leaves it
        // unchecked.
        OwnerRow(std::string(c.value) + "::text AS DefRemoteUseEmployeeStr");
        LoadAppDefaults();
        EXPECT_EQ(DefRemoteUseEmployeeStr, c.on) << c.value;
    }
}

TEST_F(Defaults, AMissingIdentifierShowsDefaultsNotLoadedForFiveSeconds) {
    // One row for each way to be missing: zero, null and no such column, each on a different
    // identifier.
    const char* rows[] = {
        "0 AS JAZPalletNSID, 100100 AS JAZPalletItemTypeID, 100101 AS JAZFloorLocationID",
        "101 AS JAZPalletNSID, NULL::integer AS JAZPalletItemTypeID, 100101 AS JAZFloorLocationID",
        "101 AS JAZPalletNSID, 100100 AS JAZPalletItemTypeID",
    };
    for (const char* row : rows) {
        // Starts the record of sleeps anew; otherwise the second row would find two.
        UseTerminal({});
        OwnerRow(row);
        LoadAppDefaults();
        // An ASSERT, since the next lines index sleeps[0].
        ASSERT_EQ(sleeps.size(), 1u) << row;
        EXPECT_EQ(sleeps[0].milliseconds, 5000);
        EXPECT_EQ(sleeps[0].screen[4], "Defaults not loaded>");  // cut at the 20 columns, and marked
        EXPECT_EQ(sleeps[0].screen[7], "--------------------");
    }
}

TEST_F(Defaults, AfterAFailedLoginEverySettingTakesItsDefault) {
    // The refused login leaves no owner record, so the identifiers read as 0 and the box appears.
    EXPECT_EQ(Do_Login("nobody", "pw", false), "Unrecognised User Name");
    LoadAppDefaults();
    EXPECT_EQ(JAZPalletNSID, 0);
    EXPECT_EQ(JAZBarcodeFormatStr, "AUT");
    EXPECT_FALSE(DefRemoteUseEmployeeStr);
    EXPECT_EQ(NotLoadedBoxes().size(), 1u);
}

}  // namespace
}  // namespace ostrel
