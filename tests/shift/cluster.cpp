#include "tests/shift/cluster.h"

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "tests/support/test_database.h"

namespace ostrel::shift {

namespace {

std::string Script(const std::string& name) { return testsupport::SourceDir() + "/tests/support/" + name; }

// The command that stops the cluster, for a shift that is interrupted (Ctrl-C, a closed
// terminal): the server would otherwise be left running. Only calls that are safe in a
// signal handler are made with it.
std::string g_stopCommand;

extern "C" void StopClusterAndLeave(int signal) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execl("/bin/sh", "sh", "-c", g_stopCommand.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    if (pid > 0) ::waitpid(pid, nullptr, 0);
    ::_exit(128 + signal);
}

void StopOnInterrupt(const std::string& stop) {
    g_stopCommand = stop;
    struct sigaction action = {};
    action.sa_handler = StopClusterAndLeave;
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(signal, &action, nullptr);
}

}  // namespace

ShiftCluster::ShiftCluster() : dir_("/tmp/ostrel-shift-" + std::to_string(::getpid())) {
    const std::string start = Script("test_cluster.sh") + " start " + dir_ + " " + testsupport::SourceDir();
    if (std::system(start.c_str()) != 0) throw std::runtime_error("cannot start the shift's cluster in " + dir_);
    ::setenv("OSTREL_TEST_CLUSTER", dir_.c_str(), 1);
    StopOnInterrupt(Script("test_cluster.sh") + " stop " + dir_ + " >/dev/null 2>&1");
    // The server's own account of where its time went: loaded only at the server's start.
    testsupport::RunSuperuserSql("postgres", "ALTER SYSTEM SET shared_preload_libraries = 'pg_stat_statements'");
    if (!Restart()) throw std::runtime_error("cannot restart the shift's cluster in " + dir_);
    // Planning too: most statements are planned afresh each time they are sent.
    testsupport::RunSuperuserSql("postgres", "ALTER SYSTEM SET pg_stat_statements.track_planning = on");
    testsupport::RunSuperuserSql("postgres", "SELECT pg_reload_conf()");
}

ShiftCluster::~ShiftCluster() {
    const std::string stop = Script("test_cluster.sh") + " stop " + dir_;
    if (std::system(stop.c_str()) != 0) std::fprintf(stderr, "shift: could not stop the cluster in %s\n", dir_.c_str());
}

bool ShiftCluster::Restart() const {
    const std::string data = dir_ + "/data";
    const std::string restart = "bash -c '. " + Script("pgcluster.sh") + " && cluster_stop " + data +
                                " && cluster_start " + data + " " + dir_ + " " + dir_ + "/server.log'";
    return std::system(restart.c_str()) == 0;
}

}  // namespace ostrel::shift
