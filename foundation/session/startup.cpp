#include "foundation/session/startup.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <utility>

#include "foundation/db/gendb.h"
#include "foundation/db/sql_literal.h"
#include "foundation/session/error_log.h"
#include "foundation/session/lost_session_work.h"
#include "foundation/session/password_cipher.h"
#include "foundation/values/helpers.h"
#include "foundation/values/process_values.h"
#include "platform/os/event_log.h"
#include "platform/os/shown_text.h"
#include "platform/os/trim.h"
#include "platform/rfterm/terminal.h"

namespace ostrel {
namespace {

constexpr const char* kSource = "vba Session Management:";

// The reason as standard error shows it: each line of the error log's text (lines end at a
// carriage return) a line of its own, and whatever else a terminal would act on written out, a
// line feed among them: the text may carry names that a terminal of the pack-house chose.
void WriteReason(const std::string& reason) {
    const std::string text = StripSecrets(reason);
    std::string shown;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = std::min(text.find('\r', start), text.size());
        shown += os::ShownText(std::string_view(text).substr(start, end - start)) + "\n";
        start = end + 1;
    }
    std::fputs(shown.c_str(), stderr);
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

// 32 random hexadecimal digits: the key of a session's row.
std::string NewSessionKey() {
    std::random_device random;
    std::string key;
    for (int i = 0; i < 4; ++i) {
        char part[9];
        std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(random()));
        key += part;
    }
    return key;
}

}  // namespace

std::string SessionNotOwnText() {
    return "This program's session is not in the database it reached (the database was loaded anew, say): the "
           "program stops.";
}

void EndSessionNotOwn() {
    // Nothing goes to the error log: that is a table of the database that is not the session's.
    os::WriteEventLog(SessionNotOwnText());
    EndHook()(kStartupRefusedExitCode, SessionNotOwnText());
}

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

std::string OtherRoleText(const std::string& whatFailed) {
    return std::string("This program must sign in as the terminals' role:") + "\r" + whatFailed + "\r" +
           "Please contact your system administrator.";
}

std::string ConnectionFailedText(const std::string& why) {
    return std::string("The program could not connect to the database:") + "\r" +
           (why.empty() ? std::string("(no reason was given)") : why);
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

void EndStartupWithoutConnection() { EndProcess(ConnectionFailedText(LastConnectFailure())); }

void EndStartupWithoutObjects() {
    DropAllSessionObjects();
    RefuseStartup(ObjectsNotMadeText());
    SessionXIDValue = 0;  // should the end return (a test's): the session has ended
}

bool SessionObjectsReachable() {
    // The first statement of the session, in one round trip: what keeps the role signed in as
    // from being the terminals' role, as db/terminal_role.sql makes it, a line for each cause
    // with what mends it; the empty text when nothing does. Everything it calls is named by its
    // schema. Membership counts whether inherited or not: a planted function may SET ROLE.
    // Temporary schemas are every role's own. The schema's owner, or a role that may act as it,
    // is told only to sign in as the terminals' role: the other mends are for a terminals' role,
    // and the grants file, run for the owner, stops.
    static constexpr const char* kWhatFails =
        "SELECT CASE WHEN r.rolsuper THEN pg_catalog.format('role %I is a superuser: sign in as the terminals'' "
        "role.', "
        "r.rolname) WHEN pg_catalog.pg_has_role(c.relowner, 'MEMBER') THEN pg_catalog.format('role %I owns the "
        "schema''s tables: sign in as the terminals'' role.', r.rolname) ELSE pg_catalog.concat_ws(E'\\r', "
        "CASE WHEN n.oid IS NULL THEN pg_catalog.format('role %I finds no schema session_objects in database %I (older "
        "schema files loaded it): load today''s schema.', r.rolname, pg_catalog.current_database()) "
        "WHEN NOT pg_catalog.has_schema_privilege(n.oid, 'CREATE') THEN pg_catalog.format('role %I may not create in "
        "schema session_objects: run db/terminal_role.sql for it.', r.rolname) END, "
        "(SELECT pg_catalog.format('role %I has %s: take that back (ALTER ROLE), or sign in as the terminals'' role.', "
        "r.rolname, pg_catalog.string_agg(a.attribute, ', ')) FROM (VALUES (r.rolcreaterole, 'CREATEROLE'), "
        "(r.rolcreatedb, 'CREATEDB'), (r.rolreplication, 'REPLICATION'), (r.rolbypassrls, 'BYPASSRLS')) AS a (held, "
        "attribute) WHERE a.held HAVING pg_catalog.count(*) > 0), "
        "(SELECT pg_catalog.format('role %I is a member of %s: take the membership back (REVOKE %s FROM %I).', "
        "r.rolname, pg_catalog.string_agg(pg_catalog.quote_ident(g.rolname), ', ' ORDER BY g.rolname), "
        "pg_catalog.string_agg(pg_catalog.quote_ident(g.rolname), ', ' ORDER BY g.rolname), r.rolname) "
        "FROM pg_catalog.pg_auth_members m JOIN pg_catalog.pg_roles g ON g.oid = m.roleid WHERE m.member = r.oid "
        "HAVING pg_catalog.count(*) > 0), "
        "CASE WHEN pg_catalog.has_database_privilege(pg_catalog.current_database(), 'CREATE') THEN "
        "pg_catalog.format('role %I may create schemas in database %I: run db/terminal_role.sql (the administrator "
        "must own the database).', r.rolname, pg_catalog.current_database()) END, "
        "(SELECT pg_catalog.format('role %I may create objects in schema %s: run db/terminal_role.sql.', r.rolname, "
        "pg_catalog.string_agg(pg_catalog.quote_ident(o.nspname), ', ' ORDER BY o.nspname)) "
        "FROM pg_catalog.pg_namespace o WHERE o.nspname <> 'session_objects' AND o.nspname !~ '^pg_(toast_)?temp_' "
        "AND pg_catalog.has_schema_privilege(o.oid, 'CREATE') HAVING pg_catalog.count(*) > 0)) END "
        "FROM pg_catalog.pg_roles r LEFT JOIN pg_catalog.pg_namespace n ON n.nspname = 'session_objects' "
        "LEFT JOIN pg_catalog.pg_class c ON c.oid = pg_catalog.to_regclass('public.tblitems') "
        "WHERE r.rolname = CURRENT_USER";
    const Variant whatFails = ReturnRecVal(kWhatFails);
    if (whatFails.IsText() && whatFails.StringRef().empty()) return true;
    // A failed read (Empty, reported where it failed) is refused too, as the stations refuse a
    // version that cannot be read.
    RefuseStartup(OtherRoleText(whatFails.IsText() ? whatFails.StringRef()
                                                   : std::string("its role could not be checked (the error log "
                                                                 "holds why).")));
    return false;
}

bool SessionObjectsAreOwn() {
    // Each name the session recorded holds the one routine it made there: another under the
    // same name, of other argument types, is code the session did not make. Named in the
    // error log (as a failed CREATE is), all of the name's routines, as the server writes them.
    const Variant others = ReturnRecVal(
        "SELECT coalesce(pg_catalog.string_agg(p.oid::pg_catalog.regprocedure::pg_catalog.text, ', ' "
        "ORDER BY p.oid), '') FROM tblDBTempObjects o JOIN pg_catalog.pg_proc p ON p.proname = "
        "pg_catalog.lower(pg_catalog.regexp_replace(o.ObjectName::pg_catalog.text, '^session_objects\\.', '', 'i')) "
        "WHERE o.SessionXID = " +
        sql::Number(GetSessionXID()) +
        " AND p.pronamespace = "
        "'session_objects'::pg_catalog.regnamespace AND p.proname IN (SELECT q.proname FROM pg_catalog.pg_proc q "
        "WHERE q.pronamespace = p.pronamespace GROUP BY q.proname HAVING pg_catalog.count(*) > 1)");
    if (!others.IsText()) return false;  // not read: reported where it failed
    if (others.StringRef().empty()) return true;
    LogError("More than one routine under the session's own names, where it made one: " + others.StringRef());
    return false;
}

void App_Startup(const std::string& connectionString, const std::string& applicationTag, EventLogPosting posting) {
    ApplicationTag = applicationTag;
    InstallErrorLogger(posting);

    if (!ODBC_Connection(connectionString)) {
        EndStartupWithoutConnection();
        return;
    }
    Sync_Recs();
    // The role first: no other statement runs for a role that could run what a terminal planted.
    if (!SessionObjectsReachable()) return;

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

    InitArray();
    if (!CreateSession(kSessionName)) {
        // Without a session number every later row and per-session object would be shared
        // with any other program in the same state: stop here as for a mismatch.
        EndStartupWithoutSession();
        return;
    }
    MakeSessionObjects(CreateSessionTables);
}

bool MakeSessionObjects(std::function<bool()> make) {
    if (!make()) {
        EndStartupWithoutObjects();
        return false;
    }
    SetClaimTakenAgain([make, session = GetSessionXID()] {
        if (GetSessionXID() != session) return;  // the session ended, or another began
        // A sweep drops a session's objects and their records together. A read that fails
        // (the connection lost again) is not reported here: the statement that asked for the
        // connection meets the loss, and the next claim taken again looks once more.
        const Variant swept = ReturnRecVal("SELECT (NOT EXISTS (SELECT 1 FROM tblDBTempObjects WHERE SessionXID = " +
                                               sql::Number(session) + "))::pg_catalog.text",
                                           false, true);
        if (swept.IsText() && swept.StringRef() == "true" && !make()) EndStartupWithoutObjects();
    });
    return true;
}

std::string SessionObjectName(const std::string& prefix) {
    return std::string(kSessionObjectsSchema) + "." + prefix + std::to_string(GetSessionXID());
}

std::string SessionConnectionName(int32_t sessionXID) { return "ostrel session " + std::to_string(sessionXID); }

bool CreateSession(const std::string& sessionName) {
    try {
        int32_t id = GetNextAutoID("Session");
        if (id <= 0) return false;  // -1: not in the meta table; 0: the draw failed (both reported)
        // Claimed before the row is there, so that a program starting meanwhile never takes
        // this session for one whose program has gone.
        SetConnectionName(SessionConnectionName(id));
        SetSessionNotOwn(EndSessionNotOwn);
        SetClaimedSession(id);
        // A session whose row was never written has no number: nothing may be keyed by it.
        if (!ODBC_RunSQL("INSERT INTO tblDBSessions  (SessionXID, LocalHumanIDCode, Terminated)  SELECT " +
                         std::to_string(id) + ", " + q(Variant(LeftChars(sessionName, 39))) + ", 0 "))
            return false;
        // The row's key tells the program's later connections that the row is theirs: a
        // database loaded anew hands the same numbers out again.
        const std::string key = NewSessionKey();
        if (!ODBC_RunSQL("UPDATE tblDBSessions SET SessionKey = " + sql::TypedText(key) +
                         " WHERE SessionXID = " + std::to_string(id)))
            return false;
        SetClaimedSessionKey(key);
        SessionXIDValue = id;
        // What a program that had this number in an earlier database left under it goes
        // before the session makes its own.
        ODBC_RunSQL("SELECT public.sp_lib_ClearLeftSessionObjects(" + sql::Typed(sql::Number(id), "bigint") + ")");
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
                   [&] { return ProcessSpScript(kSessionScriptLabel) && SessionObjectsAreOwn(); });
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
