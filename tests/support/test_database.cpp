/*
 * Makes and drops PostgreSQL databases by sending the statements as the superuser over a
 * connection to "postgres", because a database cannot be dropped from a connection to itself. The
 * name is chosen once, at construction, and each later statement and connection string is built
 * from it. Strings come in two forms, parted by spaces for libpq and by semicolons for the
 * programs.
 */
#include "tests/support/test_database.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>

#include "tests/support/file_text.h"
#include "tests/support/pg_connection.h"

namespace ostrel::testsupport {
namespace {

constexpr const char* kPort = "5432";
constexpr const char* kUser = "postgres";
constexpr const char* kTerminalRole = "ostrel_terminal";

// The process id alone may come back on a busy machine while a database of its earlier
// holder is still on file: the start time tells the two apart.
std::string NextDatabaseName() {
    // Atomic, so that two threads of one process never draw the same number.
    static std::atomic<int> counter{0};
    static const auto started =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    // Lower-case letters, digits and underscores only, so the name can stand in SQL without
    // quotes. The first name of process 812 started at S is t_812_S_1.
    return "t_" + std::to_string(::getpid()) + "_" + std::to_string(started) + "_" + std::to_string(++counter);
}

std::string Conninfo(const std::string& dbname) {
    return "host=" + ClusterDir() + " port=" + kPort + " dbname=" + dbname + " user=" + kUser;
}

}  // namespace

// OSTREL_TEST_CLUSTER lets a test program run by hand against a cluster started by hand.
std::string ClusterDir() {
    const char* v = std::getenv("OSTREL_TEST_CLUSTER");
    // A variable that is set but empty counts as unset.
    return v != nullptr && *v != '\0' ? v : OSTREL_TEST_CLUSTER_DIR;
}
std::string SourceDir() { return OSTREL_SOURCE_DIR; }

std::vector<std::filesystem::path> DemoFiles() {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(SourceDir() + "/db/demo"))
        if (entry.path().extension() == ".sql") files.push_back(entry.path());
    // The directory iterator promises no order.
    std::sort(files.begin(), files.end());
    return files;
}

void RunSuperuserSql(const std::string& dbname, const std::string& sql) { PgConnection(Conninfo(dbname)).Run(sql); }

void WriteColumnDetails(const std::string& dbname) {
    RunSuperuserSql(dbname, ReadFileText(SourceDir() + "/db/99_column_details.sql"));
}

TestDatabase::TestDatabase(const std::string& templateName) : name_(NextDatabaseName()) {
    RunSuperuserSql("postgres", "CREATE DATABASE " + name_ + " TEMPLATE " + templateName);
}

TestDatabase::~TestDatabase() {
    try {
        // FORCE ends connections that a test still holds, which would otherwise make the drop
        // fail. Nothing may be thrown out of a destructor.
        RunSuperuserSql("postgres", "DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
    } catch (...) {
        // The cluster goes at the end of the run anyway.
    }
}

void TestDatabase::LoadAnew(const std::string& templateName) const {
    // Without IF EXISTS, a database that is already gone throws here and no clone is made.
    RunSuperuserSql("postgres", "DROP DATABASE " + name_ + " WITH (FORCE)");
    RunSuperuserSql("postgres", "CREATE DATABASE " + name_ + " TEMPLATE " + templateName);
}

std::string TestDatabase::conninfo() const { return Conninfo(name_); }

std::string TestDatabase::connection_string() const { return connection_string(ClusterDir()); }

std::string TestDatabase::connection_string(const std::string& host) const { return ProgramsForm(host, kTerminalRole); }

std::string TestDatabase::superuser_connection_string(const std::string& host) const {
    return ProgramsForm(host, kUser);
}

std::string TestDatabase::ProgramsForm(const std::string& host, const std::string& user) const {
    return "host=" + host + ";port=" + kPort + ";dbname=" + name_ + ";uid=" + user;
}

}  // namespace ostrel::testsupport
