#pragma once
// A database of one benchmark run: the schema and the demo rows a packer signs in and counts
// with, cloned from a template database that the first run fills (and the program's end drops).
#include <string>

#include "tests/support/test_database.h"

namespace ostrel::bench {

// The packers' demo rows, or those of every station (the receiving station's pallets, the
// packers' own demo pallets and batches, stock control's consignments to send); every demo
// file; or every demo file and five seasons grown beside them (db/grow/grow.sql).
enum class DemoRows { Packers, AllStations, Everything, Grown };

// What the sessions of the database write to the server's log.
enum class LogStatements { None, Texts, WithTimes };

// The grown database's size: the full five seasons, or a small one for quick runs. Chosen
// before the first grown database is made; the text says the sizes.
void ChooseGrownSize(bool quick);
std::string GrownSizes(bool quick);

class StationDatabase {
public:
    // logStatements: every session logs its statements (to capture them, never while timing).
    explicit StationDatabase(bool logStatements = false, DemoRows rows = DemoRows::Packers);
    StationDatabase(LogStatements log, DemoRows rows);

    std::string conninfo() const { return db_.conninfo(); }
    std::string connection_string() const { return db_.connection_string(); }

private:
    static const std::string& RowsTemplate(DemoRows rows);

    ostrel::testsupport::TestDatabase db_;
};

}  // namespace ostrel::bench
