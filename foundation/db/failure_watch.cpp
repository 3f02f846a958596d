/*
 * Keeps one process-wide count of failed statements; a watch notes the count when constructed and
 * sees a failure once the two differ.
 */
#include "foundation/db/failure_watch.h"

#include "foundation/values/error.h"

namespace ostrel {

namespace {

uint64_t g_failedStatements = 0;

}  // namespace

void CountFailedStatement() { ++g_failedStatements; }

DbFailureWatch::DbFailureWatch() : before_(g_failedStatements) {}

bool DbFailureWatch::SawFailure() const { return g_failedStatements != before_; }

void DbFailureWatch::StopOnFailure() const {
    if (SawFailure()) throw DbError(kErrInternal, "A statement of the step failed", "", "", true);
}

}  // namespace ostrel
