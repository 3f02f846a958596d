#include "foundation/db/transaction.h"

#include "foundation/db/db_connection.h"
#include "foundation/db/gendb.h"

namespace ostrel {

namespace {

uint64_t g_savepoints = 0;  // a fresh name for each nested piece of work

}  // namespace

// The work's way goes with its BEGIN, onto whichever connection that is sent over: the layer may
// open the shared connection afresh for it. Hence no pointer to a connection is kept, only the
// number of the transaction, which no other transaction of the process carries.
DbTransaction::DbTransaction(StatementFailure failure) {
    const DbConnection* shared = SharedConnection();
    if (shared && shared->InTransaction()) {
        savepoint_ = "ostrel_work_" + std::to_string(++g_savepoints);
        open_ = ODBC_RunSQL("SAVEPOINT " + savepoint_, false, false, true);
    } else {
        open_ = ODBC_BeginTransaction(failure);
    }
    shared = SharedConnection();
    if (!open_ || !shared) return;
    transaction_ = shared->TransactionNumber();
    failedBefore_ = shared->FailedCount();
}

bool DbTransaction::NoneFailed() const {
    const DbConnection* shared = SharedConnection();
    return open_ && shared && shared->TransactionNumber() == transaction_ && shared->FailedCount() == failedBefore_;
}

DbTransaction::~DbTransaction() { Rollback(); }

bool DbTransaction::Commit() {
    if (!open_) return false;
    open_ = false;
    if (savepoint_.empty()) {
        outcome_ = ODBC_RunSQLOutcome("COMMIT", false, true);
        return outcome_ == WorkOutcome::Kept;
    }
    if (ODBC_RunSQL("RELEASE SAVEPOINT " + savepoint_, false, false, true)) {
        outcome_ = WorkOutcome::Kept;
        return true;
    }
    // The savepoint could not be released: its work must not stay in the caller's transaction.
    ODBC_RunSQL("ROLLBACK TO SAVEPOINT " + savepoint_, true, false, true);
    return false;
}

void DbTransaction::Rollback() {
    if (!open_) return;
    open_ = false;
    if (savepoint_.empty()) {
        ODBC_RunSQL("ROLLBACK", false, false, true);
    } else {
        ODBC_RunSQL("ROLLBACK TO SAVEPOINT " + savepoint_ + "; RELEASE SAVEPOINT " + savepoint_, false, false, true);
    }
}

bool RunInTransaction(const std::function<bool()>& work, DbTransaction::StatementFailure failure) {
    return RunWorkInTransaction(work, failure) == WorkOutcome::Kept;
}

WorkOutcome RunWorkInTransaction(const std::function<bool()>& work, DbTransaction::StatementFailure failure) {
    DbTransaction tx(failure);
    if (!tx.IsOpen() || !work()) return WorkOutcome::NotKept;
    tx.Commit();
    return tx.Outcome();
}

WorkOutcome OutcomeOnFile(const Variant& rowRead) {
    if (rowRead.IsEmpty()) return WorkOutcome::NotKnown;
    return rowRead.IsNull() ? WorkOutcome::NotKept : WorkOutcome::Kept;
}

}  // namespace ostrel
