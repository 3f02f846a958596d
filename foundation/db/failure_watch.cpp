#include "foundation/db/failure_watch.h"

namespace ostrel {

namespace {

uint64_t g_failedStatements = 0;

}  // namespace

void CountFailedStatement() { ++g_failedStatements; }

DbFailureWatch::DbFailureWatch() : before_(g_failedStatements) {}

bool DbFailureWatch::SawFailure() const { return g_failedStatements != before_; }

}  // namespace ostrel
