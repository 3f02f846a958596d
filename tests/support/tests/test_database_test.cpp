// The throw-away databases: each test's writes stay in its own database.
#include "tests/support/test_database.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/pg_connection.h"

namespace {

using ostrel::testsupport::PgConnection;
using ostrel::testsupport::TestDatabase;
using Texts = std::vector<std::string>;

// The second database is asked through its pg_class catalogue, where a missing table gives a count
// of 0; selecting from the table itself would be an error.
TEST(TestDatabase, WritesOfOneDatabaseAreNotSeenByAnother) {
    TestDatabase a, b;
    ASSERT_NE(a.name(), b.name());
    PgConnection ca(a), cb(b);
    ca.Run("CREATE TABLE only_in_a (x int); INSERT INTO only_in_a VALUES (7)");
    EXPECT_EQ(ca.Column("SELECT x FROM only_in_a"), (Texts{"7"}));
    EXPECT_EQ(cb.Column("SELECT count(*) FROM pg_class WHERE relname = 'only_in_a'"), (Texts{"0"}));
}

TEST(TestDatabase, IsDroppedWhenTheTestEnds) {
    std::string name;
    {
        // The inner block runs the destructor before the check, so the name is copied out first.
        TestDatabase db;
        name = db.name();
    }
    // Only lends a connection: pg_database lists the databases of the whole cluster.
    TestDatabase other;
    EXPECT_EQ(PgConnection(other).Column("SELECT count(*) FROM pg_database WHERE datname = '" + name + "'"),
              (Texts{"0"}));
}

TEST(TestDatabase, ProgramFormNamesTheSameDatabase) {
    TestDatabase db;
    // The semicolons on both sides make the whole name match, not just its beginning.
    EXPECT_NE(db.connection_string().find(";dbname=" + db.name() + ";"), std::string::npos);
    EXPECT_NE(db.connection_string().find("uid="), std::string::npos);
}

}  // namespace
