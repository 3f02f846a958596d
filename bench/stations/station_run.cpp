/*
 * Runs a station program as a child process on a scripted terminal and measures it. The
 * constructor writes the script into a work folder of its own, then forks and executes the
 * program. Wait reaps the child with its resource usage and reads the times file from that folder,
 * so the folder has to last until then; the destructor waits if nobody has and removes it
 * afterwards. CostsOf turns the recorded waits into costs per event.
 */
#include "bench/stations/station_run.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace ostrel::bench {

namespace fs = std::filesystem;

double MonotonicSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

namespace {

std::string MakeFolder() {
    std::string pattern = (fs::temp_directory_path() / "ostrel-bench-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, so pattern holds the real path
    // afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a work folder");
    fs::create_directory(fs::path(pattern) / "home");
    return pattern;
}

}  // namespace

std::vector<Wait> ReadTimes(const std::string& path) {
    std::vector<Wait> waits;
    std::ifstream in(path);
    // Times are in nanoseconds: "1500000000 20000000 key 1" gives 1.5 s, 0.02 s and "key 1", once
    // the blank that getline leaves in front is cut. A file that cannot be opened gives no waits.
    for (long long wall, cpu; in >> wall >> cpu;) {
        std::string event;
        std::getline(in, event);
        waits.push_back({static_cast<double>(wall) * 1e-9, static_cast<double>(cpu) * 1e-9,
                         event.empty() ? event : event.substr(1)});
    }
    return waits;
}

StationProcess::StationProcess(const std::string& program, const std::string& script,
                               const std::string& connectionString, const std::vector<std::string>& settings)
    : folder_(MakeFolder()) {
    std::ofstream(folder_ + "/script") << script;
    const std::string times = folder_ + "/times";
    const std::string home = folder_ + "/home";
    std::fflush(nullptr);
    // Taken before the fork, so that a start-up time includes both fork and exec.
    result_.started = MonotonicSeconds();
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("cannot start " + program);
    if (pid_ == 0) {
        ::setenv("RFTERM_BACKEND", "script", 1);
        ::setenv("RFTERM_SCRIPT", (folder_ + "/script").c_str(), 1);
        ::setenv("RFTERM_TIMES", times.c_str(), 1);
        ::unsetenv("RFTERM_TRANSCRIPT");
        ::setenv("OSTREL_CONNECTION", connectionString.c_str(), 1);
        ::setenv("OSTREL_HOME", home.c_str(), 1);
        // putenv keeps the pointer instead of copying, and the strings last until execl. Coming
        // after the setenv calls, a setting can replace one of their values.
        for (const std::string& setting : settings) ::putenv(const_cast<char*>(setting.c_str()));
        ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        // Reached only when execl fails; the parent then sees status 127.
        std::perror(program.c_str());
        ::_exit(127);
    }
}

StationProcess::~StationProcess() {
    if (pid_ > 0) Wait();
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
}

RunResult StationProcess::Wait() {
    // A later call returns the stored result, as the child can be reaped only once.
    if (pid_ <= 0) return result_;
    int status = 0;
    rusage usage{};
    while (::wait4(pid_, &status, 0, &usage) < 0)
        if (errno != EINTR) break;
    pid_ = -1;
    // A child ended by a signal gets 128 plus its number, so signal 9 gives 137.
    result_.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result_.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    result_.peakKb = usage.ru_maxrss;
    result_.waits = ReadTimes(folder_ + "/times");
    return result_;
}

std::vector<Cost> CostsOf(const std::vector<Wait>& waits, const std::string& prefix) {
    std::vector<Cost> costs;
    // An event costs the time until the next wait: waits at 1.00 s and 1.25 s give 0.25 s. The
    // last wait has no successor and is left out.
    for (std::size_t i = 0; i + 1 < waits.size(); ++i)
        if (waits[i].event.starts_with(prefix))
            costs.push_back({waits[i + 1].wall - waits[i].wall, waits[i + 1].cpu - waits[i].cpu});
    return costs;
}

}  // namespace ostrel::bench
