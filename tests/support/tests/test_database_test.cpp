// The throw-away databases: each test's writes stay in its own database.
#include "tests/support/test_database.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <memory>
#include <string>

namespace {

using ostrel::testsupport::TestDatabase;

struct Conn {
    explicit Conn(const std::string& ci) : c(PQconnectdb(ci.c_str())) {}
    ~Conn() { PQfinish(c); }
    std::string Scalar(const std::string& sql) {
        PGresult* r = PQexec(c, sql.c_str());
        std::string v = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0 ? PQgetvalue(r, 0, 0) : "<error>";
        PQclear(r);
        return v;
    }
    PGconn* c;
};

TEST(TestDatabase, WritesOfOneDatabaseAreNotSeenByAnother) {
    TestDatabase a, b;
    ASSERT_NE(a.name(), b.name());
    Conn ca(a.conninfo()), cb(b.conninfo());
    ASSERT_EQ(PQstatus(ca.c), CONNECTION_OK) << PQerrorMessage(ca.c);
    ASSERT_EQ(PQstatus(cb.c), CONNECTION_OK) << PQerrorMessage(cb.c);
    PQclear(PQexec(ca.c, "CREATE TABLE only_in_a (x int); INSERT INTO only_in_a VALUES (7)"));
    EXPECT_EQ(ca.Scalar("SELECT x FROM only_in_a"), "7");
    EXPECT_EQ(cb.Scalar("SELECT count(*) FROM pg_class WHERE relname = 'only_in_a'"), "0");
}

TEST(TestDatabase, IsDroppedWhenTheTestEnds) {
    std::string name;
    {
        TestDatabase db;
        name = db.name();
    }
    TestDatabase other;
    Conn c(other.conninfo());
    EXPECT_EQ(c.Scalar("SELECT count(*) FROM pg_database WHERE datname = '" + name + "'"), "0");
}

TEST(TestDatabase, ProgramFormNamesTheSameDatabase) {
    TestDatabase db;
    EXPECT_NE(db.connection_string().find(";dbname=" + db.name() + ";"), std::string::npos);
    EXPECT_NE(db.connection_string().find("uid="), std::string::npos);
}

}  // namespace
