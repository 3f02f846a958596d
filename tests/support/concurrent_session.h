#pragma once
// A database session of a test's own whose statement may run in the background while the test
// drives other sessions: to set two transactions against each other in a chosen order and see
// whether one waits for the other, and how each ends.

#include <future>
#include <string>

#include "tests/support/pg_connection.h"

namespace ostrel::testsupport {

class ConcurrentSession {
public:
    explicit ConcurrentSession(const TestDatabase& db);
    ~ConcurrentSession();
    ConcurrentSession(const ConcurrentSession&) = delete;
    ConcurrentSession& operator=(const ConcurrentSession&) = delete;

    // Runs the statements now; the SQLSTATE of a failure, empty on success.
    std::string Run(const std::string& sql) const;
    // Starts the statements in the background; Finish() waits for them and gives their outcome
    // as Run() does.
    void Start(const std::string& sql);
    std::string Finish();
    // Waits until the background statements have ended or wait for a lock held by another
    // session; true when they wait. Throws when neither happens within a minute.
    bool EndedOrWaiting() const;

    const PgConnection& connection() const { return conn_; }

private:
    PgConnection conn_;
    PgConnection watch_;  // looks at the session from outside while it waits
    std::string pid_;
    std::future<std::string> pending_;
};

// The SQLSTATE of a deadlock.
inline constexpr const char* kDeadlockDetected = "40P01";

}  // namespace ostrel::testsupport
