#pragma once
// Test helpers of the domain model: a test database with the process's shared connection
// pointed at it (and a connection of the test's own to set up rows and look at results), and
// a throw-away program folder for the files "beside the program".

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/db/gendb.h"
#include "foundation/session/error_log.h"
#include "foundation/session/owner_defaults.h"
#include "foundation/session/startup.h"
#include "foundation/values/process_values.h"
#include "platform/rfterm/testing.h"
#include "tests/support/test_database.h"

namespace ostrel::domaintest {

using Texts = std::vector<std::string>;

// A folder of its own that OSTREL_HOME points at while the object lives.
class ProgramFolder {
public:
    ProgramFolder() {
        if (const char* before = std::getenv("OSTREL_HOME")) before_ = before;
        char name[] = "/tmp/ostrel-home-XXXXXX";
        path_ = ::mkdtemp(name);
        ::setenv("OSTREL_HOME", path_.c_str(), 1);
    }
    ~ProgramFolder() {
        if (before_.empty())
            ::unsetenv("OSTREL_HOME");
        else
            ::setenv("OSTREL_HOME", before_.c_str(), 1);
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    std::string Write(const std::string& fileName, const std::string& content) const {
        std::string file = path_ + "/" + fileName;
        std::ofstream(file, std::ios::binary) << content;
        return file;
    }
    void Remove(const std::string& fileName) const { std::filesystem::remove(path_ + "/" + fileName); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::string before_;
};

// Resets the process-wide values that the domain code reads, and puts a fresh script
// terminal in place: error boxes are drawn there and their waits recorded, not waited.
inline void ResetProcessValues() {
    rfterm::UseScript();
    ScreenColCount = 20;
    ScreenRowCount = 16;
    ApplicationTag = "T";
    SessionXIDValue = 0;
    OwnerEntityIDValue = 0;
    JAZ_LogAllSQL = false;
    JAZ_LogScans = false;
    JAZ_LogNumberStreams = false;
}

class DomainDbTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallErrorLogger();
        ResetProcessValues();
        ASSERT_NE(ODBC_Connection(db.connection_string(), true), nullptr);
        Sync_Recs();
    }
    void TearDown() override {
        ODBC_Disconnect();
        ResetProcessValues();
    }

    // Runs SQL over the test's own connection (not the code's shared one).
    void Exec(const std::string& sql) const { testsupport::RunSuperuserSql(db.name(), sql); }

    // The first column of a query's rows, read over the test's own connection; NULL as "<null>".
    Texts Column(const std::string& sql) const {
        PGconn* conn = PQconnectdb(db.conninfo().c_str());
        EXPECT_EQ(PQstatus(conn), CONNECTION_OK) << PQerrorMessage(conn);
        PGresult* res = PQexec(conn, sql.c_str());
        EXPECT_EQ(PQresultStatus(res), PGRES_TUPLES_OK) << PQresultErrorMessage(res);
        Texts out;
        for (int r = 0; r < PQntuples(res); ++r)
            out.push_back(PQgetisnull(res, r, 0) ? "<null>" : PQgetvalue(res, r, 0));
        PQclear(res);
        PQfinish(conn);
        return out;
    }

    // The code error log, oldest first.
    Texts LoggedTexts() const { return Column("SELECT ErrorText FROM tblCodeErrorLog ORDER BY CodeErrorLogXID"); }
    void ClearLog() const { Exec("DELETE FROM tblCodeErrorLog"); }

    testsupport::TestDatabase db;
};

}  // namespace ostrel::domaintest
