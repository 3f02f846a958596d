#pragma once
// Statements that must stand together run in one DbTransaction on the shared connection:
// all of them are kept, or none. Inside a transaction the caller already holds, it becomes
// a savepoint of that transaction, so a routine that writes several rows can be called on
// its own or as part of a larger piece of work alike.
//
// By default a failing statement takes back only itself, for work whose routines report a
// failure and go on. Work that stops at its first failed step and rolls back can say so: its
// statements then run without a savepoint each (nested work follows the transaction's way).

#include <cstdint>
#include <functional>
#include <string>

#include "foundation/db/db_connection.h"
#include "foundation/values/variant.h"

namespace ostrel {

class DbTransaction {
public:
    using StatementFailure = DbConnection::StatementFailure;

    // Begins the transaction (or the savepoint); IsOpen() is false when that failed (reported).
    explicit DbTransaction(StatementFailure failure = StatementFailure::TakesBackItself);
    // Takes the work back unless Commit succeeded.
    ~DbTransaction();
    DbTransaction(const DbTransaction&) = delete;
    DbTransaction& operator=(const DbTransaction&) = delete;

    bool IsOpen() const { return open_; }
    // Keeps the work; true only when the server kept it. After a failed commit nothing of the
    // work is kept, unless Outcome() says that is not known. Inside a caller's transaction the
    // work stands or falls with it.
    bool Commit();
    // What became of the work: Kept once Commit succeeded; NotKnown when the COMMIT's answer
    // was lost and the server could not be asked (the work may be on file: look before
    // writing it again); NotKept otherwise.
    WorkOutcome Outcome() const { return outcome_; }
    // Takes the work back.
    void Rollback();
    // True while no statement on the connection has failed since the work began: work whose
    // routines report a failure and go on checks this before it commits.
    bool NoneFailed() const;

private:
    std::string savepoint_;     // empty for a transaction of its own
    uint64_t transaction_ = 0;  // the number of the transaction the work runs in
    uint64_t failedBefore_ = 0;
    bool open_ = false;
    WorkOutcome outcome_ = WorkOutcome::NotKept;
};

// Runs work in one DbTransaction: kept when work returns true and the commit succeeds, taken
// back otherwise. True only when the work was kept.
bool RunInTransaction(const std::function<bool()>& work,
                      DbTransaction::StatementFailure failure = DbTransaction::StatementFailure::TakesBackItself);
// The same, telling a commit whose outcome is not known apart.
WorkOutcome RunWorkInTransaction(
    const std::function<bool()>& work,
    DbTransaction::StatementFailure failure = DbTransaction::StatementFailure::TakesBackItself);

// What became of work whose outcome was not known, from a read of a row it writes (a
// ReturnRec answer): Kept when the row is on file, NotKept when it is not, NotKnown while the
// read fails (Empty). The row is looked for by a key drawn before the work was sent.
WorkOutcome OutcomeOnFile(const Variant& rowRead);

}  // namespace ostrel
