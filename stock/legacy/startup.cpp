#include "stock/legacy/startup.h"

#include "foundation/db/gendb.h"
#include "foundation/session/error_log.h"
#include "foundation/session/password_cipher.h"
#include "foundation/session/startup.h"
#include "foundation/values/helpers.h"
#include "foundation/values/process_values.h"
#include "foundation/values/report.h"
#include "terminal/widgets/message_boxes.h"

namespace ostrel::stockgen {
namespace {

// The version as a 16-bit integer: Null, a failed read and a text that is no number all read
// as 0, the version of a database that cannot be reached.
int16_t VersionNumber(const Variant& version) {
    try {
        return version.IsEmpty() ? int16_t{0} : version.ToInteger();
    } catch (...) {
        return 0;
    }
}

}  // namespace

void App_Startup(const std::string& connectionString, const std::string& appName) {
    ApplicationTag = appName;
    // The later generation's logger (no event-log entry), its box the widget toolkit's, led by "False".
    InstallErrorLogger(EventLogPosting::None, {true, widgets::ShowErrorBox});

    // Without a connection there is nothing to go on with: the login could read no user.
    if (!ODBC_Connection(connectionString)) {
        EndStartupWithoutConnection();
        return;
    }
    Sync_Recs();
    // The role first: no other statement runs for a role that could run what a terminal planted.
    // Unlike a mismatch this one ends the process: every write that calls the session's
    // functions would fail.
    if (!SessionObjectsReachable()) return;

    const int16_t version =
        VersionNumber(nz(ReturnRecVal("SELECT ThisDbJazMatchVer FROM tblThisDatabase"), Variant(0)));
    if (version != kExpectedDatabaseVersion) {
        // Stock control goes on without a session: the login then runs without the cipher.
        LogError(VersionMismatchText(std::to_string(version)));
        return;
    }
    InitArray();
    // Without a session, or with one whose objects were not all made, the screens would call
    // functions named after session 0 or a name that another program could have planted: both
    // end the start-up, as the stations do.
    if (!CreateSession(kSessionName)) {
        EndStartupWithoutSession();
        return;
    }
    if (!MakeSessionObjects(CreateSessionObjects)) return;
    ReadDisplaySettings();
}

bool CreateSessionObjects() {
    return Trapped("vba Session Management:CreateSessionObjects()", false, [&] {
        bool allRan = true;
        for (const char* label : kSessionScriptLabels) allRan = ProcessSpScript(label) && allRan;
        return allRan && SessionObjectsAreOwn();
    });
}

void End_ODBC_Connection() {
    TrappedPlain("End_ODBC_Connection()", false, [] {
        ODBC_Disconnect();
        return true;
    });
}

}  // namespace ostrel::stockgen
