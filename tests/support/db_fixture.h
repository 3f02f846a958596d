#pragma once
// A test database with the process's shared connection pointed at it, and a second,
// independent connection to look at what the code wrote.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "foundation/db/gendb.h"
#include "foundation/values/process_values.h"
#include "tests/support/data_rules.h"
#include "tests/support/pg_connection.h"
#include "tests/support/process_state.h"
#include "tests/support/test_database.h"

namespace ostrel::testing {

class DbTest : public ProcessStateTest {
protected:
    void SetUp() override {
        ProcessStateTest::SetUp();
        ApplicationTag = "T";
        ASSERT_NE(ODBC_Connection(db.connection_string(), true), nullptr);
    }

    // Whatever the test wrote, the data obeys every rule afterwards but the allowed ones. This
    // runs before the shared connection is reset, so a transaction it left open is seen.
    void TearDown() override {
        const auto broken = testsupport::BrokenDataRules(testsupport::PgConnection(db), allowedDataRules);
        EXPECT_TRUE(broken.empty()) << testsupport::Describe(broken);
        ProcessStateTest::TearDown();
    }

    // SQL run as the superuser on the test's database, beside the program's connection.
    void Exec(const std::string& sql) const { testsupport::RunSuperuserSql(db.name(), sql); }
    // SQL that breaks the schema on purpose (a table renamed away, a column dropped), run as
    // the superuser: the columns that the load wrote for the statement builders then differ
    // from the catalogue, which the test allows.
    void BreakSchema(const std::string& sql) {
        Exec(sql);
        allowedDataRules.insert("column_details_kept");
    }
    // The rows of one column of a query, read over a connection of the test's own; SQL NULL as "<null>".
    std::vector<std::string> Column(const std::string& sql) const { return testsupport::PgConnection(db).Column(sql); }
    std::vector<std::string> LoggedTexts() const { return testsupport::PgConnection(db).LoggedTexts(); }

    testsupport::TestDatabase db;
    // Rules a test breaks on purpose (its rows set up a case the rule forbids).
    std::set<std::string> allowedDataRules;
};

}  // namespace ostrel::testing
