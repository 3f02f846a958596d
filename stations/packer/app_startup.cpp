#include "foundation/db/gendb.h"
#include "foundation/session/error_log.h"
#include "foundation/session/password_cipher.h"
#include "foundation/session/startup.h"
#include "foundation/values/helpers.h"
#include "foundation/values/process_values.h"
#include "foundation/values/report.h"
#include "stations/packer/packer_generation.h"

namespace ostrel::packer {

namespace {

// A number as the mismatch message writes it: a space in front unless it is negative.
std::string SignedNumber(const Variant& value) {
    const double number = value.IsEmpty() ? 0 : value.ToDouble();
    return (number < 0 ? "" : " ") + Variant(number).ToText();
}

bool VersionIsOurs() {
    Variant version = nz(ReturnRecVal("SELECT ThisDbJazMatchVer FROM tblThisDatabase"), Variant(0));
    Trace("POST BackEnd_JAZ_Version, val=" + version.ToText());
    if (!version.IsEmpty() && version.ToDouble() == kExpectedDatabaseVersion) return true;
    RefuseStartup(VersionMismatchText(SignedNumber(version), " "));
    return false;
}

// Each step must have worked before the next runs: no session at all would have the packing
// screens write rows that nothing can tell apart, and a session without all its objects might
// call one that another program planted under its name. Either ends the start-up, refused.
bool StartSession() {
    InitArray();
    if (!CreateSession(kSessionName)) {
        EndStartupWithoutSession();
        return false;
    }
    Trace("POST CreateSession");
    if (!MakeSessionObjects(CreateSessionTables)) return false;
    Trace("POST CreateSessionObjects");
    return true;
}

}  // namespace

bool App_Startup(const std::string& connectionString, const std::string& applicationName) {
    return Trapped("App_Startup", false, [&] {
        ApplicationTag = applicationName;
        InstallErrorLogger();
        Trace("PRE ODBC_Connection");
        if (!ODBC_Connection(connectionString, false)) {
            // Its box has shown; whoever started the program reads why on standard error.
            EndStartupWithoutConnection();
            return false;
        }
        Trace("POST ODBC_Connection");
        Sync_Recs();
        Trace("POST Sync_Recs");
        // The role first: no other statement runs for a role that could run what a terminal planted.
        if (!SessionObjectsReachable()) return false;
        if (!VersionIsOurs()) return false;
        Trace("POST Ver Test");
        return StartSession();
    });
}

}  // namespace ostrel::packer
