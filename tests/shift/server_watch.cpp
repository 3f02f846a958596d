#include "tests/shift/server_watch.h"

#include <sys/resource.h>
#include <unistd.h>

#include <fstream>

#include <memory>

#include "bench/stations/server_cpu.h"
#include "bench/stations/station_run.h"
#include "tests/support/pg_connection.h"

namespace ostrel::shift {

namespace {

using ostrel::testsupport::PgConnection;

// The opening of a statement names it well enough: the rest is mostly its literals.
constexpr int kOpening = 70;

// The machine's busy CPU seconds so far, every processor: the first line of /proc/stat less
// its idle and waiting columns.
double MachineCpuSeconds() {
    std::ifstream stat("/proc/stat");
    std::string cpu;
    double user = 0, nice = 0, system = 0, idle = 0, iowait = 0, irq = 0, softirq = 0, steal = 0;
    stat >> cpu >> user >> nice >> system >> idle >> iowait >> irq >> softirq >> steal;
    return (user + nice + system + irq + softirq + steal) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; }

// CPU seconds of this process (self) or of the children it has waited for (the programs).
double UsageSeconds(int who) {
    rusage usage{};
    ::getrusage(who, &usage);
    return Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
}

}  // namespace

ServerWatch::~ServerWatch() { Stop(); }

void ServerWatch::Start() {
    machineAtStart_ = MachineCpuSeconds();
    programsAtStart_ = UsageSeconds(RUSAGE_CHILDREN);
    shiftAtStart_ = UsageSeconds(RUSAGE_SELF);
    try {
        PgConnection(conninfo_).Run("SELECT pg_stat_statements_reset()");
    } catch (const std::exception&) {
        // Without the account the shift's figures stand; only its list of statements is missing.
    }
    thread_ = std::thread([this] { Watch(); });
}

ServerLoad ServerWatch::Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    // Read here, once every program has ended and been waited for.
    load_.programCpuSeconds = UsageSeconds(RUSAGE_CHILDREN) - programsAtStart_;
    load_.shiftCpuSeconds = UsageSeconds(RUSAGE_SELF) - shiftAtStart_;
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
    load_.machineCpuSeconds = MachineCpuSeconds() - machineAtStart_;
    ReadStatementCosts();
}

void ServerWatch::ReadStatementCosts() {
    try {
        const PgConnection db(conninfo_);
        const std::string cost = "total_plan_time + total_exec_time";
        const std::string ours =
            " FROM pg_stat_statements WHERE dbid = (SELECT oid FROM pg_database WHERE datname = "
            "current_database()) AND toplevel";
        const std::string select = "SELECT " + cost + ", calls, regexp_replace(left(query, " +
                                   std::to_string(kOpening) + "), '\\s+', ' ', 'g')" + ours;
        const auto read = [&](const std::string& which, std::vector<StatementCost>& into) {
            for (const auto& row : db.Rows(select + which))
                into.push_back({std::stod(row[0].value_or("0")), std::stol(row[1].value_or("0")), row[2].value_or("")});
        };
        load_.statementMs = std::stod(db.Value("SELECT coalesce(sum(" + cost + "), 0)" + ours).value_or("0"));
        read(" ORDER BY 1 DESC LIMIT 12", load_.heaviest);
        // The packers' pallet lists, whose rows grow with the day's open pallets, wherever they
        // stand in the account.
        read(" AND query LIKE '%v_PackoutElec_SelectPallet%' ORDER BY 1 DESC", load_.palletLists);
        load_.openPallets = std::stoi(db.Value("SELECT count(*) FROM tblOpenPallets").value_or("0"));
    } catch (const std::exception&) {
        // The account is a help for reading the figures, not one of them.
    }
}

}  // namespace ostrel::shift
