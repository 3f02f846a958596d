#include "bench/stations/station_db.h"

#include <fstream>
#include <sstream>

#include "bench/stations/statement_log.h"

namespace ostrel::bench {

namespace {

// The demo rows of the packers and the grade code that makes line labels readable.
constexpr const char* kRowFiles[] = {
    "db/demo/01_demo.sql",
    "db/demo/02_containers.sql",
    "db/demo/07_packer.sql",
    "db/demo/20_users.sql",
    "tests/e2e/OstrelCarton/line_labels.sql",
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
    FilledTemplate() {
        for (const char* file : kRowFiles)
            ostrel::testsupport::RunSuperuserSql(db_.name(), Read(ostrel::testsupport::SourceDir() + "/" + file));
        ostrel::testsupport::RunSuperuserSql(db_.name(), "ANALYZE");
    }
    const std::string& name() const { return db_.name(); }

private:
    ostrel::testsupport::TestDatabase db_;
};

}  // namespace

const std::string& StationDatabase::RowsTemplate() {
    static const FilledTemplate rows;
    return rows.name();
}

StationDatabase::StationDatabase(bool logStatements) : db_(RowsTemplate()) {
    if (logStatements) StatementLog::LogEverySession(db_.name());
}

}  // namespace ostrel::bench
