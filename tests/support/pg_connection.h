#pragma once
// A libpq connection of a test's own, beside the programs' shared one: to set up rows and to
// look at what the code wrote without going through the code under test. Failures throw
// std::runtime_error with the server's message, which fails the test that met them.

#include <libpq-fe.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/test_database.h"

namespace ostrel::testsupport {

struct PgResultClear {
    void operator()(PGresult* result) const { PQclear(result); }
};
using PgResult = std::unique_ptr<PGresult, PgResultClear>;

// One row of a result as text; std::nullopt for SQL NULL.
using PgRow = std::vector<std::optional<std::string>>;

class PgConnection {
public:
    explicit PgConnection(const std::string& conninfo);
    explicit PgConnection(const TestDatabase& db) : PgConnection(db.conninfo()) {}

    // The statement's result whatever its outcome, for tests that look at a failure.
    PgResult Exec(const std::string& sql) const;
    // Runs the statements; throws when they fail.
    void Run(const std::string& sql) const;
    // Every row of a query.
    std::vector<PgRow> Rows(const std::string& sql) const;
    // The first column of every row; SQL NULL as "<null>".
    std::vector<std::string> Column(const std::string& sql) const;
    // The first column of the only row; throws unless there is exactly one row.
    std::optional<std::string> Value(const std::string& sql) const;
    // The texts of the code error log, oldest first.
    std::vector<std::string> LoggedTexts() const;

private:
    struct Finish {
        void operator()(PGconn* conn) const { PQfinish(conn); }
    };
    std::unique_ptr<PGconn, Finish> conn_;
};

}  // namespace ostrel::testsupport
