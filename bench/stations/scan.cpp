// A scan on the counting screen: the time from the scan to the screen it leaves, beside the
// statements one scan sends replayed bare; and the CPU time of a scan that sends none (the
// same label again).
#include <cstdio>
#include <stdexcept>

#include "bench/stations/replay.h"
#include "bench/stations/scripts.h"
#include "bench/stations/station_bench.h"
#include "bench/stations/station_db.h"
#include "bench/stations/station_run.h"

namespace ostrel::bench {

namespace {

Statements Logged(const BenchSettings& settings, const StationDatabase& db, const std::string& script) {
    const StatementLog log;
    StationProcess(settings.carton, script, db.connection_string()).Wait();
    return log.Since();
}

std::vector<Cost> ScanCosts(const BenchSettings& settings, const StationDatabase& db, const std::string& script) {
    StationProcess run(settings.carton, script, db.connection_string());
    const std::vector<Cost> costs = CostsOf(run.Wait().waits, "scan ");
    if (costs.empty()) throw std::runtime_error("the counting screen took no scan");
    return costs;
}

double MeanWall(const std::vector<Cost>& costs) {
    double total = 0;
    for (const Cost& c : costs) total += c.wall;
    return total / static_cast<double>(costs.size());
}

// The scans after the first: the label is known, its details are on the screen already.
double MedianRepeatCpu(const std::vector<Cost>& costs) {
    std::vector<double> cpu;
    for (std::size_t i = 1; i < costs.size(); ++i) cpu.push_back(costs[i].cpu);
    return SpreadOf(cpu).median;
}

}  // namespace

double ScanMeanMicros(const BenchSettings& settings, const StationDatabase& db) {
    return MeanWall(ScanCosts(settings, db, ScanScript(settings.scans, Labels::Alternating))) * 1e6;
}

void Scan(const BenchSettings& settings, ResultTable& table) {
    // One database for the captures: each run opens a pallet of its own, and the first one's
    // head is what a fresh database replays. The numbers differ, the statements' shapes not.
    const StationDatabase logged(true);
    const Statements with = Logged(settings, logged, ScanScript(settings.scans, Labels::Alternating));
    const Statements without = Logged(settings, logged, ScanScript(0, Labels::Alternating));
    const Measured scans = MeasuredPart(with, without);
    const Measured repeats = MeasuredPart(Logged(settings, logged, ScanScript(settings.scans, Labels::Same)), without);
    const StationDatabase shared;  // the programs' runs, a pallet each

    ShowStatements(settings, "scans", scans.part);
    std::vector<double> program, bare, repeatCpu;
    int failed = 0;
    for (int run = 0; run < settings.runs; ++run) {
        program.push_back(ScanMeanMicros(settings, shared));
        const StationDatabase db;
        const Replayed replayed = Replay(db.conninfo(), scans, false);
        bare.push_back(replayed.seconds / settings.scans * 1e6);
        failed += replayed.failed;
        repeatCpu.push_back(MedianRepeatCpu(ScanCosts(settings, shared, ScanScript(settings.scans, Labels::Same))) *
                            1e6);
    }
    table.Add({"scan, label to screen (" + std::to_string(settings.scans) + " scans, two labels in turn)", "us",
               SpreadOf(program), SpreadOf(bare), "ratio <= 1.1"});
    table.Add({"scan of the same label again, CPU", "us", SpreadOf(repeatCpu), std::nullopt, "< 50 us"});
    const double perScan = static_cast<double>(scans.part.size()) / settings.scans;
    char text[200];
    std::snprintf(text, sizeof text,
                  "A scan sends %.2f statements (%zu in %d scans); %zu in %d scans of the same label. "
                  "Statements the bare replay saw refused: %d.",
                  perScan, scans.part.size(), settings.scans, repeats.part.size(), settings.scans, failed);
    table.Note(text);
}

}  // namespace ostrel::bench
