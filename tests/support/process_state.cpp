/*
 * Undoes what a test left in the process by calling one reset after another, then installs the
 * logger and a script terminal.
 */
#include "tests/support/process_state.h"

#include "foundation/db/gendb.h"
#include "foundation/session/error_log.h"
#include "foundation/session/session_state.h"
#include "foundation/tables/db_tools.h"
#include "foundation/values/process_values.h"
#include "platform/rfterm/testing.h"
#include "terminal/text/rfw_global.h"

namespace ostrel::testsupport {

void ResetProcessState() {
    ResetProcessValues();
    ODBC_Disconnect();
    SetConnectionName("");
    SetClaimedSession(0);
    Sync_Recs();
    DBToolsCache().ClearCache();
    ResetSessionState();
    ResetEventState();

    InstallErrorLogger();

    // One default set-up feeds both the terminal and the screen size values, so the two agree.
    const rfterm::DeviceSetup setup;
    rfterm::UseScript({}, setup);
    ScreenColCount = static_cast<int16_t>(setup.cols);
    ScreenRowCount = static_cast<int16_t>(setup.rows);
}

}  // namespace ostrel::testsupport
