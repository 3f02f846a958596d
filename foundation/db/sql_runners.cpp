// The shared connection and record set, the statement runner and the readers.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/db/failure_watch.h"
#include "foundation/db/gendb.h"
#include "foundation/db/sql_literal.h"
#include "foundation/values/error.h"
#include "foundation/values/helpers.h"
#include "foundation/values/process_values.h"
#include "foundation/values/report.h"

namespace ostrel {

namespace {

std::unique_ptr<DbConnection> g_connection;
// Work that must stand apart from the transaction open on the shared connection runs here. It
// is opened when first needed and closed once the shared connection is free again.
std::unique_ptr<DbConnection> g_apartConnection;
std::string g_connectionString;          // the string of start-up, kept for reconnects
std::string g_connectionName;            // every connection's application_name, once named
int64_t g_claimedSession = 0;            // the session the shared connection claims, once known
std::string g_claimKey;                  // the key its row carries, once written ("" before)
std::function<void()> g_sessionNotOwn;   // work once a database shows the session is not ours
bool g_claimHeld = false;                // the shared connection holds that claim
bool g_reportingConnectFailure = false;  // a connect failure is being logged: do not try again meanwhile

// The claim taken again on a later connection (SetClaimTakenAgain): whether an earlier one held
// it, the work then, and whether that work is running (a claim taken again under it does not
// run it twice).
bool g_claimedBefore = false;
std::function<void()> g_claimTakenAgain;
bool g_runningClaimTakenAgain = false;

std::shared_ptr<RecordSet> g_sharedRecordSet;
ConnectFailureReport g_connectFailureReport = nullptr;
std::string g_lastConnectFailure;  // why the last connect failed, secrets taken out

RecordSet& SharedRecordSet() {
    if (!g_sharedRecordSet) g_sharedRecordSet = std::make_shared<RecordSet>();
    return *g_sharedRecordSet;
}

// Opens the shared record set for one reader and closes it on every way out, so that a
// failed reader never leaves it open for the next. Construction fails (and closes nothing)
// when another reader holds it.
class SharedRecordSetUse {
public:
    explicit SharedRecordSetUse(const std::string& sql) : rs(SharedRecordSet()) { rs.Open(sql, ODBC_Connection()); }
    ~SharedRecordSetUse() { rs.Close(); }
    SharedRecordSetUse(const SharedRecordSetUse&) = delete;
    SharedRecordSetUse& operator=(const SharedRecordSetUse&) = delete;

    RecordSet& rs;
};

// The keywords of a new connection: the kept string's, and the process's name.
std::string ConninfoForNewConnection() {
    std::string conninfo = ConnectionStringToConninfo(g_connectionString);
    if (g_connectionName.empty()) return conninfo;
    std::string quoted;
    for (const char c : g_connectionName) {
        if (c == '\'' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return conninfo + " application_name='" + quoted + "'";
}

bool SharedConnectionIsFree() { return !g_connection || !g_connection->InTransaction(); }

// The claimed session is not this program's in the database reached (loaded anew, say): the
// program acts under its number no more. The connection goes unused; the work set for it
// (the program's end) runs, and should it return, the statement that asked fails.
[[noreturn]] void SessionNotOwn() {
    g_claimedSession = 0;
    g_claimKey.clear();
    g_claimTakenAgain = nullptr;
    g_connection.reset();
    g_apartConnection.reset();
    if (g_sessionNotOwn) g_sessionNotOwn();
    throw AppError(kErrConnection, "The database holds this program's session no more");
}

// Between statements only: a claim is the layer's own work and never part of the caller's.
void ClaimSessionWhenDue() {
    if (g_claimHeld || g_claimedSession == 0 || !g_connection || g_connection->InTransaction()) return;
    const std::optional<std::string> answer = g_connection->Answer(
        "SELECT public.sp_lib_ClaimSessionIfOwn(" + sql::Typed(sql::Number(g_claimedSession), "bigint") + ", " +
        (g_claimKey.empty() ? std::string("NULL::pg_catalog.text") : sql::TypedText(g_claimKey)) + ")");
    if (answer == "-1") SessionNotOwn();
    g_claimHeld = answer == "1";
    if (!g_claimHeld || !std::exchange(g_claimedBefore, true) || !g_claimTakenAgain || g_runningClaimTakenAgain) return;
    g_runningClaimTakenAgain = true;
    try {
        g_claimTakenAgain();
    } catch (...) {
        ReportCaught("ClaimTakenAgain");
    }
    g_runningClaimTakenAgain = false;
}

// A new shared connection, in place of the one before (if any), and its claim of the session.
void OpenSharedConnection() {
    g_claimHeld = false;
    if (g_connectionString.empty()) throw AppError(kErrConnection, "No connection string given");
    g_connection = std::make_unique<DbConnection>(ConninfoForNewConnection());
    ClaimSessionWhenDue();
}

// Once the caller's transaction has ended, nothing needs a second connection.
void CloseApartConnectionWhenFree() {
    if (g_apartConnection && SharedConnectionIsFree()) g_apartConnection.reset();
}

// Whether a caught failure is reported: not when the caller asked for silence, nor when it
// follows a failure of the same work that was reported already. Call inside a catch block.
bool Reports(bool noReport) { return !noReport && !CaughtFollowsFailure(); }

void LogSqlWhenSwitchedOn(const std::string& sql, bool noLog) {
    if (JAZ_LogAllSQL && !noLog) LogString(StripSecrets(sql));
}

// Work waiting for the shared connection's transaction to end (AfterTransactionEnds).
std::vector<std::function<void()>> g_afterTransaction;
bool g_runningAfterTransaction = false;  // the work runs statements of its own

void RunWorkAfterTransaction() {
    if (g_runningAfterTransaction || g_afterTransaction.empty() || !SharedConnectionIsFree()) return;
    g_runningAfterTransaction = true;
    while (!g_afterTransaction.empty() && SharedConnectionIsFree()) {
        const std::function<void()> work = std::move(g_afterTransaction.front());
        g_afterTransaction.erase(g_afterTransaction.begin());
        try {
            work();
        } catch (...) {
            ReportCaught("AfterTransactionEnds");
        }
    }
    g_runningAfterTransaction = false;
}

}  // namespace

// ---------------------------------------------------------------- connection

DbConnection* ODBC_Connection(const std::string& connectionString, bool reset) {
    if (g_reportingConnectFailure) return g_connection.get();
    try {
        if (reset) {
            g_connection.reset();
            g_apartConnection.reset();
        }
        if (!connectionString.empty()) g_connectionString = connectionString;
        // Lost: open afresh, but only outside a transaction; inside one the lost connection
        // stays, so that the transaction's later statements and its COMMIT fail.
        if (g_connection) g_connection->NoticeEndWhileIdle();
        if (g_connection && g_connection->IsBroken() && !g_connection->InTransaction()) g_connection.reset();
        if (!g_connection) {
            OpenSharedConnection();
        } else {
            ClaimSessionWhenDue();
        }
        // The claim is the layer's own question: a connection lost under it fails no statement
        // of the caller's (none is open on it), which goes over a new one instead. Lost again,
        // the statement meets the loss.
        if (g_connection->IsBroken() && !g_connection->InTransaction()) OpenSharedConnection();
        return g_connection.get();
    } catch (...) {
        g_connection.reset();
        g_lastConnectFailure = StripSecrets(CaughtError().description);
        CountFailedStatement();  // the statement that asked for the connection cannot run
        g_reportingConnectFailure = true;
        try {
            if (g_connectFailureReport)
                g_connectFailureReport();
            else
                ReportCaught("ODBC_Connection()");
        } catch (...) {}
        g_reportingConnectFailure = false;
        return nullptr;
    }
}

std::string LastConnectFailure() { return g_lastConnectFailure; }

ConnectFailureReport SetConnectFailureReport(ConnectFailureReport report) {
    return std::exchange(g_connectFailureReport, report);
}

void ODBC_Disconnect() {
    g_connection.reset();
    g_apartConnection.reset();
}

void SetClaimedSession(int64_t sessionXID) {
    if (sessionXID == g_claimedSession) return;
    g_claimedSession = sessionXID;
    g_claimKey.clear();
    g_claimHeld = false;
    g_claimedBefore = false;
    g_claimTakenAgain = nullptr;  // the work of the session claimed before
    ClaimSessionWhenDue();
}

void SetClaimedSessionKey(std::string key) { g_claimKey = std::move(key); }

void SetSessionNotOwn(std::function<void()> work) { g_sessionNotOwn = std::move(work); }

void SetClaimTakenAgain(std::function<void()> work) { g_claimTakenAgain = std::move(work); }

bool HoldsSessionClaim() { return g_claimHeld && g_connection && !g_connection->IsBroken(); }

const DbConnection* SharedConnection() { return g_connection.get(); }

bool SetConnectionName(const std::string& name) {
    g_connectionName = name;
    if (!g_connection || g_connection->IsBroken()) return true;
    return ODBC_RunSQL("SET application_name = " + q(Variant(name)), false, false, true);
}

void Sync_Recs(std::shared_ptr<RecordSet> recordSet) {
    TrappedPlain("Sync_Recs()",
                 [&] { g_sharedRecordSet = recordSet ? std::move(recordSet) : std::make_shared<RecordSet>(); });
}

// ---------------------------------------------------------------- runners and readers

bool ODBC_RunSQL(const std::string& sql, bool noReport, bool /*unused*/, bool noLog) {
    return ODBC_RunSQLOutcome(sql, noReport, noLog) == WorkOutcome::Kept;
}

namespace {

// How RunStatement runs a text.
struct TextRun {
    bool noReport = false;
    bool noLog = false;
    // A failure of this server state is the caller's answer: not reported.
    std::string_view quietState = {};
    // The way of the transaction that the text opens (a BEGIN alone).
    DbConnection::StatementFailure failure = DbConnection::StatementFailure::TakesBackItself;
    // Without a connection, the connect's report is the text's too.
    bool connectSaysAll = false;
};

// The text run on the shared connection: the server state of its failure ("" when it ran; a
// failure without one gives kErrConnection's). A failure is reported as the run says.
std::string RunStatement(const std::string& sql, const TextRun& run) {
    std::string failedState;
    try {
        DbConnection* connection = ODBC_Connection();
        if (!connection) {
            if (run.connectSaysAll) throw DbError(kErrConnection, "No connection to the database", "", sql, true);
            throw AppError(kErrConnection, "No connection to the database");
        }
        connection->Exec(sql, run.failure);
        CloseApartConnectionWhenFree();
    } catch (...) {
        CloseApartConnectionWhenFree();
        try {
            throw;
        } catch (const DbError& e) {
            failedState = e.sqlState().empty() ? "?" : e.sqlState();
        } catch (...) {
            failedState = "?";
        }
        if (Reports(run.noReport) && failedState != run.quietState)
            ReportCaughtText(CaughtErrorText("ODBC_RunSQL(): Error ") + " SQL:" + StripSecrets(sql));
    }
    if (failedState.empty()) LogSqlWhenSwitchedOn(sql, run.noLog);
    RunWorkAfterTransaction();
    return failedState;
}

}  // namespace

WorkOutcome ODBC_RunSQLOutcome(const std::string& sql, bool noReport, bool noLog) {
    const std::string failedState = RunStatement(sql, {.noReport = noReport, .noLog = noLog});
    if (failedState.empty()) return WorkOutcome::Kept;
    return failedState == kOutcomeNotKnownState ? WorkOutcome::NotKnown : WorkOutcome::NotKept;
}

bool ODBC_BeginTransaction(DbConnection::StatementFailure failure) {
    return RunStatement("BEGIN", {.noLog = true, .failure = failure, .connectSaysAll = true}).empty();
}

KeyedWrite ODBC_RunKeyedWrite(const std::string& sql) {
    const std::string failedState = RunStatement(sql, {.quietState = kKeyTakenState});
    if (failedState.empty()) return KeyedWrite::Written;
    return failedState == kKeyTakenState ? KeyedWrite::KeyTaken : KeyedWrite::Failed;
}

void AfterTransactionEnds(std::function<void()> work) {
    g_afterTransaction.push_back(std::move(work));
    RunWorkAfterTransaction();
}

bool ODBC_RunSQLOutsideTransaction(const std::string& sql, bool noReport, bool noLog) {
    if (SharedConnectionIsFree()) return ODBC_RunSQL(sql, noReport, false, noLog);
    try {
        if (g_apartConnection && g_apartConnection->IsBroken()) g_apartConnection.reset();
        if (!g_apartConnection) {
            if (g_connectionString.empty()) throw AppError(kErrConnection, "No connection string given");
            g_apartConnection = std::make_unique<DbConnection>(ConninfoForNewConnection());
        }
        g_apartConnection->Exec(sql);
    } catch (...) {
        if (Reports(noReport)) ReportCaughtText(CaughtErrorText("ODBC_RunSQL(): Error ") + " SQL:" + StripSecrets(sql));
        return false;
    }
    LogSqlWhenSwitchedOn(sql, noLog);
    return true;
}

Variant ReturnRec(const std::string& sql, bool /*unused*/, bool noReport, bool noLog) {
    Variant value;
    try {
        SharedRecordSetUse use(sql);
        value = use.rs.RecordCount() != 0 ? use.rs.Field(0) : Variant::Null();
    } catch (...) {
        if (Reports(noReport)) LogError(CaughtErrorText("ReturnRec - Err:") + "\r\n\r\n" + StripSecrets(sql));
        return Variant();
    }
    LogSqlWhenSwitchedOn(sql, noLog);
    return value;
}

Variant ReturnRecVal(const std::string& sql, bool unused, bool noReport) { return ReturnRec(sql, unused, noReport); }

Variant ODBC_ReturnRecs(const std::string& sql, const std::vector<FieldTarget>& pairs, bool noLog) {
    if (pairs.empty()) {
        LogError("No parameters passed to ODBC_ReturnRecs()");
        return Variant();
    }
    Variant result;
    try {
        SharedRecordSetUse use(sql);
        if (use.rs.RecordCount() != 0) {
            use.rs.MoveFirst();
            for (const FieldTarget& pair : pairs) {
                Variant value = use.rs.Field(pair.field);
                if (pair.target) *pair.target = std::move(value);
            }
        } else {
            result = Variant::Null();
        }
    } catch (...) {
        if (Reports(false)) LogError(CaughtErrorText("ODBC_ReturnRecs - Err:"));
        return Variant();
    }
    LogSqlWhenSwitchedOn(sql, noLog);
    return result;
}

std::string RecsToDelimStr(RecordSet& recordSet, const std::string& fieldName, const std::string& delimiter,
                           bool quote) {
    return TrappedPlain("RecsToDelimStr", std::string(), [&] {
        std::string result;
        while (!recordSet.Eof()) {
            const Variant value = fieldName.empty() ? recordSet.Field(0) : recordSet.Field(fieldName);
            std::string item = value.ToText();
            if (quote) item = q(Variant(item));
            if (!result.empty()) result += delimiter;
            result += item;
            recordSet.MoveNext();
        }
        return result;
    });
}

std::string SQLRecsToDelimStr(const std::string& sql, const std::string& fieldName, const std::string& delimiter,
                              bool quote, bool noLog) {
    std::string result;
    try {
        SharedRecordSetUse use(sql);
        result = RecsToDelimStr(use.rs, fieldName, delimiter, quote);
    } catch (...) {
        if (Reports(false)) LogError(CaughtErrorText("SQLRecsToDelimStr: Error ") + " - SQL: " + StripSecrets(sql));
        return "";
    }
    LogSqlWhenSwitchedOn(sql, noLog);
    return result;
}

std::string DLookupSql(const std::string& field, const std::string& table, const std::string& criteria) {
    std::string sql = "SELECT " + field + " FROM " + table;
    if (!criteria.empty()) sql += " WHERE " + criteria + ";";
    return sql;
}

Variant DLookup(const std::string& field, const std::string& table, const std::string& criteria, bool noReport,
                bool /*unused*/) {
    return ReturnRecVal(DLookupSql(field, table, criteria), false, noReport);
}

// ---------------------------------------------------------------- identifiers

std::string NextAutoIDSql(const std::string& tableName) {
    return "SELECT * FROM sp_lib_nextAutoID(" + q(Variant(tableName)) + ")";
}

std::string NextFullAutoIDSql(const std::string& tableName, const std::string& columnName) {
    const bool isXID =
        columnName.size() >= 3 && TextEquals(std::string_view(columnName).substr(columnName.size() - 3), "XID");
    return "SELECT * FROM sp_lib_nextAutoID(" + q(Variant(tableName)) + (isXID ? ",1,1,1" : ",1,1,0") + ")";
}

namespace {

// Reads "nextID" of the auto-number procedure; reports a table missing from its meta table.
Variant ReadNextID(const std::string& sql, const std::string& tableName, bool noLog) {
    Variant value;
    {
        SharedRecordSetUse use(sql);
        value = use.rs.Field("nextID");
    }
    if (value.IsNumeric() && value.ToDouble() == -1.0) {
        LogError("New AutoID : Table Name '" + tableName + "' not found in metatable !");
    }
    LogSqlWhenSwitchedOn(sql, noLog);
    return value;
}

}  // namespace

int32_t GetNextAutoID(const std::string& tableName, bool noLog) {
    return Trapped("vba NextAutoID:GetNextAutoID", 0,
                   [&] { return ReadNextID(NextAutoIDSql(tableName), tableName, noLog).ToLong(); });
}

Variant GetNextFullAutoID(const std::string& tableName, const std::string& columnName, bool noLog) {
    return TrappedPlain("GetNextFullAutoID", Variant(),
                        [&] { return ReadNextID(NextFullAutoIDSql(tableName, columnName), tableName, noLog); });
}

}  // namespace ostrel
