#pragma once
// Start-up of a station program and its database session: open the database, check its
// version, prepare the password cipher, create the session row and the session's own
// database objects from the script stored in the database; at the end, mark the session
// terminated and have the server drop its objects.
//
// Stored script format (the text of a tblTextContainer row): chunks cut at each "//go"
// (any case), each trimmed and skipped when empty; "%%SessXIDTag%%" (exact) stands for the
// session number; a chunk's header "--name--type--" names the object it creates. Each
// chunk's object is recorded in tblDBTempObjects, then the chunk is run as one batch.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/session/error_log.h"

namespace ostrel {

// The database version that these programs work with.
inline constexpr int32_t kExpectedDatabaseVersion = 1;
// The session name written by App_Startup.
inline constexpr const char* kSessionName = "JAZ:Corvendale";
// The label of the session script.
inline constexpr const char* kSessionScriptLabel = "SPSess_Summ";
// Where the version mismatch report points the operator, unless the setting
// OSTREL_UPDATE_ADDRESS names another place.
inline constexpr const char* kUpdateAddress = "https://updates.ostrel.example/";
std::string UpdateAddress();
// The exit status of a program that start-up refused (database version, no session or not all
// of its objects, another role than the terminals').
inline constexpr int kStartupRefusedExitCode = 3;

// Opens the database with the connection string (a failure ends the process,
// EndStartupWithoutConnection), keeps the application tag, checks the role signed in as
// (SessionObjectsReachable) and the database version (a mismatch is reported and ends the
// process), fills the cipher table, creates the session and its objects. A
// session that cannot be numbered ends the process in the same way, and so does one whose
// objects could not all be made (EndStartupWithoutObjects). The routines it calls report their
// failures, through the error logger it installs first (posting to the event log as posting
// says).
void App_Startup(const std::string& connectionString, const std::string& applicationTag,
                 EventLogPosting posting = EventLogPosting::Post);

// Draws the session number (auto-number table "Session") and writes the session row with
// the first 39 characters of the name. Returns false, with no row written and the session
// number left at 0, when no valid number could be drawn or the row could not be written.
// The program's connections carry the session's name (SessionConnectionName) and claim the
// session (SetClaimedSession) from before its row is written; once it is, the work rows of
// sessions whose programs went without ending them are cleared (ClearLostSessionWork).
bool CreateSession(const std::string& sessionName);
// "ostrel session " and the number: the name on the server of a session's connections.
std::string SessionConnectionName(int32_t sessionXID);

// The schema of the sessions' own objects. It is on no session's search path (every role of the
// terminals may create there), so a program calls its session's objects by it, with arguments of
// their declared types: "session_objects." + prefix + the session number.
inline constexpr const char* kSessionObjectsSchema = "session_objects";
std::string SessionObjectName(const std::string& prefix);

// The owner entity of the logged-in user; set by the login, 0 until then.
inline int32_t OwnerEntityIDValue = 0;
inline int32_t GetOwnerEntityID() { return OwnerEntityIDValue; }

// Makes the session's own objects with make (CreateSessionTables, or stock control's own); when
// they could not all be made, ends the start-up (EndStartupWithoutObjects) and returns false.
// A program away for longer than the grace period (its connection lost, its terminal out of
// reach) may come back to find them gone with its work rows: a sweep took it for gone
// (sp_lib_ClearLostSessionWork). So each time a later connection claims the session again and
// the session holds no recorded object, make runs again; should it fail, the program ends as
// the start-up would have.
bool MakeSessionObjects(std::function<bool()> make);

// Both true when every statement of the script ran (a failure is reported where it happens,
// and the script's later chunks still run); CreateSessionTables also when the session's
// routines are its own (SessionObjectsAreOwn).
bool CreateSessionTables();
bool ProcessSpScript(const std::string& label);
std::string GetContainedText(const std::string& label);
void DropAllSessionObjects();

// ---- the script format, for the runner and its tests

struct ScriptChunk {
    std::string objectName;
    std::string objectType;
    std::string sql;  // the trimmed chunk, header included, session number in place
};
std::vector<ScriptChunk> SplitSessionScript(const std::string& script, int32_t sessionXID);

// The five-line text reported on a version mismatch; versionRead is "" when the read failed.
// numberLead stands before the client's version number (the packers write a space there).
std::string VersionMismatchText(const std::string& versionRead, const std::string& numberLead = "");

// The text reported when the program signed in as a role other than the terminals': the lines
// of what failed (naming the role, the cause and what mends it) between a first line that says
// so and the line that sends the operator to the administrator.
std::string OtherRoleText(const std::string& whatFailed);
// Whether the role signed in as is the terminals' role, as db/terminal_role.sql makes it: the
// database holds the sessions' schema and the role may create there, and it holds nothing more.
// A role with more (a superuser, an attribute beyond LOGIN, CREATE on the database or in
// another schema, a member of another role, the owner of the schema's tables) would run
// whatever another terminal planted under its session's names with those rights. When not,
// or when that cannot be read, reports OtherRoleText with the causes and ends the process as a
// refused start-up (false, should the end return). The first statement after the connect, so
// that a refusal leaves nothing behind and nothing else ran for such a role.
bool SessionObjectsReachable();
// Whether every routine the session recorded is the only one under its name in the sessions'
// schema: an overload there, of other argument types, was made by someone else.
bool SessionObjectsAreOwn();

// The text that ends a start-up that could not connect: a first line that says so, then why,
// as the server or libpq said it (never a version mismatch: nothing was read).
std::string ConnectionFailedText(const std::string& why);

// The line reported when the session's own objects could not all be made.
std::string ObjectsNotMadeText();

// ---- ending a refused start-up

// Reports the reason through the error logger (its row and box), then ends the process as a
// refused start-up with the reason on standard error.
void RefuseStartup(const std::string& reason);
// A connection that could not be opened: its failure was reported where it happened (no row
// could be written); the process ends with ConnectionFailedText and the connect's reason.
void EndStartupWithoutConnection();
// A session that could not be made: its failure was reported where it happened, and that
// report is the reason the process ends with.
void EndStartupWithoutSession();
// A session whose objects could not all be made: one of its names may be held by an object
// that another program planted there, which the session must never call. The session ends
// with its objects (DropAllSessionObjects drops what it recorded under its names, such a one
// too where the role may), and start-up is refused with ObjectsNotMadeText.
void EndStartupWithoutObjects();
// The database the program reached holds its session no more, or another program's under its
// number (loaded anew while the program ran): the process ends at once with SessionNotOwnText,
// as a refused start-up does, on the event log and standard error only, running nothing more
// in that database. CreateSession installs it (SetSessionNotOwn).
void EndSessionNotOwn();
std::string SessionNotOwnText();

// What ends the process after a refusal. The default gives the terminal back, writes the
// reason on standard error (one line for each of its "\r"-separated lines) and exits with the
// given status; tests install their own to observe it. Returns the previous one.
using ProcessEnd = std::function<void(int exitCode, const std::string& reason)>;
ProcessEnd SetProcessEnd(ProcessEnd end);

}  // namespace ostrel
