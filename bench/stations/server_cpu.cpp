/*
 * Sums the CPU time of the database server from /proc. ServerPid reads the postmaster's id from
 * the cluster's pid file, and ServerCpuSeconds adds that process, the children it has reaped and
 * its direct children still listed. The sum is a running total, so the cost of some work is the
 * difference between a reading before it and one after.
 */
#include "bench/stations/server_cpu.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/test_database.h"

namespace ostrel::bench {

namespace {

struct ProcStat {
    long parent = 0;
    double own = 0;       // utime + stime
    double children = 0;  // cutime + cstime: reaped children
};

bool ReadStat(const std::string& pid, ProcStat& out) {
    std::ifstream in("/proc/" + pid + "/stat");
    std::string text;
    if (!std::getline(in, text)) return false;
    // After the command's closing parenthesis: state, ppid, ... utime is field 14.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::vector<std::string> f;
    for (std::string word; fields >> word && f.size() < 15;) f.push_back(word);
    if (f.size() < 15) return false;
    const double tick = static_cast<double>(::sysconf(_SC_CLK_TCK));
    // f starts at field 3, the state, so field n stands at f[n - 3]: the parent, field 4, at f[1]
    // and utime, field 14, at f[11].
    out.parent = std::stol(f[1]);
    out.own = (std::stod(f[11]) + std::stod(f[12])) / tick;
    out.children = (std::stod(f[13]) + std::stod(f[14])) / tick;
    return true;
}

}  // namespace

long ServerPid() {
    std::ifstream in(ostrel::testsupport::ClusterDir() + "/data/postmaster.pid");
    // Stays 0 when the file cannot be opened, which ServerCpuSeconds takes as no server.
    long pid = 0;
    in >> pid;
    return pid;
}

double ServerCpuSeconds() {
    const long postmaster = ServerPid();
    ProcStat stat;
    if (postmaster <= 0 || !ReadStat(std::to_string(postmaster), stat)) return 0;
    double total = stat.own + stat.children;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        ProcStat child;
        if (ReadStat(name, child) && child.parent == postmaster) total += child.own + child.children;
    }
    return total;
}

}  // namespace ostrel::bench
