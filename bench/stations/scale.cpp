// Scale: many packers counting at once on one database, each on a pallet of its own; the
// time of each scan (p50, p99) and the CPU the server spent, as a share of the machine.
#include <unistd.h>

#include <cstdio>
#include <memory>

#include "bench/stations/scripts.h"
#include "bench/stations/server_cpu.h"
#include "bench/stations/station_bench.h"
#include "bench/stations/station_db.h"
#include "bench/stations/station_run.h"

namespace ostrel::bench {

namespace {

struct ScaleRun {
    double p50 = 0, p99 = 0;  // ms
    double serverShare = 0;   // % of the machine
    int failed = 0;           // processes that did not end well
};

ScaleRun RunAtOnce(const BenchSettings& settings, int processes) {
    const StationDatabase db;
    const std::string script = ScanScript(settings.scans, Labels::Alternating);
    const double serverBefore = ServerCpuSeconds();
    const double started = MonotonicSeconds();
    std::vector<std::unique_ptr<StationProcess>> packers;
    for (int i = 0; i < processes; ++i)
        packers.push_back(std::make_unique<StationProcess>(settings.carton, script, db.connection_string()));
    ScaleRun out;
    std::vector<double> scans;
    for (auto& packer : packers) {
        const RunResult result = packer->Wait();
        const std::vector<Cost> costs = CostsOf(result.waits, "scan ");
        if (result.status != 0 || static_cast<int>(costs.size()) != settings.scans) ++out.failed;
        for (const Cost& c : costs) scans.push_back(c.wall * 1e3);
    }
    const double wall = MonotonicSeconds() - started;
    ::usleep(200000);  // the sessions' backends end and are reaped
    const double server = ServerCpuSeconds() - serverBefore;
    out.p50 = Percentile(scans, 0.50);
    out.p99 = Percentile(scans, 0.99);
    out.serverShare = 100 * server / (wall * static_cast<double>(::sysconf(_SC_NPROCESSORS_ONLN)));
    return out;
}

}  // namespace

void Scale(const BenchSettings& settings, ResultTable& table) {
    const int runs = settings.quick ? 1 : 3;
    for (int processes : settings.processes) {
        std::vector<double> p50, p99, share;
        int failed = 0;
        for (int run = 0; run < runs; ++run) {
            const ScaleRun r = RunAtOnce(settings, processes);
            p50.push_back(r.p50);
            p99.push_back(r.p99);
            share.push_back(r.serverShare);
            failed += r.failed;
        }
        const std::string n = std::to_string(processes) + " packers";
        table.Add({"scan p50, " + n, "ms", SpreadOf(p50), std::nullopt, ""});
        table.Add({"scan p99, " + n, "ms", SpreadOf(p99), std::nullopt, processes == 100 ? "< 20 ms" : ""});
        table.Add({"server CPU share, " + n, "% of machine", SpreadOf(share), std::nullopt, ""});
        if (failed > 0) table.Note(n + ": " + std::to_string(failed) + " process(es) did not finish their scans.");
    }
}

}  // namespace ostrel::bench
