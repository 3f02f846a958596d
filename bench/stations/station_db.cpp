#include "bench/stations/station_db.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "bench/stations/statement_log.h"

namespace ostrel::bench {

namespace {

// The demo rows of the packers and the grade code that makes line labels readable.
const std::vector<std::string> kPackerRows = {
    "db/demo/01_demo.sql",
    "db/demo/02_containers.sql",
    "db/demo/07_packer.sql",
    "db/demo/20_users.sql",
};
// Each demo file keeps to ids of its own, so that they load together.
const std::vector<std::string> kAllStationRows = {
    "db/demo/01_demo.sql",
    "db/demo/02_containers.sql",
    "db/demo/05_pallet_packing.sql",
    "db/demo/07_packer.sql",
    "db/demo/12_consignments.sql",
    "db/demo/14_mixed_run.sql",
    "db/demo/15_precoded_packing.sql",
    "db/demo/16_chosen_run.sql",
    "db/demo/18_send.sql",
    "db/demo/20_users.sql",
};

// Every demo file, in the order db/load.sh loads them.
std::vector<std::string> EveryDemoFile() {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(ostrel::testsupport::SourceDir() + "/db/demo"))
        if (entry.path().extension() == ".sql") files.push_back("db/demo/" + entry.path().filename().string());
    std::sort(files.begin(), files.end());
    return files;
}

bool quickGrowth = false;

// The columns of grow_size (see db/grow/grow.sql): pallets, cartons, receivals, batches.
std::string GrowSizeRow() {
    return quickGrowth ? "SELECT 4000::bigint, 40::bigint, 800::bigint, 400::bigint"
                       : "SELECT 200000::bigint, 40::bigint, 40000::bigint, 20000::bigint";
}

std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The rows are loaded once; a clone of a database is much cheaper than loading them again.
class FilledTemplate {
public:
    explicit FilledTemplate(const std::vector<std::string>& files, bool grown = false) {
        for (const std::string& file : files)
            ostrel::testsupport::RunSuperuserSql(db_.name(), Read(ostrel::testsupport::SourceDir() + "/" + file));
        if (grown)
            ostrel::testsupport::RunSuperuserSql(
                db_.name(), "CREATE TEMP TABLE grow_size (pallets, cartons, receivals, batches) AS " + GrowSizeRow() +
                                ";\n" + Read(ostrel::testsupport::SourceDir() + "/db/grow/grow.sql"));
        // Vacuumed once filled, as a database long in use is. Left to autovacuum, the grown
        // template would be vacuumed beside the walks on its first clone, cut short by the next
        // clone (a clone ends it), and the clones, which autovacuum never visits, would start
        // with millions of rows not yet marked committed and no page all-visible.
        ostrel::testsupport::RunSuperuserSql(db_.name(), "VACUUM (FREEZE, ANALYZE)");
    }
    const std::string& name() const { return db_.name(); }

private:
    ostrel::testsupport::TestDatabase db_;
};

}  // namespace

void ChooseGrownSize(bool quick) { quickGrowth = quick; }

std::string GrownSizes(bool quick) {
    return quick ? "Grown by 4,000 sent pallets of 40 cartons, 800 receivals and 400 batches (a quick run)."
                 : "Grown by five seasons of history: 200,000 sent pallets of 40 cartons (8 million cartons), "
                   "40,000 receivals with 200,000 raw bins, 20,000 finalised batches, 25,000 sent consignments; "
                   "100,000 program sessions, 2,000 of them never ended. Today's open work is the demo's alone "
                   "on both databases.";
}

const std::string& StationDatabase::RowsTemplate(DemoRows rows) {
    if (rows == DemoRows::Grown) {
        static const FilledTemplate grown(EveryDemoFile(), true);
        return grown.name();
    }
    if (rows == DemoRows::Everything) {
        static const FilledTemplate every(EveryDemoFile());
        return every.name();
    }
    if (rows == DemoRows::AllStations) {
        static const FilledTemplate all(kAllStationRows);
        return all.name();
    }
    static const FilledTemplate packers(kPackerRows);
    return packers.name();
}

StationDatabase::StationDatabase(bool logStatements, DemoRows rows)
    : StationDatabase(logStatements ? LogStatements::Texts : LogStatements::None, rows) {}

StationDatabase::StationDatabase(LogStatements log, DemoRows rows) : db_(RowsTemplate(rows)) {
    // A clone is copied block by block through the server's buffers and its log: of the grown
    // database, gigabytes, which the server would still be writing out while the program ran.
    ostrel::testsupport::RunSuperuserSql(db_.name(), "CHECKPOINT");
    if (log == LogStatements::Texts) StatementLog::LogEverySession(db_.name());
    if (log == LogStatements::WithTimes) StatementLog::LogEverySessionWithTimes(db_.name());
}

}  // namespace ostrel::bench
