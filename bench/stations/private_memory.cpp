/*
 * Starts a program on a pseudo-terminal, types into it and reads its private dirty memory while it
 * sits waiting. Silence on the terminal is the sign that it waits, so output is drained after the
 * start and after each string typed. The reading must come before the kill, as the /proc entry
 * goes with the process.
 */
#include "bench/stations/private_memory.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace ostrel::bench {

namespace {

// Reads what the program draws until it has drawn nothing for a while: it waits for input.
void DrainUntilQuiet(int master, int quietMs) {
    // The output is thrown away, but it has to be read: a full terminal buffer would block the
    // program in its drawing.
    char buffer[4096];
    for (int reads = 0; reads < 10000; ++reads) {  // a program that never stops drawing is cut short
        pollfd fd{master, POLLIN, 0};
        if (::poll(&fd, 1, quietMs) <= 0) return;
        if (::read(master, buffer, sizeof buffer) <= 0) return;
    }
}

double PrivateDirtyKb(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/smaps_rollup");
    for (std::string line; std::getline(in, line);) {
        if (!line.starts_with("Private_Dirty:")) continue;
        // "Private_Dirty:" is 14 characters long; the extraction skips the blanks after it and
        // stops before "kB".
        std::istringstream fields(line.substr(14));
        double kb = -1;
        fields >> kb;
        return kb;
    }
    return -1;
}

}  // namespace

double PrivateDirtyWhenWaiting(const std::vector<std::string>& command, const std::vector<std::string>& env,
                               const std::vector<std::string>& typed) {
    int master = -1;
    winsize size{24, 80, 0, 0};
    const pid_t pid = ::forkpty(&master, nullptr, nullptr, &size);
    if (pid < 0) return -1;
    if (pid == 0) {
        // Runs in the child alone, so the bench's own environment stays unchanged.
        for (const std::string& setting : env) ::putenv(const_cast<char*>(setting.c_str()));
        std::vector<char*> argv;
        for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    DrainUntilQuiet(master, 700);
    for (const std::string& text : typed) {
        if (::write(master, text.data(), text.size()) < 0) break;
        DrainUntilQuiet(master, 150);
    }
    DrainUntilQuiet(master, 700);
    const double kb = PrivateDirtyKb(pid);
    ::kill(pid, SIGKILL);
    ::close(master);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return kb;
}

}  // namespace ostrel::bench
