#pragma once
// The faults of a shift, while its terminals work: sessions' backends ended at random, one
// server restart, programs killed in the middle of a commit, and the items table refusing
// writes for a few seconds. The same watcher notes any session that stays idle inside a
// transaction.
#include <atomic>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/shift/cluster.h"
#include "tests/shift/terminal.h"

namespace ostrel::shift {

struct FaultPlan {
    bool endBackends = true;
    bool restart = true;
    bool killAtCommit = true;
    bool refuseWrites = true;
};
// "all", "none" or a comma list of backends, restart, kill, refuse; throws on an unknown name.
FaultPlan ReadFaultPlan(const std::string& list);

struct FaultLog {
    int backendsEnded = 0;
    int restarts = 0;
    int killedAtCommit = 0;
    int refusals = 0;                         // times the table refused writes
    std::set<std::string> idleInTransaction;  // runs seen idle in a transaction too long
};

// Makes the function that the refusing trigger calls (once, in the shift's database).
std::string RefuseWritesSql();

class Faults {
public:
    Faults(FaultPlan plan, const ShiftCluster& cluster, std::string conninfo,
           std::vector<std::unique_ptr<Terminal>>& terminals, double startsAt, double endsAt);
    ~Faults();
    void Start();
    void Stop();
    FaultLog log() const { return log_; }

private:
    void Watch();
    double At(double share) const { return startsAt_ + share * (endsAt_ - startsAt_); }

    FaultPlan plan_;
    const ShiftCluster& cluster_;
    std::string conninfo_;
    std::vector<std::unique_ptr<Terminal>>& terminals_;
    double startsAt_, endsAt_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    FaultLog log_;
};

}  // namespace ostrel::shift
