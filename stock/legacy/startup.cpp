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

// The version as a 16-bit integer: Null reads as 0; a failed read or a text that is no
// number counts as no version at all.
bool VersionMatches(const Variant& version) {
    try {
        return !version.IsEmpty() && version.ToInteger() == kExpectedDatabaseVersion;
    } catch (...) {
        return false;
    }
}

std::string Shown(const Variant& version) {
    try {
        return version.ToText();
    } catch (...) {
        return "";
    }
}

}  // namespace

void App_Startup(const std::string& connectionString, const std::string& appName) {
    ApplicationTag = appName;
    // The later generation's logger (no event-log entry), its box the widget toolkit's, led by "False".
    InstallErrorLogger(EventLogPosting::None, {true, widgets::ShowErrorBox});

    ODBC_Connection(connectionString);
    Sync_Recs();

    Variant version = nz(ReturnRecVal("SELECT ThisDbJazMatchVer FROM tblThisDatabase"), Variant(0));
    if (!VersionMatches(version)) {
        // Stock control goes on without a session: the login then runs without the cipher.
        LogError(VersionMismatchText(Shown(version)));
        return;
    }
    InitArray();
    if (!CreateSession(kSessionName)) return;  // reported; no objects without a session number
    CreateSessionObjects();
    ReadDisplaySettings();
}

void CreateSessionObjects() {
    Trapped("vba Session Management:CreateSessionObjects()", [&] {
        for (const char* label : kSessionScriptLabels) ProcessSpScript(label);
    });
}

void End_ODBC_Connection() {
    TrappedPlain("End_ODBC_Connection()", false, [] {
        ODBC_Disconnect();
        return true;
    });
}

}  // namespace ostrel::stockgen
