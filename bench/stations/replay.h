#pragma once
// The bare figures: the statements a program sent, sent again through libpq on one
// connection with nothing else around them.
#include <memory>
#include <string>

#include "bench/stations/statement_log.h"

struct pg_conn;

namespace ostrel::bench {

struct BareFinish {
    void operator()(pg_conn* conn) const;
};
// One libpq connection of the bare work, with the server's notices kept quiet (the program's
// own warnings, again); throws when it cannot be opened.
using BareConnection = std::unique_ptr<pg_conn, BareFinish>;
BareConnection ConnectBare(const std::string& conninfo);
// True when the server did the statement.
bool RunBare(pg_conn* conn, const std::string& statement);

struct Replayed {
    double seconds = 0;  // the measured statements only
    int failed = 0;      // statements the server refused (replays of the same state: expect none)
};

// Brings the database to the program's state with `head` (not timed), then times `part`; in
// one transaction when asked (unless the part opens its own).
Replayed Replay(const std::string& conninfo, const Measured& statements, bool oneTransaction);

}  // namespace ostrel::bench
