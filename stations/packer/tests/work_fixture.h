#pragma once
// A packer session on the demo pack-house: the demo rows, the owner logged in with its
// defaults, a database session with its per-session procedures, and a script terminal.
// Cartons of grower Tamsin Orchards (block code K1, a batch of its own) lie on pallets that
// the tests make.

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/db/gendb.h"
#include "foundation/session/owner_defaults.h"
#include "foundation/session/startup.h"
#include "foundation/tables/cl_list.h"
#include "foundation/values/process_values.h"
#include "stations/packer/packer_state.h"
#include "tests/support/station_fixture.h"
#include "tests/support/test_database.h"

extern char** environ;

namespace ostrel::testing {

using Texts = std::vector<std::string>;
using rfterm::Event;

class PackerWorkTest : public StationTest {
protected:
    void SetUp() override {
        StationTest::SetUp();
        for (const char* file : {"01_demo.sql", "02_containers.sql", "20_users.sql"}) Exec(ReadDemo(file));
        // Block code K1 (category 2) of grower Tamsin Orchards, and its open batch of Gala.
        Exec(
            "INSERT INTO tblEntitiesRefCodes (RefCodeID, RefCode1, RefCodeCatID, OwnerEntityID) VALUES "
            "(100421, 'K1', 2, 100011), (100422, 'K2', 2, 100012);"
            "INSERT INTO tblBatches (BatchXID, OwnerEntityID, IsHidden, BatchTypeStr, BatchRef, BatchRefStreamID, "
            "PackerEntityID, PackerLocationID, ProduceTypeID, VarietyID, BlockLocationID, GrowerEntityID, "
            "GrowerBillingLocationID, BatchPackStatusStr, BlockNum, _BatchDocketList) VALUES (100511, 100001, 0, "
            "'BAT', 'BT00011', 105, 100001, 100101, 101, 1101, 1, 100011, 100111, 'P', 'K1', '-');"
            "INSERT INTO tblNumberStreamAlloc VALUES (105, 'BT00011', '9999-12-31');"
            "SELECT CatchUpBatchCalcs()");
        OwnerEntityIDValue = 100001;
        OwnerDefaultsList.AddRecordSet(false, "SELECT * FROM tblOwnerEntityDefaults");
        PkDefaultsList.AddRecordSet(false, "SELECT * FROM tblOwnerEntityDefaultsPk");
        SysDefaultsList.AddRecordSet(false, "SELECT * FROM tblOwnerEntitySysDefaults");
        LoadAppDefaults();
        ASSERT_TRUE(CreateSession(kSessionName));
        ASSERT_TRUE(CreateSessionTables());
        packer::ResetPackerState();
        packer::RFSessionOK = true;
    }
    void TearDown() override {
        packer::ResetPackerState();
        StationTest::TearDown();
    }

    static std::string ReadDemo(const std::string& file) {
        std::ifstream in(testsupport::SourceDir() + "/db/demo/" + file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::string Sid() const { return std::to_string(GetSessionXID()); }
    std::string Count(const std::string& fromWhere) const { return Column("SELECT count(*) FROM " + fromWhere)[0]; }

    // The work table refuses to link a loaded row to its line: the loader fails.
    void RefuseLineLinks() const {
        Exec(
            "CREATE FUNCTION refuse_line_link() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
            "IF OLD.SummaryXID IS NULL AND NEW.SummaryXID IS NOT NULL THEN RAISE EXCEPTION 'line link refused'; "
            "END IF; RETURN NEW; END $$;"
            "CREATE TRIGGER refuse_line_link BEFORE UPDATE ON tblTempJAZPack FOR EACH ROW "
            "EXECUTE FUNCTION refuse_line_link()");
    }

    // A pallet item of the owner.
    void Pallet(long long id, const std::string& code) const {
        Exec("INSERT INTO tblItems (ItemXID, ItemTypeID, OtherCode, ItemStatusStr, OwnerEntityID) VALUES (" +
             std::to_string(id) + ", 100100, '" + code + "', 'PCP', 100001)");
    }
    // A summary of `serials.size()` cartons of one produce row on the pallet, each carton an
    // item with its label data (line 01, batch BT00011) in the summary.
    void Cartons(long long pallet, long long summary, long long produce, const std::vector<long long>& serials) const {
        const std::string s = std::to_string(summary), p = std::to_string(produce);
        const std::string qty = std::to_string(serials.size());
        std::string sql =
            "INSERT INTO tblProduce (ProduceXID, OwnerEntityID, ProduceTypeID, VarietyID, GradeID, ColourID, BrandID, "
            "ClassID, ItemTypeID, BatchXID, ProductTypeStr, PackCount, MeasureID) VALUES (" +
            p + ", 100001, 101, 1101, 1501, 2, 1301, 1401, 100120, 100511, 'PMU', " + qty +
            ", 100);"
            "INSERT INTO tblSummary (SummaryXID, Qty, HasBaseRecs) VALUES (" +
            s + ", " + qty + ", 1);INSERT INTO tblSummProduce VALUES (" + s + ", " + p +
            ");"
            "INSERT INTO tblSummItems VALUES (" +
            s + ", " + std::to_string(pallet) + ");INSERT INTO tblSummLocation VALUES (" + s + ", 100101, NULL);";
        for (long long serial : serials) {
            const std::string item = std::to_string(300000 + serial);
            sql += "INSERT INTO tblItems (ItemXID, ParentItemXID, ItemTypeID, OwnerEntityID) VALUES (" + item + ", " +
                   std::to_string(pallet) + ", 100120, 100001);";
            sql += "INSERT INTO tblItemAddlPackData (ItemXID, CartonRef, PackerShedRef, BatchXID) VALUES (" + item +
                   ", " + std::to_string(serial) + ", '01', 100511);";
            sql += "INSERT INTO tblSummItemsBase VALUES (" + s + ", " + item + ");";
        }
        Exec(sql + "UPDATE tblAutoIDMeta SET LastID = 400000");
    }
    // The pallet of each carton, by serial.
    // Starts one process per command line while the test holds the advisory lock gate, waits
    // until all of them wait at it, releases it and gives their exit codes, sorted (-1 for one
    // that did not exit; none at all when the gate could not be taken).
    std::vector<int> RaceAtGate(const std::string& gate, std::vector<Texts> commands) const {
        std::vector<int> exits;
        if (!ODBC_RunSQL("SELECT pg_advisory_lock(" + gate + ")")) return exits;
        std::vector<pid_t> pids;
        for (Texts& args : commands) {
            std::vector<char*> argv;
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            pid_t pid = 0;
            if (::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0) pids.push_back(pid);
        }
        const std::string all = std::to_string(pids.size());
        for (int wait = 0;
             wait < 600 && Count("pg_locks WHERE locktype = 'advisory' AND NOT granted AND objid = " + gate) != all;
             ++wait)
            ::usleep(50000);
        ODBC_RunSQL("SELECT pg_advisory_unlock(" + gate + ")");
        for (pid_t pid : pids) {
            int status = 0;
            ::waitpid(pid, &status, 0);
            exits.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        }
        std::sort(exits.begin(), exits.end());
        return exits;
    }

    Texts PalletsOf(const std::vector<long long>& serials) const {
        Texts out;
        for (long long serial : serials)
            out.push_back(Column("SELECT coalesce(ParentItemXID::text, '-') FROM tblItems WHERE ItemXID = " +
                                 std::to_string(300000 + serial))[0]);
        return out;
    }

public:
    // A carton list of (line, block, serial, worker) rows.
    static clList CartonList(const std::vector<Texts>& rows) {
        clList list;
        list.Setup(4);
        for (const Texts& r : rows) list.AddVals({Variant(r[0]), Variant(r[1]), Variant(r[2]), Variant(r[3])});
        return list;
    }
};

}  // namespace ostrel::testing
