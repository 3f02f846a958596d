#pragma once
// An internal-label packer session on the demo cartons on file (15_precoded_packing.sql):
// P000110 (155601) empty, P000111 (155602) with cartons 9501-9510 in summary 155811 and 4
// more without cartons, P000112 (155603) with carton 9520, cartons 9531-9538 on no pallet.

#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "foundation/db/gendb.h"
#include "foundation/session/gen2_error_log.h"
#include "stations/packer/tests/work_fixture.h"
#include "stations/precoded/precoded_packing.h"

extern char** environ;

namespace ostrel::testing {

class PrecodedTest : public PackerWorkTest {
protected:
    void SetUp() override {
        PackerWorkTest::SetUp();
        Exec(ReadDemo("15_precoded_packing.sql"));
        gen2::InstallErrorLogger();
    }
    // A box list of the serials (shed 0002), as the screens hand it on.
    static clList Boxes(const std::vector<int>& serials) {
        clList boxes;
        boxes.Setup(2);
        for (int serial : serials) boxes.AddVals({Variant("0002"), Variant(std::to_string(serial))});
        return boxes;
    }
    // Every write of the kinds given ("INSERT OR UPDATE") to the table fails, until allowed.
    void RefuseWrites(const std::string& table, const std::string& kinds) const {
        Exec(
            "CREATE OR REPLACE FUNCTION test_refuse() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
            "RAISE EXCEPTION 'refused by the test'; END $$;"
            "CREATE TRIGGER test_refuse BEFORE " +
            kinds + " ON " + table + " FOR EACH ROW EXECUTE FUNCTION test_refuse()");
    }
    void AllowWrites(const std::string& table) const {
        Exec("DROP TRIGGER test_refuse ON " + table + "; DELETE FROM tblCodeErrorLog");
    }
    bool RefusalLogged() const { return Count("tblCodeErrorLog WHERE ErrorText LIKE '%refused by the test%'") != "0"; }
    // A tool process started with the arguments, and its exit status (-1 when it did not exit).
    static pid_t Start(std::vector<std::string> args) {
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        return ::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0 ? pid : -1;
    }
    static int ExitOf(pid_t pid) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    bool NoTransactionOpen() const {
        return !ODBC_Connection()->InTransaction() &&
               Count("pg_stat_activity WHERE datname = current_database() AND state LIKE 'idle in transaction%'") ==
                   "0";
    }
};

}  // namespace ostrel::testing
