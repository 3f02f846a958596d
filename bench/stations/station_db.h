#pragma once
// A database of one benchmark run: the schema from the cluster's template and the demo rows a
// packer signs in and counts with.
#include <string>

#include "tests/support/test_database.h"

namespace ostrel::bench {

class StationDatabase {
public:
    // logStatements: every session logs its statements (to capture them, never while timing).
    explicit StationDatabase(bool logStatements = false);

    std::string conninfo() const { return db_.conninfo(); }
    std::string connection_string() const { return db_.connection_string(); }

private:
    ostrel::testsupport::TestDatabase db_;
};

}  // namespace ostrel::bench
