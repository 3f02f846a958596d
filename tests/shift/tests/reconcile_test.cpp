// The reconciliation must catch what it looks for: each check, given a record that the
// database contradicts, fails with that record; given one that it bears out, holds.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/shift/reconcile.h"
#include "tests/shift/run_sessions.h"
#include "tests/support/test_database.h"

namespace ostrel::shift {
namespace {

using testsupport::PgConnection;
using testsupport::TestDatabase;

// Reads one demo script whole, found from the source folder. A file that cannot be opened gives an
// empty text, not an error.
std::string Read(const std::string& file) {
    std::ifstream in(testsupport::SourceDir() + "/db/demo/" + file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The demo's pallet P000050 with cartons 5001 and 5002, the receival RCV00002 with bins
// 000101 and 000102, and the consignments C00140 (P000140, P000141) and C00141 (P000143),
// the latter sent here.
class Reconciliation : public ::testing::Test {
protected:
    // Runs once before the first test of the suite: all the tests share this one database, so a
    // test should put its contradiction into its own ledger or fault log and leave the data alone.
    static void SetUpTestSuite() {
        filled = new TestDatabase();
        for (const char* file : {"01_demo.sql", "02_containers.sql", "03_receivals.sql", "09_session_run.sql",
                                 "12_consignments.sql", "18_send.sql", "20_users.sql"})
            testsupport::RunSuperuserSql(filled->name(), Read(file));
        // Has to follow the demo scripts, since it changes a row they insert. C00140 is left as
        // loaded, which gives the case of a consignment that was not sent.
        testsupport::RunSuperuserSql(filled->name(),
                                     "UPDATE tblSales SET TransportStatusStr = 'S' WHERE SaleRef = 'C00141'");
        testsupport::RunSuperuserSql(filled->name(), RunSessionsSql());
    }
    static void TearDownTestSuite() {
        delete filled;
        filled = nullptr;
    }

    // The names of the checks that fail.
    std::vector<std::string> Failing(const Ledger& ledger) const {
        // The names keep the order in which Reconcile returns its checks, and the fault log is
        // empty, so what fails here comes from the ledger and the database alone.
        std::vector<std::string> names;
        for (const Check& check : Reconcile(PgConnection(filled->conninfo()), ledger, FaultLog{}, 1))
            if (!check.failures.empty()) names.push_back(check.name);
        return names;
    }

    // Static because the suite's set-up and tear-down are static and run outside any one test
    // object.
    static TestDatabase* filled;
};
TestDatabase* Reconciliation::filled = nullptr;

// One confirmed record and the exact list of checks it must make fail. An empty list means that
// every check has to hold.
struct Case {
    const char* what;
    Confirmed confirmed;
    std::vector<std::string> failing;
};

TEST_F(Reconciliation, EachCheckFailsOnTheRecordsTheDatabaseContradicts) {
    // Each record is wrong in one respect, so that a single check answers for it. The carton on
    // file nowhere, for example, comes with three serials but a shown count of 2, which is what
    // P000050 holds, so the quantities still agree and only the carton check fails.
    const Case cases[] = {
        {"cartons on their pallet, counted as shown", {0, Station::SessionRun, "P000050", 2, {5001, 5002}, {}}, {}},
        {"a carton confirmed on a pallet it is not on",
         {0, Station::SessionRun, "P000051", 0, {5001}, {}},
         {"every confirmed carton is on its pallet once"}},
        {"a carton that is on file nowhere",
         {0, Station::SessionRun, "P000050", 2, {5001, 5002, 5003}, {}},
         {"every confirmed carton is on its pallet once"}},
        {"a pallet whose screen showed more than it holds",
         {0, Station::SessionRun, "P000050", 3, {5001, 5002}, {}},
         {"quantities equal cartons"}},
        {"bins in their receival", {0, Station::Intake, "RCV00002", 2, {101, 102}, {}}, {}},
        {"a bin that is not on file",
         {0, Station::Intake, "RCV00002", 3, {101, 102, 103}, {}},
         {"every confirmed bin is on file once"}},
        {"a bin confirmed in another receival",
         {0, Station::Intake, "RCV00001", 1, {101}, {}},
         {"every confirmed bin is on file once"}},
        {"a sent consignment's pallet", {0, Station::Yardkeep, "C00141", 1, {}, {"P000143"}}, {}},
        {"a pallet of another consignment",
         {0, Station::Yardkeep, "C00141", 1, {}, {"P000140"}},
         {"every confirmed consignment pallet is on file once"}},
        {"a consignment not sent",
         {0, Station::Yardkeep, "C00140", 2, {}, {"P000140", "P000141"}},
         {"every confirmed consignment pallet is on file once"}},
    };
    for (const Case& c : cases) {
        Ledger ledger;
        ledger.Confirm(c.confirmed);
        // The whole list is compared, so a further check that fails beside the expected one fails
        // the test as well.
        EXPECT_EQ(Failing(ledger), c.failing) << c.what;
    }
}

TEST_F(Reconciliation, ANewNumberShownToTwoRunsFails) {
    Ledger ledger;
    ledger.Shown("P000009", "shift-t000-r1");
    ledger.Shown("P000010", "shift-t001-r1");
    // Two runs with a number each are no conflict; only the repeat of P000009 under a third run
    // below makes one.
    EXPECT_TRUE(Failing(ledger).empty());
    ledger.Shown("P000009", "shift-t002-r3");
    EXPECT_EQ(Failing(ledger), std::vector<std::string>{"no number was shown to two terminals"});
}

TEST_F(Reconciliation, ASessionSeenIdleInATransactionFails) {
    FaultLog faults;
    faults.idleInTransaction.insert("shift-t004-r2");
    std::vector<std::string> failing;
    // The loop is written out here because Failing passes an empty fault log. The ledger is empty
    // in turn, so the failure can only come from the session inserted above.
    for (const Check& check : Reconcile(PgConnection(filled->conninfo()), Ledger{}, faults, 1))
        if (!check.failures.empty()) failing.push_back(check.name);
    EXPECT_EQ(failing, std::vector<std::string>{"no connection was left idle in a transaction"});
}

}  // namespace
}  // namespace ostrel::shift
