// The later generation's application defaults: the six settings, no log switch.

#include "foundation/session/gen2_owner_defaults.h"

#include <gtest/gtest.h>

#include "foundation/session/owner_defaults.h"
#include "tests/support/station_fixture.h"

namespace ostrel {
namespace {

// Supplies owner defaults from a literal SELECT instead of table rows, so that a test decides
// which columns exist and what they hold.
class Gen2Defaults : public testing::StationTest {
protected:
    void OwnerRow(const std::string& columns) {
        // A new list is assigned first, so that columns left by an earlier case cannot answer for
        // ones missing from this row.
        OwnerDefaultsList = clList();
        OwnerDefaultsList.AddRecordSet(false, "SELECT " + columns);
    }
    // Counts the boxes recognised by both text and length. The message is longer than the 20
    // columns, so the screen shows it cut and ending in ">".
    size_t NotLoadedBoxes() const {
        size_t n = 0;
        for (const testing::RecordedSleep& s : sleeps)
            if (s.screen[4] == "Defaults not loaded>" && s.milliseconds == 5000) ++n;
        return n;
    }
};

// The three identifiers that must be present; tests append further columns to this valid start, so
// that no box appears for another reason.
constexpr const char* kIdentifiers =
    "101 AS JAZPalletNSID, 100100 AS JAZPalletItemTypeID, 100101 AS JAZFloorLocationID";

TEST_F(Gen2Defaults, TheSixSettingsAndNoLogSwitch) {
    // The row sets the four log switches to 1 on purpose: they must stay false after loading,
    // which shows that these columns are not taken over.
    OwnerRow(std::string(kIdentifiers) +
             ", 'SHED2'::citext AS DefRemotePackerShedTag, 'EAN'::citext AS JAZBarcodeFormatStr, "
             "'Y'::citext AS DefRemoteUseEmployeeStr, 1::smallint AS JAZ_LogAllSQL, 1::smallint AS JAZ_LogScans, "
             "1::smallint AS JAZ_LogNumberStreams, 1::smallint AS JAZ_LogGeneral");
    gen2::LoadAppDefaults();
    EXPECT_EQ(JAZPalletNSID, 101);
    EXPECT_EQ(JAZPalletItemTypeID, 100100);
    EXPECT_EQ(JAZFloorLocationID, 100101);
    EXPECT_EQ(DefRemotePackerShedTag, "SHED2");
    EXPECT_EQ(JAZBarcodeFormatStr, "EAN");
    EXPECT_TRUE(DefRemoteUseEmployeeStr);
    EXPECT_FALSE(JAZ_LogAllSQL);
    EXPECT_FALSE(JAZ_LogScans);
    EXPECT_FALSE(JAZ_LogNumberStreams);
    EXPECT_FALSE(JAZ_LogGeneral);
    EXPECT_EQ(sleeps.size(), 0u);

    // Switched on, the foundation's runners would log this statement: not in this generation.
    EXPECT_TRUE(ODBC_RunSQL("SELECT 1"));
    // An empty log also means that the load itself reported nothing.
    EXPECT_EQ(LoggedTexts(), std::vector<std::string>{});
}

// A Null shed tag becomes empty text and a Null employee setting becomes false, but a Null barcode
// format becomes "AUT", not an empty text.
TEST_F(Gen2Defaults, NullsTakeTheirDefaults) {
    OwnerRow(std::string(kIdentifiers) +
             ", NULL::citext AS DefRemotePackerShedTag, NULL::citext AS JAZBarcodeFormatStr, "
             "NULL::citext AS DefRemoteUseEmployeeStr");
    gen2::LoadAppDefaults();
    EXPECT_EQ(DefRemotePackerShedTag, "");
    EXPECT_EQ(JAZBarcodeFormatStr, "AUT");
    EXPECT_FALSE(DefRemoteUseEmployeeStr);
}

// The comparison respects case, so "n" counts as on like any other text. Null is off as well,
// which means that a missing value and a capital N have the same effect.
TEST_F(Gen2Defaults, OnlyACapitalNSwitchesEmployeesOff) {
    struct Case {
        const char* value;
        bool on;
    };
    const Case cases[] = {{"'N'", false}, {"'n'", true}, {"'Y'", true}, {"NULL", false}};
    for (const Case& c : cases) {
        OwnerRow(std::string(kIdentifiers) + ", " + c.value + "::text AS DefRemoteUseEmployeeStr");
        gen2::LoadAppDefaults();
        EXPECT_EQ(DefRemoteUseEmployeeStr, c.on) << c.value;
    }
}

TEST_F(Gen2Defaults, AMissingIdentifierShowsDefaultsNotLoadedOnceForFiveSeconds) {
    // The expected count is 1 whether one identifier is missing or all three are, and a 0 counts
    // as missing just as a Null does.
    struct Case {
        const char* row;
        size_t boxes;
    };
    const Case cases[] = {
        {kIdentifiers, 0},
        {"NULL::integer AS JAZPalletNSID, NULL::integer AS JAZPalletItemTypeID, NULL::integer AS JAZFloorLocationID",
         1},
        {"101 AS JAZPalletNSID, 100100 AS JAZPalletItemTypeID, NULL::integer AS JAZFloorLocationID", 1},
        {"0 AS JAZPalletNSID, 100100 AS JAZPalletItemTypeID, 100101 AS JAZFloorLocationID", 1},
    };
    for (const Case& c : cases) {
        // Clears the sleeps recorded for the previous case, so the counts below belong to this row
        // alone.
        UseTerminal({});
        OwnerRow(c.row);
        gen2::LoadAppDefaults();
        // The total is checked beside the count of matching boxes, so a box with other words or
        // another length would fail the test too.
        EXPECT_EQ(sleeps.size(), c.boxes) << c.row;
        EXPECT_EQ(NotLoadedBoxes(), c.boxes) << c.row;
    }
    // Seen after the last case, whose pallet identifier is 0: the box is a warning, and loading
    // still stores the values it read.
    EXPECT_EQ(JAZPalletNSID, 0) << "the values read are kept";
    EXPECT_EQ(JAZFloorLocationID, 100101);
}

}  // namespace
}  // namespace ostrel
