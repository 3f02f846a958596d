#pragma once
// One open connection to the server, and what it knows of the caller's transaction.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/db/sql_statements.h"

// What became of work sent to the server to be kept. NotKnown: the COMMIT went out, its answer
// was lost with the connection, and the server could not be asked after; the work may or may
// not be on file, and must be looked for before it is written again.
enum class WorkOutcome { Kept, NotKept, NotKnown };

// The server state of the error that such a COMMIT fails with.
inline constexpr const char* kOutcomeNotKnownState = "08007";

struct pg_conn;
struct pg_result;

namespace ostrel {

struct PgResultDeleter {
    void operator()(pg_result* r) const;
};
using PgResult = std::unique_ptr<pg_result, PgResultDeleter>;

// Inside an explicit transaction each statement runs under a savepoint of ours, taken at the
// end of the round trip before (and let go a few statements later), so a failing statement
// takes back only itself (the caller still decides between commit and rollback) and the
// caller's own savepoints keep working. Each costs one round trip, as a bare statement does.
// The first statement after BEGIN needs none: when it fails, the transaction is begun again.
// Work that ends at its first failure anyway needs none of that: its transaction can be
// begun without them, and a failing statement then takes back the whole work.
//
// A transaction is committed wholly or not at all, and the caller is told which, or, when the
// COMMIT's answer was lost and the server cannot be asked after it, that this is not known. The
// connection keeps the transaction's state itself, because a dropped connection forgets it:
// once the connection is lost inside a transaction, every later statement and the COMMIT
// fail, and only the caller's COMMIT or ROLLBACK ends that state.
class DbConnection {
public:
    // What a failing statement inside a transaction takes back.
    enum class StatementFailure {
        TakesBackItself,  // a savepoint of ours around every statement: the caller may go on
        EndsTheWork,      // no savepoints: the transaction can only be rolled back
    };

    // Opens a connection from libpq keywords; throws DbError(kErrConnection) when it fails.
    explicit DbConnection(const std::string& conninfo);
    ~DbConnection();
    DbConnection(const DbConnection&) = delete;
    DbConnection& operator=(const DbConnection&) = delete;

    pg_conn* handle() const { return conn_; }
    bool IsBroken() const;
    // Outside a transaction: reads, without waiting, what the server sent while the caller was
    // idle, so that a connection the server ended meanwhile (its process terminated, the
    // server restarted) is found broken before a statement is sent over it, and the statement
    // goes over a new one. Inside a transaction the loss is the transaction's: its next
    // statement meets it.
    void NoticeEndWhileIdle();
    // From the caller's BEGIN to its COMMIT or ROLLBACK, also while the transaction is lost.
    bool InTransaction() const { return inTransaction_; }
    // The open transaction's number, counted over every connection of the process from 1;
    // 0 outside a transaction. Work done inside one transaction can tell it from the next.
    uint64_t TransactionNumber() const { return inTransaction_ ? transactionNumber_ : 0; }

    // Runs SQL text (one or more statements) and returns the result of the last one. Throws
    // DbError: kErrConnection when the connection is or gets lost, kErrTransactionLost when
    // the open transaction can no longer commit, kErrDatabase for a statement the server
    // refused. failure: for the transaction that the text opens when it is a BEGIN alone (and
    // all work nested in it); given with the BEGIN, so that it holds on the connection the
    // BEGIN goes over. A text sent while a transaction is open changes nothing.
    PgResult Exec(const std::string& sql, StatementFailure failure = StatementFailure::TakesBackItself);

    // A question of the layer's own (the session's claim, say), asked outside the caller's
    // transaction: true when the server answered true. It is not the caller's statement: its
    // failure counts as none, and inside a transaction it is not asked (false).
    bool AnswersTrue(const std::string& sql);
    // The same kind of question, answered by one value: its text (nothing when it was not
    // asked, failed, or answered other than one row's non-null value).
    std::optional<std::string> Answer(const std::string& sql);

    // How many texts Exec has failed so far (refused, or lost with the connection): a piece of
    // work whose steps report and go on can tell afterwards whether any step failed.
    uint64_t FailedCount() const { return failed_; }

private:
    PgResult ExecText(const std::string& sql, StatementFailure failure);
    struct Exchange;
    // The text sent for the caller's SQL, and the savepoints of ours around it.
    struct Plan {
        std::string text;
        std::string protect;                  // rolled back to when the caller's SQL fails
        std::string next;                     // held after it succeeds
        std::string protectBase, nextBase;    // the oldest of ours open with protect, with next
        int protectDepth = 0, nextDepth = 0;  // how many of ours are open with protect, with next
        size_t trailing = 0;                  // results of ours after the caller's last one
        bool commits = false;                 // the caller's COMMIT of its transaction
        bool asksId = false;                  // the transaction's id asked last, in the same round trip
        bool restarts = false;                // taken back, when it fails, by beginning the transaction again
        bool opensUntouched = false;          // the caller's BEGIN alone: nothing runs in it yet
    };

    Plan PlanText(int before, const std::vector<StatementKind>& kinds, const std::string& sql);
    std::string NewSavepoint();
    void ForgetSavepoints();
    void TakeTransactionId(const pg_result* answer);

    Exchange Send(const std::string& text) const;
    [[noreturn]] void WorkAlreadyFailed(const std::string& sql);
    PgResult EndLostTransaction(const std::string& sql, const std::vector<StatementKind>& kinds);
    [[noreturn]] void ConnectionLost(const Exchange& exchange, bool wasInTransaction,
                                     const std::vector<StatementKind>& kinds, const std::string& sql);
    void TakeBackStatement(const std::string& savepoint, const std::string& sql, const Exchange& failed);
    void BeginAgain(const std::string& sql, const Exchange& failed);
    PgResult CommitLost(const Exchange& exchange, const std::vector<StatementKind>& kinds, const std::string& sql);
    std::string TransactionStatus(const std::string& transactionId) const;

    pg_conn* conn_ = nullptr;
    std::string conninfo_;  // to ask, after a COMMIT that lost its connection, what became of it
    bool inTransaction_ = false;
    bool transactionLost_ = false;
    uint64_t savepoints_ = 0;    // a fresh savepoint name each time
    std::string heldSavepoint_;  // ours, taken after the last statement of the open transaction
    std::string chainBase_;      // the oldest of ours still open: letting it go lets all go
    int chainDepth_ = 0;         // how many of ours are open, one above the other
    bool untouched_ = false;     // nothing has run in the open transaction since its BEGIN
    std::string beginText_;      // the caller's BEGIN of the open transaction
    uint64_t failed_ = 0;
    bool guarded_ = true;        // the open transaction's statements run under savepoints of ours
    std::string transactionId_;  // of the open transaction, once the server has given it one
    bool unaskedText_ = false;   // a text ran in the open transaction since the id was last asked
    uint64_t transactionNumber_ = 0;
};

}  // namespace ostrel
