/*
 * Runs SQL on one connection, directly or on a std::async thread, and reduces each result to a
 * SQLSTATE. While that connection is busy, a second one looks up its backend pid, read at
 * construction, in pg_stat_activity. Finish() and EndedOrWaiting() need a Start() before them.
 */
#include "tests/support/concurrent_session.h"

#include <chrono>
#include <stdexcept>
#include <thread>

namespace ostrel::testsupport {
namespace {

std::string Outcome(const PgResult& result) {
    const ExecStatusType status = PQresultStatus(result.get());
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return "";
    const char* state = PQresultErrorField(result.get(), PG_DIAG_SQLSTATE);
    return state ? state : "no SQLSTATE";
}

}  // namespace

ConcurrentSession::ConcurrentSession(const TestDatabase& db)
    : conn_(db), watch_(db), pid_(conn_.Value("SELECT pg_backend_pid()").value()) {}

ConcurrentSession::~ConcurrentSession() {
    if (pending_.valid()) pending_.wait();
}

std::string ConcurrentSession::Run(const std::string& sql) const { return Outcome(conn_.Exec(sql)); }

void ConcurrentSession::Start(const std::string& sql) {
    pending_ = std::async(std::launch::async, [this, sql] { return Outcome(conn_.Exec(sql)); });
}

// get() empties the future, so each Start() allows one Finish().
std::string ConcurrentSession::Finish() { return pending_.get(); }

bool ConcurrentSession::EndedOrWaiting() const {
    const std::string waiting =
        "SELECT count(*) FROM pg_stat_activity WHERE wait_event_type = 'Lock' AND pid = " + pid_;
    // 6000 tries with 10 ms between them make the minute, plus the time the queries take.
    for (int tries = 0; tries < 6000; ++tries) {
        if (pending_.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready) return false;
        if (watch_.Value(waiting) == "1") return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    throw std::runtime_error("the session's statement neither ended nor waited for a lock");
}

}  // namespace ostrel::testsupport
