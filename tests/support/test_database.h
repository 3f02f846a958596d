#pragma once
// A database of a test's own, cloned from the schema template of the run's throw-away cluster
// and dropped again when the object goes. Tests that write take one each, so no test sees
// another's rows.
#include <filesystem>
#include <string>
#include <vector>

namespace ostrel::testsupport {

class TestDatabase {
public:
    // A clone of the schema template, or of another template database (one with rows that
    // many databases start from; nobody may be connected to it).
    explicit TestDatabase(const std::string& templateName = "ostrel_template");
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    const std::string& name() const { return name_; }
    // The database dropped (its connections ended) and cloned again under its name, as the
    // development database is loaded anew while programs run with the password kept.
    void LoadAnew(const std::string& templateName = "ostrel_template") const;
    // libpq keyword form: "host=... port=... dbname=... user=...", as the superuser, who
    // sets up a test's rows and reads them back.
    std::string conninfo() const;
    // The programs' own form: "host=...;port=...;dbname=...;uid=...", as the terminals' role
    // (ostrel_terminal), which owns none of the schema and only reads and writes, as a
    // pack-house's terminals sign in.
    std::string connection_string() const;
    // The same through another socket folder (a stand-in for the network, say).
    std::string connection_string(const std::string& host) const;
    // The programs' form as the superuser: a site whose terminals sign in as the
    // administrator.
    std::string superuser_connection_string(const std::string& host) const;

private:
    // "host=...;port=...;dbname=...;uid=USER", the programs' form.
    std::string ProgramsForm(const std::string& host, const std::string& user) const;

    std::string name_;
};

// The socket folder of the run's cluster (the build's own, or OSTREL_TEST_CLUSTER).
std::string ClusterDir();
// Runs SQL as the superuser on the test's database or on "postgres"; throws on failure.
void RunSuperuserSql(const std::string& dbname, const std::string& sql);
// The schema load's last step again, on the test's database: the columns that the statement
// builders read, after a test made or changed tables of its own for them.
void WriteColumnDetails(const std::string& dbname);
// The checkout's root.
std::string SourceDir();
// Every demo file (db/demo/*.sql), in the name order db/load.sh loads them in.
std::vector<std::filesystem::path> DemoFiles();

}  // namespace ostrel::testsupport
