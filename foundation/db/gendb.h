#pragma once
// The only road from the programs to the database: one shared connection and one shared
// record set per process, statement runners, single-value and first-row readers, one-column
// lists, identifiers from the server's auto-number procedure, and SQL literals.
//
// Every reader and runner traps its own failures, reports them through the error logger
// (unless asked for silence) and returns a neutral result: a failed read gives Empty, a
// missing row gives Null.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/db/db_connection.h"
#include "foundation/db/record_set.h"
#include "foundation/values/variant.h"

namespace ostrel {

// ---- connection

// The shared connection, opened on first use. The connection string has the program form
// "DSN=...;uid=...;pwd=..." (libpq keywords host, port, dbname may be given too). The first
// non-empty string given is kept, so that a connection that failed or was dropped is opened
// again with it when later callers pass the empty string; never while a transaction is open on
// it (a lost one included), so that no statement of that transaction runs outside it. reset
// drops the connection first. On failure: reported, no shared connection, result nullptr.
DbConnection* ODBC_Connection(const std::string& connectionString = "", bool reset = false);

// How a failed connect is reported: by default through the error logger as
// "ODBC_Connection(): Error " + number + " - " + description. A program generation that
// reports it in its own way installs its report, which is called inside the catch block
// (CaughtErrorText reads the failure). Returns the previous one; nullptr restores the default.
using ConnectFailureReport = void (*)();
ConnectFailureReport SetConnectFailureReport(ConnectFailureReport report);

// Why the last connect failed, as the server or libpq said it, secrets taken out ("" before the
// first failure): what a start-up that cannot connect tells whoever started the program.
std::string LastConnectFailure();

// Drops the shared connection (the kept connection string stays).
void ODBC_Disconnect();

// The name every connection of the process carries on the server (libpq's application_name):
// set on the shared connection at once when it is open, and given to every connection opened
// later, reconnects included, so that a person looking at the server sees whose each one is.
// False when it could not be set on the open connection (reported); the next connection takes
// it all the same. "" stops naming them.
bool SetConnectionName(const std::string& name);

// The session that the shared connection claims (sp_lib_ClaimSession: it holds the session's
// lock while it lasts), at once when it is open and on every connection opened later,
// reconnects included. A claim refused (the program's earlier connection not yet seen gone by
// the server) is tried again before each later statement outside a transaction until it holds;
// meanwhile the connection marks the program as there, so a sweep keeps its work rows.
// A connection lost under the claim fails no statement: it is opened afresh (and claims again).
// The claim is what tells other programs that this one is there and its work rows are kept.
// 0 stops claiming.
// Each claim asks the database first whether the session is this program's
// (sp_lib_ClaimSessionIfOwn): before its row is written, that the number is one the database
// handed out and no row holds yet; after, that its row carries the key given here.
void SetClaimedSession(int64_t sessionXID);
// The key the claimed session's row was written with: later claims hold only where the row
// carries it.
void SetClaimedSessionKey(std::string key);
// Work run when a connection finds that the database holds the claimed session no more, or
// holds another program's under its number (the database loaded anew while the program ran,
// its numbers handed out again): the program must act under that number no more. The
// connection is dropped and the claim forgotten first; should the work return, the statement
// that asked for the connection fails.
void SetSessionNotOwn(std::function<void()> work);
// True while the shared connection holds the claim of the session set (false without one).
bool HoldsSessionClaim();
// Work run each time a later connection takes the claim that an earlier one held (a
// reconnect), outside a transaction, before the statement that asked for the connection: a
// sweep may have found the program gone meanwhile. It runs statements of its own (a claim
// taken again under them runs it no second time); what it throws is reported. It is the work
// of the session claimed when it is set: claiming another session drops it.
void SetClaimTakenAgain(std::function<void()> work);

// The shared connection as it stands, neither opened nor checked; nullptr when there is none.
// For a look at its state only: the layer may replace it before the next statement, so a
// pointer to it is not kept.
const DbConnection* SharedConnection();

// The shared record set becomes the given one, or a new one when none is given.
void Sync_Recs(std::shared_ptr<RecordSet> recordSet = nullptr);

// "DSN=a;uid=b;pwd=<p>;port=5432" -> "service='a' user='b' password='<p>' port='5432' ..." (libpq keywords).
// Keys are read without regard to case; other keys pass through as libpq keywords. A string
// already in libpq's keyword form passes unchanged. Throws AppError(kErrConnection) for a key
// that is not a plain keyword (letters, digits, '_'), a part without '=' and a URI, so that
// libpq never reads the string in another form than ours.
std::string ConnectionStringToConninfo(const std::string& connectionString);

// True for the keys whose values are secrets (pwd, password; any case, blanks around).
// The one rule for both the connection string and StripSecrets.
bool IsSecretKey(std::string_view key);

// The text with the values of secret settings blanked, for logs: key, blanks, '=', blanks and a
// value, where the value is a quoted text ('...', doubled quotes and backslash escapes inside)
// or runs to the next ';' or line end. A quoted value of another key is searched in turn, and
// a key inside it is not taken for one outside.
std::string StripSecrets(const std::string& text);

// ---- runners and readers

// The runners and readers write a statement that succeeded to the SQL log (LogString) when
// JAZ_LogAllSQL is on and their noLog is false; a failure is reported whatever noLog says.

// Runs the statement; true when it ran.
bool ODBC_RunSQL(const std::string& sql, bool noReport = false, bool unused = false, bool noLog = false);
// ODBC_RunSQL, telling a COMMIT whose outcome is not known (NotKnown) from one that failed.
WorkOutcome ODBC_RunSQLOutcome(const std::string& sql, bool noReport = false, bool noLog = false);
// ODBC_RunSQL("BEGIN") of a transaction whose failing statements do as failure says, on
// whatever connection the BEGIN goes over (one opened afresh for it included). A connect that
// fails has reported why, and the BEGIN adds no report of its own.
bool ODBC_BeginTransaction(DbConnection::StatementFailure failure);

// What became of a write that a unique index guards (a record under its number).
enum class KeyedWrite { Written, KeyTaken, Failed };
// ODBC_RunSQL for such a write. A refusal because another record holds the key already (a
// number that another terminal took meanwhile) is an answer for the caller, who offers or asks
// for another number: it gives KeyTaken and is not reported. Any other failure is reported as
// ODBC_RunSQL reports it, and gives Failed.
KeyedWrite ODBC_RunKeyedWrite(const std::string& sql);

// Runs work once no transaction is open on the shared connection: at once when none is, else
// right after the statement that ends the open one (kept, taken back or lost alike), outside
// any transaction. For what must follow the transaction's outcome, whoever began it: the work
// looks on the server for what became of it.
void AfterTransactionEnds(std::function<void()> work);

// ODBC_RunSQL for work that must stand whatever becomes of the caller's transaction (the
// error logger's rows): on the shared connection when no transaction is open on it, else on
// a second connection, opened with the kept connection string when first needed and closed
// once the shared connection's transaction has ended. Reports as ODBC_RunSQL does.
bool ODBC_RunSQLOutsideTransaction(const std::string& sql, bool noReport = false, bool noLog = false);

// First field of the first row; Null when no row; Empty on failure (reported unless noReport).
Variant ReturnRec(const std::string& sql, bool unused = false, bool noReport = false, bool noLog = false);
Variant ReturnRecVal(const std::string& sql, bool unused = false, bool noReport = false);

// One (field name or index, variable) pair of ODBC_ReturnRecs.
struct FieldTarget {
    Variant field;
    Variant* target;
};
// Null when no row; otherwise Empty, and each target receives its field of the first row.
// Empty on failure (reported); without pairs, reports "No parameters passed to ODBC_ReturnRecs()".
Variant ODBC_ReturnRecs(const std::string& sql, const std::vector<FieldTarget>& pairs, bool noLog = false);

// One field over all rows (from the current row of an open record set) as delimited text;
// an empty field name means field 0. Items are quoted with q when quote is set.
std::string SQLRecsToDelimStr(const std::string& sql, const std::string& fieldName, const std::string& delimiter,
                              bool quote, bool noLog = false);
std::string RecsToDelimStr(RecordSet& recordSet, const std::string& fieldName, const std::string& delimiter,
                           bool quote);

// "SELECT " field " FROM " table [" WHERE " criteria ";"], read as ReturnRecVal.
Variant DLookup(const std::string& field, const std::string& table, const std::string& criteria, bool noReport = false,
                bool unused = false);
std::string DLookupSql(const std::string& field, const std::string& table, const std::string& criteria);

// ---- identifiers

// Next identifier of a table from sp_lib_nextAutoID; 0 on failure; -1 (reported) when the
// table is not in the auto-number meta table.
int32_t GetNextAutoID(const std::string& tableName, bool noLog = false);
// The same for a full identifier: flags 1,1,1 when the column name ends in "XID" (any case),
// else 1,1,0. Returns the number as read; Empty on failure.
Variant GetNextFullAutoID(const std::string& tableName, const std::string& columnName, bool noLog = false);
// The statements that the two send.
std::string NextAutoIDSql(const std::string& tableName);
std::string NextFullAutoIDSql(const std::string& tableName, const std::string& columnName);

// ---- literals

// 'dd Mmm, yyyy  hh:mm:ss' with the quotes, e.g. '05 Mar, 2018  14:03:22'; "" for Null.
std::string ODBC_DateTime(const Variant& value);
// 'dd Mmm, yyyy' with the quotes, e.g. '07 Mar, 2024' (the time of day dropped); "" for Null.
std::string ODBC_Date(const Variant& value);

// SQL literal by the value's kind: numbers as text, dates by ODBC_DateTime, Booleans "1"/"0",
// Null "NULL"; texts lose one pair of outer quotes, are cut to maxLength characters (-1: no
// limit) and quoted with q when quote is set. Other kinds (Empty included): reported, "".
std::string SqlFormat(const Variant& value, bool quote = true, int16_t maxLength = -1, bool useJet = false);

}  // namespace ostrel
