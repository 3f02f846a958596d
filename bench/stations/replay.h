#pragma once
// The bare figures: the statements a program sent, sent again through libpq on one
// connection with nothing else around them.
#include <string>

#include "bench/stations/statement_log.h"

namespace ostrel::bench {

struct Replayed {
    double seconds = 0;  // the measured statements only
    int failed = 0;      // statements the server refused (replays of the same state: expect none)
};

// Brings the database to the program's state with `head` (not timed), then times `part`; in
// one transaction when asked (unless the part opens its own).
Replayed Replay(const std::string& conninfo, const Measured& statements, bool oneTransaction);

}  // namespace ostrel::bench
