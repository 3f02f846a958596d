#pragma once
// One run of a station program on the script backend: its script, its folder, its database,
// and afterwards the times of its waits (RFTERM_TIMES) and the resources it used.
#include <sys/types.h>

#include <string>
#include <vector>

namespace ostrel::bench {

// Seconds on the monotonic clock that the script backend writes its times with.
double MonotonicSeconds();

struct Wait {
    double wall = 0;  // monotonic seconds
    double cpu = 0;   // the process's CPU seconds so far
    std::string event;
};

struct Cost {
    double wall = 0;
    double cpu = 0;
};

struct RunResult {
    double started = 0;  // just before the fork
    std::vector<Wait> waits;
    double cpuSeconds = 0;  // user and system, from the kernel
    long peakKb = 0;        // the most resident memory it held, from the kernel
    int status = -1;
};

class StationProcess {
public:
    // settings: NAME=VALUE lines for the program's environment beside the script backend's.
    StationProcess(const std::string& program, const std::string& script, const std::string& connectionString,
                   const std::vector<std::string>& settings = {});
    ~StationProcess();
    StationProcess(const StationProcess&) = delete;
    StationProcess& operator=(const StationProcess&) = delete;

    RunResult Wait();

private:
    std::string folder_;
    RunResult result_;
    pid_t pid_ = -1;
};

// The waits that a program on the script backend wrote to its RFTERM_TIMES file.
std::vector<Wait> ReadTimes(const std::string& path);

// What each event whose description starts with `prefix` cost: from the wait that took it
// to the next wait (the screen it left).
std::vector<Cost> CostsOf(const std::vector<Wait>& waits, const std::string& prefix);

}  // namespace ostrel::bench
