#include "foundation/session/startup.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "foundation/db/gendb.h"
#include "foundation/session/error_log.h"
#include "foundation/session/lost_session_work.h"
#include "foundation/session/password_cipher.h"
#include "foundation/values/helpers.h"
#include "foundation/values/process_values.h"
#include "platform/os/trim.h"
#include "platform/rfterm/terminal.h"

namespace ostrel {
namespace {

constexpr const char* kSource = "vba Session Management:";

// The reason as standard error shows it: each line of the error log's text a line of its own.
void WriteReason(const std::string& reason) {
    std::string lines = ReplaceChars(StripSecrets(reason), "\r", "\n");
    if (lines.empty()) return;
    if (lines.back() != '\n') lines += '\n';
    std::fputs(lines.c_str(), stderr);
}

ProcessEnd& EndHook() {
    static ProcessEnd end = [](int exitCode, const std::string& reason) {
        // Whoever started the program reads why it ended once the terminal is theirs again: the
        // box was shown for two seconds only, and the error log is a table they may not know.
        rfterm::ReleaseTerminal();
        WriteReason(reason);
        std::exit(exitCode);
    };
    return end;
}

void EndProcess(const std::string& reason) { EndHook()(kStartupRefusedExitCode, reason); }

// The object header of a chunk: its second and third "--" fields (name, type). A field that
// no further "--" closes runs to the end of the chunk; a field that is not there counts as "".
std::string HeaderField(const std::string& chunk, int n) {
    size_t start = 0;
    for (int i = 0; i < n; ++i) {
        size_t at = chunk.find("--", start);
        if (at == std::string::npos) return "";
        start = at + 2;
    }
    size_t end = chunk.find("--", start);
    return end == std::string::npos ? chunk.substr(start) : chunk.substr(start, end - start);
}

}  // namespace

ProcessEnd SetProcessEnd(ProcessEnd end) { return std::exchange(EndHook(), std::move(end)); }

std::string UpdateAddress() {
    const char* setting = std::getenv("OSTREL_UPDATE_ADDRESS");
    return setting && *setting ? setting : kUpdateAddress;
}

std::string VersionMismatchText(const std::string& versionRead, const std::string& numberLead) {
    return std::string("Version mismatch error !") + "\r" + "JAZ client version is: " + numberLead +
           std::to_string(kExpectedDatabaseVersion) + "\r" + "QOR SQL Server database version is: " + versionRead +
           "\r" + "An update may be downloaded from " + UpdateAddress() + "\r" +
           "Please contact your system administrator.";
}

std::string OtherRoleText() {
    return std::string("This program must sign in as the terminals' role:") + "\r" +
           "the role it signed in as cannot reach its session's objects." + "\r" +
           "Please contact your system administrator.";
}

std::string ObjectsNotMadeText() {
    return "The session's own database objects could not all be made (the error log holds why): the program "
           "stops.";
}

void RefuseStartup(const std::string& reason) {
    LogError(reason);
    EndProcess(reason);
}

void EndStartupWithoutSession() { EndProcess(LastErrorReport()); }

void EndStartupWithoutObjects() {
    DropAllSessionObjects();
    RefuseStartup(ObjectsNotMadeText());
    SessionXIDValue = 0;  // should the end return (a test's): the session has ended
}

bool SessionObjectsReachable() {
    // One round trip: the terminals' role reaches its schema and holds nothing of what
    // db/terminal_role.sql takes from it. Membership counts whether inherited or not: a planted
    // function may SET ROLE. Temporary schemas are every role's own.
    static constexpr const char* kTerminalsRoleOnly =
        "SELECT 'session_objects' = ANY (current_schemas(false)) AND has_schema_privilege('session_objects', "
        "'CREATE') AND NOT (r.rolsuper OR r.rolcreaterole OR r.rolcreatedb OR r.rolreplication OR r.rolbypassrls) "
        "AND NOT has_database_privilege(current_database(), 'CREATE') "
        "AND NOT EXISTS (SELECT 1 FROM pg_namespace n WHERE n.nspname <> 'session_objects' "
        "AND n.nspname !~ '^pg_(toast_)?temp_' AND has_schema_privilege(n.oid, 'CREATE')) "
        "AND NOT EXISTS (SELECT 1 FROM pg_auth_members m WHERE m.member = r.oid) "
        "AND NOT pg_has_role((SELECT c.relowner FROM pg_class c WHERE c.oid = 'public.tblitems'::regclass), 'MEMBER') "
        "FROM pg_roles r WHERE r.rolname = current_user";
    // A failed read (Empty, reported where it failed) is refused too, as the stations refuse a
    // version that cannot be read.
    const Variant reachable = ReturnRecVal(kTerminalsRoleOnly);
    if (!reachable.IsEmpty() && !reachable.IsNull() && reachable.ToBool()) return true;
    RefuseStartup(OtherRoleText());
    return false;
}

void App_Startup(const std::string& connectionString, const std::string& applicationTag, EventLogPosting posting) {
    ApplicationTag = applicationTag;
    InstallErrorLogger(posting);

    ODBC_Connection(connectionString);
    Sync_Recs();

    // A null version counts as 0; a failed read (Empty) is shown as the empty text.
    Variant version = nz(ReturnRecVal("SELECT ThisDbJazMatchVer FROM tblThisDatabase"), Variant(0));
    bool versionOk = false;
    try {
        versionOk = !version.IsEmpty() && version.ToDouble() == kExpectedDatabaseVersion;
    } catch (...) {
        versionOk = false;  // a version that is not a number is not ours
    }
    if (!versionOk) {
        std::string shown;
        try {
            shown = version.ToText();
        } catch (...) {}
        RefuseStartup(VersionMismatchText(shown));
        return;
    }

    if (!SessionObjectsReachable()) return;
    InitArray();
    if (!CreateSession(kSessionName)) {
        // Without a session number every later row and per-session object would be shared
        // with any other program in the same state: stop here as for a mismatch.
        EndStartupWithoutSession();
        return;
    }
    if (!CreateSessionTables()) EndStartupWithoutObjects();
}

std::string SessionConnectionName(int32_t sessionXID) { return "ostrel session " + std::to_string(sessionXID); }

bool CreateSession(const std::string& sessionName) {
    try {
        int32_t id = GetNextAutoID("Session");
        if (id <= 0) return false;  // -1: not in the meta table; 0: the draw failed (both reported)
        // Claimed before the row is there, so that a program starting meanwhile never takes
        // this session for one whose program has gone.
        SetConnectionName(SessionConnectionName(id));
        SetClaimedSession(id);
        // A session whose row was never written has no number: nothing may be keyed by it.
        if (!ODBC_RunSQL("INSERT INTO tblDBSessions  (SessionXID, LocalHumanIDCode, Terminated)  SELECT " +
                         std::to_string(id) + ", " + q(Variant(LeftChars(sessionName, 39))) + ", 0 "))
            return false;
        SessionXIDValue = id;
        // Programs killed on the way (a power cut, a closed window) never ended their sessions:
        // their work rows go now.
        ClearLostSessionWork();
        return true;
    } catch (...) {
        // The answer is read after the failure: a number drawn before it still makes a session.
        ReportCaughtDetails(std::string(kSource) + "CreateSession");
        return SessionXIDValue > 0;
    }
}

bool CreateSessionTables() {
    return Trapped(std::string(kSource) + "CreateSessionTables", false,
                   [&] { return ProcessSpScript(kSessionScriptLabel); });
}

std::vector<ScriptChunk> SplitSessionScript(const std::string& script, int32_t sessionXID) {
    std::vector<ScriptChunk> chunks;
    const std::string tag = "%%SessXIDTag%%";
    const std::string session = std::to_string(sessionXID);
    size_t start = 0;
    while (start <= script.size()) {
        size_t at = FindNoCase(script, "//go", start);
        size_t end = at == std::string::npos ? script.size() : at;
        std::string chunk(os::Trim(std::string_view(script).substr(start, end - start), os::kBlanks));
        if (!chunk.empty()) {
            chunk = ReplaceChars(chunk, tag, session);
            chunks.push_back({HeaderField(chunk, 1), HeaderField(chunk, 2), chunk});
        }
        if (at == std::string::npos) break;
        start = at + 4;
    }
    return chunks;
}

bool ProcessSpScript(const std::string& label) {
    return Trapped(std::string(kSource) + "ProcessSpScript", false, [&] {
        std::string script = GetContainedText(label);
        if (script.empty()) return true;
        const std::string session = std::to_string(GetSessionXID());
        bool allRan = true;
        for (const ScriptChunk& chunk : SplitSessionScript(script, GetSessionXID())) {
            allRan =
                ODBC_RunSQL("INSERT INTO tblDBTempObjects  (ObjectName, ObjectType, SessionXID)  VALUES (" +
                            q(Variant(chunk.objectName)) + "," + q(Variant(chunk.objectType)) + "," + session + ")") &&
                allRan;
            allRan = ODBC_RunSQL(chunk.sql) && allRan;
        }
        return allRan;
    });
}

std::string GetContainedText(const std::string& label) {
    return Trapped(std::string(kSource) + "GetContainedText", std::string(), [&]() -> std::string {
        Variant text = ReturnRec("SELECT text FROM tblTextContainer WHERE Label=" + q(Variant(label)));
        return text.IsNull() ? std::string() : text.ToText();
    });
}

void DropAllSessionObjects() {
    Trapped(std::string(kSource) + "DropAllSessionObjects()", [&] {
        ODBC_RunSQL("UPDATE tblDBSessions SET Terminated=1 WHERE SessionXID IN (" + std::to_string(GetSessionXID()) +
                    ")");
        ODBC_RunSQL("SELECT sp_lib_ScratchTempObjects()");
    });
}

}  // namespace ostrel
