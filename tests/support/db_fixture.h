#pragma once
// A test database with the process's shared connection pointed at it, and a second,
// independent connection to look at what the code wrote.

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <string>
#include <vector>

#include "foundation/db/gendb.h"
#include "foundation/session/error_log.h"
#include "foundation/values/process_values.h"
#include "tests/support/test_database.h"

namespace ostrel::testing {

class DbTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallErrorLogger();
        ApplicationTag = "T";
        SessionXIDValue = 0;
        JAZ_LogAllSQL = false;
        ASSERT_NE(ODBC_Connection(db.connection_string(), true), nullptr);
        Sync_Recs();
    }
    void TearDown() override {
        ODBC_Disconnect();
        JAZ_LogAllSQL = false;
    }

    // The rows of one column of a query, read over a connection of the test's own; SQL NULL as "<null>".
    std::vector<std::string> Column(const std::string& sql) const {
        PGconn* conn = PQconnectdb(db.conninfo().c_str());
        EXPECT_EQ(PQstatus(conn), CONNECTION_OK) << PQerrorMessage(conn);
        PGresult* res = PQexec(conn, sql.c_str());
        EXPECT_EQ(PQresultStatus(res), PGRES_TUPLES_OK) << PQresultErrorMessage(res);
        std::vector<std::string> out;
        for (int r = 0; r < PQntuples(res); ++r) {
            out.push_back(PQgetisnull(res, r, 0) ? "<null>" : PQgetvalue(res, r, 0));
        }
        PQclear(res);
        PQfinish(conn);
        return out;
    }

    std::vector<std::string> LoggedTexts() const {
        return Column("SELECT ErrorText FROM tblCodeErrorLog ORDER BY CodeErrorLogXID");
    }

    testsupport::TestDatabase db;
};

}  // namespace ostrel::testing
