#pragma once
// What the server did during a shift: the CPU time it spent (its share of the machine), and
// what its sessions were running, sampled every tenth of a second, so that a report shows
// whether its time is spread over the work or spent on one statement.
#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/pg_connection.h"

namespace ostrel::shift {

// A statement as the server counted it (planning and execution, the statements of the
// functions it called included).
struct StatementCost {
    double ms = 0;
    long calls = 0;
    std::string opening;
};

struct ServerLoad {
    double cpuSeconds = 0;                   // the server's CPU time while the shift ran
    double machineCpuSeconds = 0;            // every process's, the server's included
    double programCpuSeconds = 0;            // the station programs' (the shift's children)
    double shiftCpuSeconds = 0;              // the shift's own: starting programs, reading transcripts
    double seconds = 0;                      // how long it was watched
    int samples = 0;                         // looks at the sessions
    std::map<std::string, int> statements;   // a running statement's opening -> samples it was seen in
    std::vector<StatementCost> heaviest;     // the server's own account, heaviest first
    double statementMs = 0;                  // the time of every statement in that account
    std::vector<StatementCost> palletLists;  // the packers' pallet lists in it
    int openPallets = 0;                     // pallets the lists start from, at the end
};

class ServerWatch {
public:
    explicit ServerWatch(std::string conninfo) : conninfo_(std::move(conninfo)) {}
    ~ServerWatch();
    ServerWatch(const ServerWatch&) = delete;
    ServerWatch& operator=(const ServerWatch&) = delete;

    void Start();
    // Stops watching and gives what was seen.
    ServerLoad Stop();

private:
    void Watch();
    void CountCpu();
    void LookAtSessions(std::unique_ptr<testsupport::PgConnection>& db);
    void ReadStatementCosts();

    std::string conninfo_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    ServerLoad load_;
    double machineAtStart_ = 0, programsAtStart_ = 0, shiftAtStart_ = 0;
    long server_ = 0;     // the server's process, whose CPU time is being counted
    double lastCpu_ = 0;  // its highest reading so far
};

}  // namespace ostrel::shift
