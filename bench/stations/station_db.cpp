#include "bench/stations/station_db.h"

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

std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The rows are loaded once; a clone of a database is much cheaper than loading them again.
class FilledTemplate {
public:
    explicit FilledTemplate(const std::vector<std::string>& files) {
        for (const std::string& file : files)
            ostrel::testsupport::RunSuperuserSql(db_.name(), Read(ostrel::testsupport::SourceDir() + "/" + file));
        ostrel::testsupport::RunSuperuserSql(db_.name(), "ANALYZE");
    }
    const std::string& name() const { return db_.name(); }

private:
    ostrel::testsupport::TestDatabase db_;
};

}  // namespace

const std::string& StationDatabase::RowsTemplate(DemoRows rows) {
    if (rows == DemoRows::AllStations) {
        static const FilledTemplate all(kAllStationRows);
        return all.name();
    }
    static const FilledTemplate packers(kPackerRows);
    return packers.name();
}

StationDatabase::StationDatabase(bool logStatements, DemoRows rows) : db_(RowsTemplate(rows)) {
    if (logStatements) StatementLog::LogEverySession(db_.name());
}

}  // namespace ostrel::bench
