#include "foundation/db/transaction.h"

#include "foundation/db/db_connection.h"
#include "foundation/db/gendb.h"

namespace ostrel {

namespace {

uint64_t g_savepoints = 0;  // a fresh name for each nested piece of work

}  // namespace

DbTransaction::DbTransaction(StatementFailure failure) {
    DbConnection* connection = ODBC_Connection();
    if (!connection) return;
    if (connection->InTransaction()) {
        savepoint_ = "ostrel_work_" + std::to_string(++g_savepoints);
    } else {
        connection->SetNextTransaction(failure);
    }
    open_ = ODBC_RunSQL(savepoint_.empty() ? "BEGIN" : "SAVEPOINT " + savepoint_, false, false, true);
    connection_ = connection;
    failedBefore_ = connection->FailedCount();
}

bool DbTransaction::NoneFailed() const {
    return open_ && connection_ == ODBC_Connection() && connection_->FailedCount() == failedBefore_;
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
