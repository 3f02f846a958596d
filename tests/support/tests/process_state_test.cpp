// ResetProcessState: whatever a test leaves in the process, the next test starts from the
// first state.
#include "tests/support/process_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/db/gendb.h"
#include "foundation/session/login.h"
#include "foundation/session/owner_defaults.h"
#include "foundation/session/password_cipher.h"
#include "foundation/session/startup.h"
#include "foundation/tables/db_tools.h"
#include "foundation/values/process_values.h"
#include "foundation/values/report.h"
#include "platform/rfterm/testing.h"
#include "terminal/text/rfw_global.h"
#include "tests/support/pg_connection.h"
#include "tests/support/test_database.h"

namespace ostrel {
namespace {

using Texts = std::vector<std::string>;

// Leaves a value other than the first in everything that the reset covers, the way the
// programs do: a session, a login, defaults, a cached query, a decoded event, a busy terminal.
void LeaveEverythingUsed(const testsupport::TestDatabase& db) {
    ASSERT_NE(ODBC_Connection(db.connection_string(), true), nullptr);
    ApplicationTag = "T";
    SessionXIDValue = 42;
    JAZ_LogAllSQL = true;
    OwnerEntityIDValue = 200;
    LoginUserID = 5;
    LoginDatabaseID = 7;
    OwnerDefaultsList.AddRecordSet(false, "SELECT 101 AS JAZPalletNSID");
    PkDefaultsList.AddRecordSet(false, "SELECT 300 AS DefPackerLocationID");
    SysDefaultsList.AddRecordSet(false, "SELECT 105 AS DefProcLotNS");
    JAZPalletNSID = 101;
    JAZPalletItemTypeID = 100100;
    JAZFloorLocationID = 300;
    DefRemotePackerShedTag = "SHED2";
    JAZBarcodeFormatStr = "EAN";
    DefRemoteUseEmployeeStr = true;
    JAZ_LogScans = true;
    JAZ_LogNumberStreams = true;
    JAZ_LogGeneral = true;
    InitArray();
    DBToolsCache().CacheSqlAsVBList("SELECT 1", false);

    rfterm::DeviceSetup wide;
    wide.cols = 40;
    rfterm::UseScript({rfterm::Event::Key("7"), rfterm::Event::Enter()}, wide);
    ScreenColCount = 40;
    clRFW_Global& g = clRFW_Global::Instance();
    ASSERT_TRUE(g.GetEventDetails());
    g.LastFieldWidgetID = 3;
    g.CustomErrCode = 4;
    g.LogFileName = "scan.log";
    SetReportSink({});  // a test that silenced the logger
}

TEST(ResetProcessState, PutsEveryValueBackAtItsFirstState) {
    testsupport::TestDatabase db;
    LeaveEverythingUsed(db);

    testsupport::ResetProcessState();

    EXPECT_EQ(ApplicationTag, "");
    EXPECT_EQ(SessionXIDValue, 0);
    EXPECT_FALSE(JAZ_LogAllSQL);
    EXPECT_EQ(OwnerEntityIDValue, 0);
    EXPECT_EQ(LoginUserID, 0);
    EXPECT_EQ(LoginDatabaseID, 0);
    EXPECT_EQ(OwnerDefaultsList.GetTotalCount(), 0);
    EXPECT_EQ(PkDefaultsList.GetTotalCount(), 0);
    EXPECT_EQ(SysDefaultsList.GetTotalCount(), 0);
    EXPECT_EQ(JAZPalletNSID, 0);
    EXPECT_EQ(JAZPalletItemTypeID, 0);
    EXPECT_EQ(JAZFloorLocationID, 0);
    EXPECT_EQ(DefRemotePackerShedTag, "");
    EXPECT_EQ(JAZBarcodeFormatStr, "");
    EXPECT_FALSE(DefRemoteUseEmployeeStr);
    EXPECT_FALSE(JAZ_LogScans);
    EXPECT_FALSE(JAZ_LogNumberStreams);
    EXPECT_FALSE(JAZ_LogGeneral);
    EXPECT_EQ(CipherTableValues(), CipherTable{});
    EXPECT_EQ(DBToolsCache().Count(), 0);

    const clRFW_Global& g = clRFW_Global::Instance();
    EXPECT_EQ(g.LastInput, "");
    EXPECT_EQ(g.LastInputType, 0);
    EXPECT_EQ(g.LastWidgetID, 0);
    EXPECT_EQ(g.LastBarcodeType, 0);
    EXPECT_EQ(g.LastBarcodeTypeStr, "");
    EXPECT_EQ(g.LastInputTypeStr, "");
    EXPECT_EQ(g.InputBuffer, "");
    EXPECT_EQ(g.LastFieldWidgetID, 0);
    EXPECT_EQ(g.CustomErrCode, 0);
    EXPECT_EQ(g.LogFileName, "");

    // A fresh script terminal of the first size, with nothing queued or written yet.
    EXPECT_EQ(ScreenColCount, 20);
    EXPECT_EQ(ScreenRowCount, 16);
    EXPECT_EQ(rfterm::ScreenRow(0), std::string(20, ' '));
    EXPECT_EQ(rfterm::CurrentScript().Remaining(), 0u);
    EXPECT_EQ(rfterm::TranscriptLines(), Texts{});

    // The shared connection is closed, and the logger takes reports again.
    const testsupport::PgConnection look(db);
    EXPECT_EQ(look.Column("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() AND pid <> "
                          "pg_backend_pid()"),
              Texts{"0"});
    ASSERT_NE(ODBC_Connection(db.connection_string(), true), nullptr);
    LogError("after the reset");
    EXPECT_EQ(look.LoggedTexts(), Texts{"JAZ::'after the reset'"});
    testsupport::ResetProcessState();
}

}  // namespace
}  // namespace ostrel
