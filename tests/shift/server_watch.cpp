#include "tests/shift/server_watch.h"

#include <unistd.h>

#include <memory>

#include "bench/stations/server_cpu.h"
#include "bench/stations/station_run.h"
#include "tests/support/pg_connection.h"

namespace ostrel::shift {

namespace {

using ostrel::testsupport::PgConnection;

// The opening of a statement names it well enough: the rest is mostly its literals.
constexpr int kOpening = 70;

}  // namespace

ServerWatch::~ServerWatch() { Stop(); }

void ServerWatch::Start() {
    thread_ = std::thread([this] { Watch(); });
}

ServerLoad ServerWatch::Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    return load_;
}

void ServerWatch::CountCpu() {
    // A restarted server counts from nothing. A backend that has just ended may be missed by one
    // reading, before its server has counted it: only the highest reading counts.
    const long pid = bench::ServerPid();
    const double cpu = bench::ServerCpuSeconds();
    if (pid != server_) {
        server_ = pid;
        lastCpu_ = 0;
    }
    if (cpu > lastCpu_) {
        load_.cpuSeconds += cpu - lastCpu_;
        lastCpu_ = cpu;
    }
}

void ServerWatch::LookAtSessions(std::unique_ptr<PgConnection>& db) {
    try {
        if (!db) db = std::make_unique<PgConnection>(conninfo_ + " application_name=shift-server-watch");
        for (const std::string& opening : db->Column(
                 "SELECT coalesce(wait_event_type || ' wait', 'running') || ': ' || regexp_replace(left(query, " +
                 std::to_string(kOpening) + "), '\\s+', ' ', 'g') FROM shift_runs WHERE state = 'active'"))
            ++load_.statements[opening];
        ++load_.samples;
    } catch (const std::exception&) {
        db.reset();  // the server is away (restarting, or this session ended): look again later
    }
}

void ServerWatch::Watch() {
    const double startsAt = bench::MonotonicSeconds();
    server_ = bench::ServerPid();
    lastCpu_ = bench::ServerCpuSeconds();
    std::unique_ptr<PgConnection> db;
    // The sessions every tenth of a second; the CPU time, which reads every process of the
    // machine, every second.
    for (int look = 1; !stop_; ++look) {
        LookAtSessions(db);
        if (look % 10 == 0) CountCpu();
        ::usleep(100000);
    }
    CountCpu();
    load_.seconds = bench::MonotonicSeconds() - startsAt;
}

}  // namespace ostrel::shift
