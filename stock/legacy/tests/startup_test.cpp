// Stock control's start-up: it goes on after a version mismatch, creates the session's objects
// from each of its scripts (or ends, refused, when it cannot), and reads the display settings
// with their own defaults.

#include "stock/legacy/startup.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <ostream>
#include <string>
#include <vector>

#include "foundation/values/process_values.h"
#include "terminal/widgets/display_settings.h"
#include "terminal/widgets/toolkit_state.h"
#include "tests/support/station_fixture.h"

namespace ostrel::stockgen {
namespace {

using Texts = std::vector<std::string>;

// The lines of the error box on a screen: its rows from the fifth on, trimmed, up to the first
// empty one.
Texts BoxLines(const Texts& screen) {
    Texts lines;
    for (size_t row = 4; row < screen.size(); ++row) {
        const size_t first = screen[row].find_first_not_of(' ');
        if (first == std::string::npos) break;
        lines.push_back(screen[row].substr(first, screen[row].find_last_not_of(' ') + 1 - first));
    }
    return lines;
}

class StockStartup : public testing::StationTest {
protected:
    void SetUp() override {
        StationTest::SetUp();
        widgets::ResetWidgetToolkit();
        ResetCipherTable();
    }
    void TearDown() override {
        widgets::ResetWidgetToolkit();
        StationTest::TearDown();
    }
    void Start() { App_Startup(db.connection_string(), "Yardkeep"); }
    std::vector<std::string> Sessions() const { return Column("SELECT SessionXID FROM tblDBSessions"); }
};

TEST_F(StockStartup, VersionMismatchIsReportedAndStartUpGoesOnWithoutSession) {
    Exec("UPDATE tblThisDatabase SET ThisDbJazMatchVer = 2");
    UseTerminal({}, 30, 16);  // wide enough for the box's lines
    Start();                  // returns: the process is not ended
    const Texts logged = LoggedTexts();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("Version mismatch error !\rJAZ client version is: 1\r"
                             "QOR SQL Server database version is: 2\r"),
              std::string::npos);
    EXPECT_TRUE(Sessions().empty());
    EXPECT_EQ(GetSessionXID(), 0);
    EXPECT_EQ(CipherTableValues()[0][1], 0);                        // no cipher after a mismatch
    EXPECT_EQ(widgets::Display.JAZ_ClearWidgetCollectionMode, "");  // settings not read
    // The error box for 2 seconds, its first line the Boolean false.
    ASSERT_EQ(sleeps.size(), 1u);
    EXPECT_EQ(sleeps[0].milliseconds, 2000);
    EXPECT_EQ(BoxLines(sleeps[0].screen), (Texts{"False", "Server Error Occurred", "(Logged to table)"}));
}

TEST_F(StockStartup, TheUpdateAddressIsASetting) {
    Exec("UPDATE tblThisDatabase SET ThisDbJazMatchVer = 2");
    ::setenv("OSTREL_UPDATE_ADDRESS", "https://example.test/yard", 1);
    Start();
    ::unsetenv("OSTREL_UPDATE_ADDRESS");
    ASSERT_EQ(LoggedTexts().size(), 1u);
    EXPECT_NE(LoggedTexts()[0].find("\rAn update may be downloaded from https://example.test/yard\r"),
              std::string::npos);
}

TEST_F(StockStartup, NoVersionRowReadsAsZero) {
    Exec("DELETE FROM tblThisDatabase");
    Start();
    ASSERT_EQ(LoggedTexts().size(), 1u);
    EXPECT_NE(LoggedTexts()[0].find("QOR SQL Server database version is: 0\r"), std::string::npos);
    EXPECT_TRUE(Sessions().empty());
}

TEST_F(StockStartup, AVersionThatCannotBeReadShowsZero) {
    BreakSchema("ALTER TABLE tblThisDatabase RENAME COLUMN ThisDbJazMatchVer TO OtherVer");
    Start();
    const Texts logged = LoggedTexts();
    ASSERT_EQ(logged.size(), 2u);  // the failed read, then the mismatch
    EXPECT_NE(logged[0].find("ReturnRec - Err:"), std::string::npos);
    EXPECT_NE(logged[1].find("QOR SQL Server database version is: 0\r"), std::string::npos);
    EXPECT_TRUE(Sessions().empty());
}

// Without a session its calls would name the functions of session 0, which any program that
// may create in the sessions' schema could have planted: stock control ends, as the stations do.
TEST_F(StockStartup, AFailedSessionEndsTheStartUp) {
    Exec(
        "CREATE FUNCTION refuse_session() RETURNS trigger LANGUAGE plpgsql AS "
        "$$BEGIN RAISE EXCEPTION 'no sessions today'; END$$;"
        "CREATE TRIGGER refuse_session BEFORE INSERT ON tblDBSessions "
        "FOR EACH ROW EXECUTE FUNCTION refuse_session();"
        "INSERT INTO tblSharedGlobal (SharedGlobalID, JAZ_SetFontSize, JAZ_ClearWidgetCollectionMode) VALUES (1, 14, "
        "'A')");
    testing::ProcessEndCatcher end;
    Start();
    EXPECT_EQ(end.codes, (std::vector<int>{kStartupRefusedExitCode}));
    ASSERT_EQ(end.reasons.size(), 1u);
    EXPECT_NE(end.reasons[0].find("no sessions today"), std::string::npos) << "the failure's report is the reason";
    EXPECT_EQ(GetSessionXID(), 0);
    EXPECT_TRUE(Sessions().empty());
    ASSERT_EQ(LoggedTexts().size(), 1u);
    EXPECT_NE(LoggedTexts()[0].find("no sessions today"), std::string::npos);
    EXPECT_EQ(Column("SELECT count(*) FROM tblDBTempObjects"), (Texts{"0"}));
    EXPECT_EQ(widgets::Display.JAZ_ClearWidgetCollectionMode, "");  // settings not read
}

// The Part's missing script creates nothing, and start-up goes on with what the others made.
TEST_F(StockStartup, AMissingScriptCreatesNothingAndTheSessionStaysOpen) {
    Exec("DELETE FROM tblTextContainer WHERE Label = 'SPSess_ChgCalc1'");
    testing::ProcessEndCatcher end;
    Start();
    const std::string session = std::to_string(GetSessionXID());
    ASSERT_NE(GetSessionXID(), 0);
    EXPECT_TRUE(end.codes.empty());
    EXPECT_EQ(Column("SELECT Terminated FROM tblDBSessions"), (Texts{"0"}));
    EXPECT_EQ(Column("SELECT proname FROM pg_proc WHERE proname LIKE 'sp_qor_calc%_" + session + "' ORDER BY proname"),
              (Texts{"sp_qor_calclevycharges_" + session, "sp_qor_calcpackingcharges_" + session}));
    EXPECT_TRUE(LoggedTexts().empty());

    End_ODBC_Connection();
    EXPECT_EQ(Column("SELECT Terminated FROM tblDBSessions"), (Texts{"0"}));  // never ended
}

// A script that fails is reported and the next ones still run; then the session, whose names
// may now hold objects that it did not make, ends with its objects, and start-up is refused.
TEST_F(StockStartup, FailingScriptsEndTheSessionAndTheStartUp) {
    Exec(
        "UPDATE tblTextContainer SET text = 'SELECT no_such_column FROM tblThisDatabase' "
        "WHERE Label IN ('SPSess_ChgCalc', 'SPSess_ChgCalc2')");
    testing::ProcessEndCatcher end;
    Start();
    EXPECT_EQ(end.codes, (std::vector<int>{kStartupRefusedExitCode}));
    EXPECT_EQ(end.reasons, (Texts{ObjectsNotMadeText()}));
    EXPECT_EQ(GetSessionXID(), 0);
    EXPECT_EQ(Column("SELECT Terminated FROM tblDBSessions"), (Texts{"1"}));
    EXPECT_EQ(Column("SELECT count(*) FROM tblDBTempObjects"), (Texts{"0"}));
    EXPECT_EQ(Column("SELECT count(*) FROM pg_proc WHERE pronamespace = 'session_objects'::regnamespace"),
              (Texts{"0"}));
    const Texts logged = LoggedTexts();
    ASSERT_EQ(logged.size(), 3u) << "each failing script, then the refusal";
    EXPECT_NE(logged[1].find("no_such_column"), std::string::npos) << "the last script ran too";
    EXPECT_NE(logged[2].find("could not all be made"), std::string::npos) << logged[2];
    EXPECT_EQ(widgets::Display.JAZ_ClearWidgetCollectionMode, "");  // settings not read
}

TEST_F(StockStartup, TheStoredScriptsCreateTheThreeChargeProcedures) {
    Start();
    const std::string session = std::to_string(GetSessionXID());
    // In the schema of the sessions' own objects, which only the terminals' sessions search.
    EXPECT_EQ(Column("SELECT pronamespace::regnamespace || '.' || proname || ' ' || prokind::text FROM pg_proc "
                     "WHERE proname LIKE 'sp_qor_calc%_" +
                     session + "' ORDER BY proname"),
              (Texts{"session_objects.sp_qor_calccarrierlegcharges_" + session + " p",
                     "session_objects.sp_qor_calclevycharges_" + session + " p",
                     "session_objects.sp_qor_calcpackingcharges_" + session + " p"}));
    EXPECT_TRUE(LoggedTexts().empty());
}

struct SettingsCase {
    const char* name;
    const char* sql;  // run before start-up
    widgets::DisplaySettings expected;
    size_t reports;
};

void PrintTo(const SettingsCase& c, std::ostream* os) { *os << c.name; }

class DisplaySettingsRead : public StockStartup, public ::testing::WithParamInterface<SettingsCase> {};

widgets::DisplaySettings Settings(float hLabel, float hOther, int16_t vScale, int16_t hOff, int16_t vOff, bool caps,
                                  bool termWidth, int16_t absWidth, const char* font, int16_t size, const char* mode) {
    widgets::DisplaySettings d;
    d.JAZ_HScaleLabel = hLabel;
    d.JAZ_HScaleOther = hOther;
    d.JAZ_VScale = vScale;
    d.JAZ_HOffset = hOff;
    d.JAZ_VOffset = vOff;
    d.JAZ_CapitaliseAll = caps;
    d.JAZ_RestrictToTermWidth = termWidth;
    d.JAZ_RestrictToAbsWidth = absWidth;
    d.JAZ_SetFontName = font;
    d.JAZ_SetFontSize = size;
    d.JAZ_ClearWidgetCollectionMode = mode;
    return d;
}

TEST_P(DisplaySettingsRead, ValuesDefaultsAndFailedReads) {
    const SettingsCase& c = GetParam();
    BreakSchema(c.sql);  // the last two cases take columns, or the table, away
    widgets::CaptionBlankReplacement = "_";
    Start();
    const widgets::DisplaySettings& d = widgets::Display;
    const widgets::DisplaySettings& e = c.expected;
    EXPECT_EQ(d.JAZ_HScaleLabel, e.JAZ_HScaleLabel);
    EXPECT_EQ(d.JAZ_HScaleOther, e.JAZ_HScaleOther);
    EXPECT_EQ(d.JAZ_VScale, e.JAZ_VScale);
    EXPECT_EQ(d.JAZ_HOffset, e.JAZ_HOffset);
    EXPECT_EQ(d.JAZ_VOffset, e.JAZ_VOffset);
    EXPECT_EQ(d.JAZ_CapitaliseAll, e.JAZ_CapitaliseAll);
    EXPECT_EQ(d.JAZ_RestrictToTermWidth, e.JAZ_RestrictToTermWidth);
    EXPECT_EQ(d.JAZ_RestrictToAbsWidth, e.JAZ_RestrictToAbsWidth);
    EXPECT_EQ(d.JAZ_SetFontName, e.JAZ_SetFontName);
    EXPECT_EQ(d.JAZ_SetFontSize, e.JAZ_SetFontSize);
    EXPECT_EQ(d.JAZ_ClearWidgetCollectionMode, e.JAZ_ClearWidgetCollectionMode);
    EXPECT_EQ(widgets::CaptionBlankReplacement, "");
    EXPECT_EQ(LoggedTexts().size(), c.reports);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DisplaySettingsRead,
    ::testing::Values(
        SettingsCase{"Given",
                     "INSERT INTO tblSharedGlobal (SharedGlobalID, JAZ_HScaleLabel, JAZ_HScaleOther, JAZ_VScale, "
                     "JAZ_HOffset, JAZ_VOffset, JAZ_CapitaliseAll, JAZ_RestrictToTermWidth, JAZ_RestrictToAbsWidth, "
                     "JAZ_SetFontName, JAZ_SetFontSize, JAZ_ClearWidgetCollectionMode) "
                     "VALUES (1, 1.5, 2, 3, 4, 5, 1, 0, 30, 'Mono', 12, 'A')",
                     Settings(1.5f, 2, 3, 4, 5, true, false, 30, "Mono", 12, "A"), 0},
        SettingsCase{"NullColumns", "INSERT INTO tblSharedGlobal (SharedGlobalID) VALUES (1)",
                     Settings(1, 1, 1, 0, 0, false, true, 0, "", 10, "S"), 0},
        SettingsCase{"NoRow", "SELECT 1", Settings(1, 1, 1, 0, 0, false, true, 0, "", 10, "S"), 0},
        // A failed read gives Empty, not Null: 0, not the default; the mode's failure is silent.
        SettingsCase{"MissingColumns",
                     "ALTER TABLE tblSharedGlobal DROP COLUMN JAZ_SetFontSize, DROP COLUMN JAZ_RestrictToTermWidth, "
                     "DROP COLUMN JAZ_ClearWidgetCollectionMode",
                     Settings(1, 1, 1, 0, 0, false, false, 0, "", 0, ""), 2},
        SettingsCase{"FailedReads", "DROP TABLE tblSharedGlobal CASCADE",
                     Settings(0, 0, 0, 0, 0, false, false, 0, "", 0, ""), 10}),
    [](const ::testing::TestParamInfo<SettingsCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ostrel::stockgen
