#include "foundation/db/db_connection.h"

#include "platform/os/shown_text.h"
#include "platform/os/trim.h"

#include <libpq-fe.h>
#include <poll.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <utility>

#include "foundation/db/connection_target.h"
#include "foundation/db/failure_watch.h"
#include "foundation/values/error.h"

namespace ostrel {

void PgResultDeleter::operator()(pg_result* r) const { PQclear(r); }

namespace {

uint64_t g_transactionsBegun = 0;  // over every connection of the process

// The transaction's id is known before the COMMIT is sent, so that a COMMIT whose answer is lost
// with the connection is looked up. It is asked behind each statement that writes by its words
// (INSERT, UPDATE, a procedure's call ...), in the statement's round trip, until the server has
// given the transaction an id; a SELECT writes only through a function that it calls, so after
// SELECTs it is asked once, before the COMMIT, and a transaction that only reads pays one
// question rather than one a statement. The question gives no id itself: a transaction that
// writes nothing gets none, and its COMMIT costs the server no disk flush. (The id reads as
// text as it comes: a cast would cost the server more than the question.)
const char* const kTransactionIdQuestion = "SELECT pg_current_xact_id_if_assigned()";

// Server states that mean the connection itself is gone (class 08 and an ended backend).
const char* const kConnectionFailure = "08006";
const char* const kConnectionGone = "08003";

// A chained COMMIT or ROLLBACK opens the next transaction at once, which the layer would take for
// the one that ended (its id among others): the text is refused. The server refuses it in the
// caller's place, so that the refusal fails as any statement the server refuses does: alone
// inside a transaction whose statements take back only themselves, ending work that ends at its
// first failure.
const std::string kChainRefused =
    "DO $$BEGIN RAISE EXCEPTION USING ERRCODE = 'feature_not_supported', MESSAGE = 'COMMIT AND CHAIN and "
    "ROLLBACK AND CHAIN are not supported: commit or roll back, then begin the next transaction'; END$$";

// Savepoints of ours held one above the other before they are let go together: few enough that
// the server's cost of each level stays small.
constexpr int kSavepointsNested = 16;

// The server's or libpq's words as every report of ours carries them: the server may quote
// names and values that a terminal chose, so whatever a terminal would act on is written out
// (os::ShownText), and a line that libpq continues, indented, runs on.
std::string ServerText(std::string_view message) {
    std::string text(os::Trim(message, " \n"));
    for (size_t at = text.find("\n\t"); at != std::string::npos; at = text.find("\n\t", at)) text.replace(at, 2, " ");
    return os::ShownText(text);
}

std::string TrimmedMessage(const char* message) { return ServerText(message ? message : ""); }

bool Failed(const PGresult* res) {
    if (!res) return true;
    switch (PQresultStatus(res)) {
        case PGRES_COMMAND_OK:
        case PGRES_TUPLES_OK:
        case PGRES_EMPTY_QUERY: return false;
        default: return true;
    }
}

std::string ErrorField(const PGresult* res, int field) {
    const char* value = res ? PQresultErrorField(res, field) : nullptr;
    return value ? value : "";
}

PgResult CommandOk() { return PgResult(PQmakeEmptyPGresult(nullptr, PGRES_COMMAND_OK)); }

bool OnlyKind(const std::vector<StatementKind>& kinds, StatementKind kind) {
    return kinds.size() == 1 && kinds.front() == kind;
}

}  // namespace

// Every result of one round trip, and the first that failed.
struct DbConnection::Exchange {
    std::vector<PgResult> results;
    const PGresult* failed = nullptr;
    bool sent = false;  // false: the text never left (a broken socket, say)
    std::string message;
    std::string sqlState;

    bool Ok() const { return sent && failed == nullptr && !results.empty(); }
};

DbConnection::DbConnection(const std::string& conninfo) : conninfo_(conninfo) {
    conn_ = PQconnectdb(conninfo.c_str());
    if (PQstatus(conn_) != CONNECTION_OK) {
        const std::string message = ServerText(ConnectFailureReason(conn_, conninfo));
        PQfinish(conn_);
        conn_ = nullptr;
        throw DbError(kErrConnection, message, "08001", "");
    }
    // Server notices would be printed on standard error, over a tty terminal's screen.
    PQsetNoticeProcessor(
        conn_, [](void*, const char*) {}, nullptr);
    // Quotes doubled by q are then the only escape in a literal; dates are read day first and
    // written in ISO form, which the record set reads back. A terminal's statements are short:
    // compiling one costs more than it saves, and a cost guessed high on years of rows would
    // have a list of a few hundred compiled for a second before it runs for milliseconds.
    // The search path is the program's own, whatever the server, the database, the role or
    // PGOPTIONS set: only schemas where the administrator alone may create, and temporary
    // tables last, so that nothing another role made stands in for a name the program uses.
    PgResult res(PQexec(conn_,
                        "SET standard_conforming_strings = on; SET datestyle = 'ISO, DMY'; SET jit = off; "
                        "SET search_path = pg_catalog, public, pg_temp"));
    if (Failed(res.get())) {
        std::string message = TrimmedMessage(PQerrorMessage(conn_));
        PQfinish(conn_);
        conn_ = nullptr;
        throw DbError(kErrConnection, message, "08001", "");
    }
}

DbConnection::~DbConnection() {
    if (conn_) PQfinish(conn_);
}

bool DbConnection::IsBroken() const { return !conn_ || PQstatus(conn_) == CONNECTION_BAD; }

void DbConnection::NoticeEndWhileIdle() {
    if (IsBroken() || inTransaction_ || PQtransactionStatus(conn_) != PQTRANS_IDLE) return;
    // An ended server process sends its last message and then closes: a read for each.
    for (int reads = 0; reads < 4; ++reads) {
        pollfd readable{PQsocket(conn_), POLLIN, 0};
        if (::poll(&readable, 1, 0) <= 0 || PQconsumeInput(conn_) == 0) return;
    }
}

DbConnection::Exchange DbConnection::Send(const std::string& text) const {
    Exchange exchange;
    exchange.sent = PQsendQuery(conn_, text.c_str()) == 1;
    if (exchange.sent) {
        // Every result is read, so the connection is ready for the next statement.
        while (PGresult* r = PQgetResult(conn_)) {
            exchange.results.emplace_back(r);
            if (!exchange.failed && Failed(r)) exchange.failed = r;
        }
    }
    if (exchange.failed) {
        exchange.message = ServerText(ErrorField(exchange.failed, PG_DIAG_MESSAGE_PRIMARY));
        if (exchange.message.empty()) exchange.message = TrimmedMessage(PQresultErrorMessage(exchange.failed));
        exchange.sqlState = ErrorField(exchange.failed, PG_DIAG_SQLSTATE);
    }
    if (exchange.message.empty() && !exchange.Ok()) exchange.message = TrimmedMessage(PQerrorMessage(conn_));
    return exchange;
}

PgResult DbConnection::Exec(const std::string& sql, StatementFailure failure) {
    try {
        return ExecText(sql, failure);
    } catch (...) {
        ++failed_;
        CountFailedStatement();
        throw;
    }
}

bool DbConnection::AnswersTrue(const std::string& sql) { return Answer(sql) == "t"; }

std::optional<std::string> DbConnection::Answer(const std::string& sql) {
    if (IsBroken() || inTransaction_ || PQtransactionStatus(conn_) != PQTRANS_IDLE) return std::nullopt;
    const PgResult res(PQexec(conn_, sql.c_str()));
    if (Failed(res.get()) || PQntuples(res.get()) != 1 || PQgetisnull(res.get(), 0, 0)) return std::nullopt;
    return std::string(PQgetvalue(res.get(), 0, 0));
}

PgResult DbConnection::ExecText(const std::string& sql, StatementFailure failure) {
    const std::vector<StatementKind> read = StatementKinds(sql);
    if (transactionLost_) return EndLostTransaction(sql, read);
    if (IsBroken()) throw DbError(kErrConnection, "The connection to the database was lost", kConnectionGone, sql);
    const bool chained = HoldsKind(read, StatementKind::Chained);
    const std::vector<StatementKind> kinds = chained ? std::vector{StatementKind::Other} : read;
    const std::string& text = chained ? kChainRefused : sql;

    const PGTransactionStatusType before = PQtransactionStatus(conn_);
    const bool wasInTransaction = before == PQTRANS_INTRANS || before == PQTRANS_INERROR;
    if (!wasInTransaction && !kinds.empty() && kinds.front() == StatementKind::Commit) {
        // The server only warns; a caller that believes it commits must hear the truth.
        throw DbError(kErrDatabase, "there is no transaction in progress", "25P01", sql);
    }
    if (before != PQTRANS_INTRANS) ForgetSavepoints();
    if (!wasInTransaction) {
        transactionId_.clear();
        unaskedText_ = false;
        guarded_ = !OnlyKind(kinds, StatementKind::Begin) || failure == StatementFailure::TakesBackItself;
    }
    if (before == PQTRANS_INERROR && !guarded_ && !ControlsTheTransaction(kinds)) WorkAlreadyFailed(sql);
    const Plan plan = PlanText(before, kinds, text);
    if (plan.commits && before == PQTRANS_INTRANS && transactionId_.empty() && unaskedText_) {
        const Exchange asked = Send(kTransactionIdQuestion);
        if (IsBroken() || asked.sqlState.rfind("08", 0) == 0) {
            ForgetSavepoints();
            ConnectionLost(asked, true, kinds, sql);  // the COMMIT was never sent
        }
        if (asked.Ok()) TakeTransactionId(asked.results.back().get());
    }
    Exchange exchange = Send(plan.text);
    if (IsBroken() || exchange.sqlState.rfind("08", 0) == 0) {
        ForgetSavepoints();
        if (plan.commits) return CommitLost(exchange, kinds, sql);
        if (wasInTransaction && OnlyKind(kinds, StatementKind::Rollback)) {
            inTransaction_ = false;
            return CommandOk();  // the server rolls back what a lost connection held
        }
        ConnectionLost(exchange, wasInTransaction, kinds, sql);
    }
    if (!exchange.Ok()) {
        ForgetSavepoints();
        if (!plan.protect.empty()) {
            TakeBackStatement(plan.protect, sql, exchange);
            chainBase_ = plan.protectBase;
            chainDepth_ = plan.protectDepth;
        }
        if (plan.restarts) BeginAgain(sql, exchange);
        if (before == PQTRANS_IDLE && PQtransactionStatus(conn_) == PQTRANS_INERROR) {
            // The text opened a transaction of its own and failed inside it: never leave it open.
            PgResult undone(PQexec(conn_, "ROLLBACK"));
        }
        inTransaction_ = PQtransactionStatus(conn_) != PQTRANS_IDLE;
        throw DbError(kErrDatabase, exchange.message, exchange.sqlState, sql);
    }
    inTransaction_ = PQtransactionStatus(conn_) != PQTRANS_IDLE;
    if (PQtransactionStatus(conn_) == PQTRANS_INTRANS) {
        heldSavepoint_ = plan.next;
        chainBase_ = plan.nextBase;
        chainDepth_ = plan.nextDepth;
    } else {
        ForgetSavepoints();
    }
    untouched_ = plan.opensUntouched;
    if (!wasInTransaction && inTransaction_) transactionNumber_ = ++g_transactionsBegun;
    if (plan.asksId) {
        TakeTransactionId(exchange.results.back().get());
    } else if (inTransaction_ && transactionId_.empty() && HoldsWork(kinds)) {
        unaskedText_ = true;  // it may have written, and the id was not asked
    }

    // The server answers COMMIT of a transaction that a failure had aborted with ROLLBACK.
    if (wasInTransaction && HoldsKind(kinds, StatementKind::Commit) && !HoldsKind(kinds, StatementKind::Rollback)) {
        for (const PgResult& r : exchange.results) {
            if (std::string(PQcmdStatus(r.get())) == "ROLLBACK") {
                throw DbError(kErrTransactionLost,
                              "The transaction was rolled back, not committed: a statement of it had failed", "25P02",
                              sql);
            }
        }
    }
    if (exchange.results.size() <= plan.trailing) return CommandOk();
    return std::move(exchange.results[exchange.results.size() - 1 - plan.trailing]);
}

// The answer covers every text before it: an id once given stays the transaction's.
void DbConnection::TakeTransactionId(const pg_result* answer) {
    unaskedText_ = false;
    if (PQntuples(answer) == 1 && !PQgetisnull(answer, 0, 0)) transactionId_ = PQgetvalue(answer, 0, 0);
}

void DbConnection::ForgetSavepoints() {
    heldSavepoint_.clear();
    chainBase_.clear();
    chainDepth_ = 0;
}

std::string DbConnection::NewSavepoint() { return "ostrel_s" + std::to_string(++savepoints_); }

// Inside a transaction a savepoint of ours is held between statements, taken at the end of the
// round trip before, so that even a text the server cannot read (which runs nothing of the
// round trip) can be taken back alone. Once the statement has run a new one is taken in its own
// round trip, above the one before: a failure takes back to the newest. Letting each go at once
// would cost the server a command a statement; they are let go together, the oldest with all
// above it, every kSavepointsNested statements. Right after BEGIN there is nothing to keep: the
// first statement goes without one, and when it fails the transaction is begun again, as the
// caller began it. A transaction begun for work that ends at its first failure takes none.
DbConnection::Plan DbConnection::PlanText(int before, const std::vector<StatementKind>& kinds, const std::string& sql) {
    Plan plan;
    const bool inTransaction = before == PQTRANS_INTRANS;
    const bool ends = HoldsKind(kinds, StatementKind::Commit) || HoldsKind(kinds, StatementKind::Rollback) ||
                      HoldsKind(kinds, StatementKind::Begin);
    // The line breaks end a trailing comment of the caller's text.
    if (inTransaction && !guarded_ && !ends) {
        plan.text = sql;
    } else if (inTransaction && !kinds.empty() && !ControlsTheTransaction(kinds) && untouched_) {
        // Nothing has run since BEGIN: a failure is taken back by beginning again.
        plan.restarts = true;
        plan.next = plan.nextBase = NewSavepoint();
        plan.nextDepth = 1;
        plan.text = sql + "\n;SAVEPOINT " + plan.next;
        plan.trailing = 1;
    } else if (inTransaction && !kinds.empty() && !ControlsTheTransaction(kinds)) {
        std::string lead;
        plan.protect = heldSavepoint_;
        plan.protectBase = chainBase_;
        plan.protectDepth = chainDepth_;
        if (plan.protect.empty()) {
            plan.protect = plan.protectBase = NewSavepoint();
            plan.protectDepth = 1;
            lead = "SAVEPOINT " + plan.protect + ";\n";
        }
        plan.next = NewSavepoint();
        if (plan.protectDepth < kSavepointsNested) {
            plan.text = lead + sql + "\n;SAVEPOINT " + plan.next;
            plan.trailing = 1;
            plan.nextBase = plan.protectBase;
            plan.nextDepth = plan.protectDepth + 1;
        } else {
            plan.text = lead + sql + "\n;RELEASE SAVEPOINT " + plan.protectBase + "; SAVEPOINT " + plan.next;
            plan.trailing = 2;
            plan.nextBase = plan.next;
            plan.nextDepth = 1;
        }
    } else if (inTransaction && !ends && HoldsKind(kinds, StatementKind::Savepoints)) {
        // The caller's own savepoint commands must not find ours above theirs: they are let go
        // before them (the oldest with all above it) and one taken again after.
        const std::string lead = chainBase_.empty() ? "" : "RELEASE SAVEPOINT " + chainBase_ + ";\n";
        plan.next = plan.nextBase = NewSavepoint();
        plan.nextDepth = 1;
        plan.text = lead + sql + "\n;SAVEPOINT " + plan.next;
        plan.trailing = 1;
    } else if (inTransaction && HoldsKind(kinds, StatementKind::Commit)) {
        plan.commits = true;
        plan.text = sql;
    } else if (before == PQTRANS_IDLE && OnlyKind(kinds, StatementKind::Begin) && guarded_) {
        plan.opensUntouched = true;
        beginText_ = sql;
        plan.text = sql;
    } else {
        plan.text = sql;
    }
    // Behind every text that writes by its words in the transaction (or begins it and works
    // in it) until the server has given the transaction an id.
    const bool writesInIt = HoldsKind(kinds, StatementKind::Other) && !HoldsKind(kinds, StatementKind::Commit) &&
                            !HoldsKind(kinds, StatementKind::Rollback) &&
                            (inTransaction || HoldsKind(kinds, StatementKind::Begin));
    if (transactionId_.empty() && writesInIt) {
        plan.asksId = true;
        plan.text += std::string("\n;") + kTransactionIdQuestion;
        ++plan.trailing;
    }
    return plan;
}

// The statement failed inside its savepoint: take back only it (the savepoint stays, held for
// the next statement). When even that fails, the transaction cannot commit any more, and the
// caller is told so.
void DbConnection::TakeBackStatement(const std::string& savepoint, const std::string& sql, const Exchange& failed) {
    PgResult undone(PQexec(conn_, ("ROLLBACK TO SAVEPOINT " + savepoint).c_str()));
    if (!Failed(undone.get())) {
        heldSavepoint_ = savepoint;
        return;
    }
    if (IsBroken() || ErrorField(undone.get(), PG_DIAG_SQLSTATE).rfind("08", 0) == 0) {
        inTransaction_ = true;
        transactionLost_ = true;
        throw DbError(kErrConnection, failed.message, failed.sqlState.empty() ? kConnectionFailure : failed.sqlState,
                      sql);
    }
    inTransaction_ = true;
    throw DbError(kErrTransactionLost, failed.message, failed.sqlState, sql);
}

// The first statement after BEGIN failed, and with it the transaction: it is rolled back and
// begun again, which leaves it as the statement found it. When that fails, the transaction
// cannot commit any more, and the caller is told so.
void DbConnection::BeginAgain(const std::string& sql, const Exchange& failed) {
    PgResult again(PQexec(conn_, ("ROLLBACK;\n" + beginText_).c_str()));
    inTransaction_ = true;
    if (!Failed(again.get()) && PQtransactionStatus(conn_) == PQTRANS_INTRANS) return;
    const bool lost = IsBroken() || ErrorField(again.get(), PG_DIAG_SQLSTATE).rfind("08", 0) == 0;
    // Whatever the server holds now, it is not the caller's transaction: nothing runs until
    // the caller ends it.
    transactionLost_ = true;
    if (!IsBroken() && PQtransactionStatus(conn_) != PQTRANS_IDLE) PgResult undone(PQexec(conn_, "ROLLBACK"));
    if (lost)
        throw DbError(kErrConnection, failed.message, failed.sqlState.empty() ? kConnectionFailure : failed.sqlState,
                      sql);
    throw DbError(kErrTransactionLost, failed.message, failed.sqlState, sql);
}

// In a transaction without savepoints of ours a failed statement has aborted the work: what
// follows is not sent, since the server would refuse it, and only a rollback ends the work.
// The failure was reported with the statement that met it; what follows only fails.
void DbConnection::WorkAlreadyFailed(const std::string& sql) {
    throw DbError(kErrTransactionLost, "An earlier statement of this work failed: it can only be rolled back", "25P02",
                  sql, true);
}

void DbConnection::ConnectionLost(const Exchange& exchange, bool wasInTransaction,
                                  const std::vector<StatementKind>& kinds, const std::string& sql) {
    const std::string sqlState = exchange.sqlState.empty() ? kConnectionFailure : exchange.sqlState;
    if (!wasInTransaction) {
        inTransaction_ = false;  // a transaction the text opened went with the connection
        throw DbError(kErrConnection, exchange.message, sqlState, sql);
    }
    if (HoldsKind(kinds, StatementKind::Commit) || HoldsKind(kinds, StatementKind::Rollback)) {
        inTransaction_ = false;  // the caller ended it; the server rolled it back
        throw DbError(kErrConnection, exchange.message + ": nothing of the transaction was committed", sqlState, sql);
    }
    transactionLost_ = true;
    inTransaction_ = true;
    throw DbError(kErrConnection, exchange.message, sqlState, sql);
}

// The caller's transaction went with its connection: nothing runs until the caller ends it.
// The loss was reported with the statement that met it; what follows only fails.
PgResult DbConnection::EndLostTransaction(const std::string& sql, const std::vector<StatementKind>& kinds) {
    const bool ends = HoldsKind(kinds, StatementKind::Commit) || HoldsKind(kinds, StatementKind::Rollback);
    if (ends) {
        transactionLost_ = false;
        inTransaction_ = false;
        // A connection that still stands must not keep the dead transaction open.
        if (!IsBroken()) PgResult undone(PQexec(conn_, "ROLLBACK"));
        if (OnlyKind(kinds, StatementKind::Rollback)) return CommandOk();  // rolled back it is
    }
    throw DbError(kErrConnection,
                  ends ? "The connection to the database was lost inside the transaction: nothing of it was committed"
                       : "The connection to the database was lost inside the transaction: it was rolled back",
                  kConnectionGone, sql, true);
}

// The connection went while the COMMIT was under way, and with it the server's answer: the
// server is asked, by the transaction's id, what became of the transaction. A transaction that
// got no id wrote nothing, and there is nothing to lose.
PgResult DbConnection::CommitLost(const Exchange& exchange, const std::vector<StatementKind>& kinds,
                                  const std::string& sql) {
    inTransaction_ = false;
    const std::string transactionId = std::exchange(transactionId_, "");
    const bool wroteNothing = transactionId.empty() && !unaskedText_ && !HoldsWork(kinds);
    if (wroteNothing) return CommandOk();
    const std::string sqlState = exchange.sqlState.empty() ? kConnectionFailure : exchange.sqlState;
    const std::string status = transactionId.empty() ? "" : TransactionStatus(transactionId);
    if (status == "committed") return CommandOk();
    if (status != "aborted") {
        throw DbError(kErrConnection, exchange.message + ": whether the transaction was committed is not known",
                      kOutcomeNotKnownState, sql);
    }
    throw DbError(kErrConnection, exchange.message + ": nothing of the transaction was committed", sqlState, sql);
}

// "committed", "aborted" or "in progress", asked on a connection of the question's own;
// "" when no answer can be had. A server process that has just sent its last error may not
// have recorded the transaction's end yet: "in progress" is asked again for a while.
std::string DbConnection::TransactionStatus(const std::string& transactionId) const {
    PGconn* conn = PQconnectdb(conninfo_.c_str());
    std::string status;
    if (PQstatus(conn) == CONNECTION_OK) {
        const std::string sql =
            "SELECT pg_xact_status('" + std::to_string(std::strtoll(transactionId.c_str(), nullptr, 10)) + "'::xid8)";
        for (int attempt = 0; attempt < 40 && (attempt == 0 || status == "in progress"); ++attempt) {
            if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
            PgResult res(PQexec(conn, sql.c_str()));
            status = !Failed(res.get()) && PQntuples(res.get()) == 1 ? PQgetvalue(res.get(), 0, 0) : "";
        }
    }
    PQfinish(conn);
    return status;
}

}  // namespace ostrel
