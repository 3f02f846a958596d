// The tests' own connection: what it reads, and that a failure is never read as no rows.
#include "tests/support/pg_connection.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/test_database.h"

namespace {

using ostrel::testsupport::PgConnection;
using ostrel::testsupport::PgRow;
using ostrel::testsupport::TestDatabase;
using Texts = std::vector<std::string>;

// A null reads as nullopt through Rows and Value, but as the text "<null>" through Column, whose
// result holds plain strings.
TEST(PgConnection, ReadsRowsColumnsAndValues) {
    TestDatabase db;
    const PgConnection conn(db);
    conn.Run("CREATE TABLE t (n int, s text); INSERT INTO t VALUES (1, 'a'), (2, NULL)");
    EXPECT_EQ(conn.Rows("SELECT n, s FROM t ORDER BY n"), (std::vector<PgRow>{{"1", "a"}, {"2", std::nullopt}}));
    EXPECT_EQ(conn.Column("SELECT s FROM t ORDER BY n"), (Texts{"a", "<null>"}));
    EXPECT_EQ(conn.Value("SELECT s FROM t WHERE n = 2"), std::nullopt);
    EXPECT_EQ(conn.Value("SELECT s FROM t WHERE n = 1"), "a");
    // Value wants exactly one row: this query finds two and the next finds none, and both throw. A
    // null in a single row, as above, is a valid answer.
    EXPECT_THROW(conn.Value("SELECT s FROM t"), std::runtime_error) << "two rows";
    EXPECT_THROW(conn.Value("SELECT s FROM t WHERE n = 3"), std::runtime_error) << "no row";
    EXPECT_EQ(conn.LoggedTexts(), Texts{});
}

TEST(PgConnection, AFailureThrowsWithTheServersMessage) {
    TestDatabase db;
    const PgConnection conn(db);
    try {
        conn.Column("SELECT x FROM nosuch");
        // Reached only when Column returned normally; without it the test would pass with no
        // exception at all.
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("relation \"nosuch\" does not exist"), std::string::npos) << e.what();
    }
    EXPECT_THROW(conn.Run("UPDATE nosuch SET x = 1"), std::runtime_error);
    // Exec is the exception: it hands back the failed result for the caller to examine.
    EXPECT_EQ(PQresultStatus(conn.Exec("SELECT x FROM nosuch").get()), PGRES_FATAL_ERROR);
    // The socket folder does not exist, so the constructor itself must throw.
    EXPECT_THROW(PgConnection("host=/nonexistent dbname=" + db.name()), std::runtime_error);
}

}  // namespace
