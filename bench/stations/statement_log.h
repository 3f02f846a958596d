#pragma once
// The statements a program sent, read back from the server's statement log: a database of
// the benchmark's own logs every statement of its sessions (log_statement = all), and the
// lines the server wrote since a mark are read from its log file.
#include <cstdint>
#include <string>
#include <vector>

namespace ostrel::bench {

using Statements = std::vector<std::string>;

// A statement with the time the server took for it.
struct TimedStatement {
    double ms = 0;
    std::string text;
};
using TimedStatements = std::vector<TimedStatement>;

class StatementLog {
public:
    // Every later session of the database logs its statements.
    static void LogEverySession(const std::string& dbname);
    // Every later session of the database logs its statements with the server's time for each.
    static void LogEverySessionWithTimes(const std::string& dbname);

    StatementLog();  // marks the end of the server's log as it is now
    // The statements logged since the mark, in order, as the program's code wrote them: the
    // savepoints that the database layer puts around a statement and the transaction id it
    // asks are its own bookkeeping, not the program's work, and are left out.
    Statements Since() const;
    // The same, with times: for a database that logs them (LogEverySessionWithTimes).
    TimedStatements TimedSince() const;

private:
    std::uintmax_t mark_;
};

// The statements of `with` that `without` lacks: both runs share what comes before and after
// the measured part (numbers aside), so the common head and tail are cut off.
struct Measured {
    Statements head;  // what ran before the measured part, to bring a bare replay to the same state
    Statements part;
};
Measured MeasuredPart(const Statements& with, const Statements& without);
// The measured part of timed statements, cut as MeasuredPart cuts.
TimedStatements MeasuredTimes(const TimedStatements& with, const TimedStatements& without);

}  // namespace ostrel::bench
