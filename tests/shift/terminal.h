#pragma once
// One terminal of a shift: an operator who signs in, does one piece of work after another
// until the shift ends, and signs in again after the program ended (finished, lost or
// killed) to carry on with the work the screen had not confirmed.
#include <sys/types.h>

#include <mutex>
#include <random>
#include <string>
#include <thread>

#include "tests/shift/ledger.h"
#include "tests/shift/walks.h"

namespace ostrel::shift {

struct TerminalSettings {
    std::string program;     // the binary
    std::string connection;  // OSTREL_CONNECTION
    std::string folder;      // where the runs keep their scripts and transcripts
    bool paced = true;       // think time before each event
    double endsAt = 0;       // monotonic seconds: no new piece of work after this
};

class Terminal {
public:
    Terminal(int index, Station station, TerminalSettings settings, Ledger& ledger);
    ~Terminal();
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    void Start();
    void Join();
    // The name each run's connections carry (application_name), from which the faults find it.
    static std::string RunName(int terminal, int run);
    // Kills the run's program when that run still goes on; true when it did.
    bool Kill(int run);

private:
    void Work();
    Outcome Run(const Unit& unit);
    void Release(const std::string& transcript, std::size_t& readUpTo,
                 std::vector<std::pair<double, std::string>>& due);

    int index_;
    Station station_;
    TerminalSettings settings_;
    Ledger& ledger_;
    std::thread thread_;
    std::mt19937 random_;
    Tally tally_;
    std::mutex mutex_;  // the run going on
    int run_ = 0;
    pid_t pid_ = -1;
};

}  // namespace ostrel::shift
