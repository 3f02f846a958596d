// A commit: a pallet of counted cartons finalised, from the confirming Enter to the next
// screen, beside the statements it sends replayed bare in one transaction.
#include <stdexcept>

#include "bench/stations/replay.h"
#include "bench/stations/scripts.h"
#include "bench/stations/station_bench.h"
#include "bench/stations/station_db.h"
#include "bench/stations/station_run.h"

namespace ostrel::bench {

namespace {

Statements Logged(const BenchSettings& settings, const StationDatabase& db, bool finalise) {
    const StatementLog log;
    StationProcess(settings.carton, FinaliseScript(settings.cartons, finalise), db.connection_string()).Wait();
    return log.Since();
}

double ProgramCommit(const BenchSettings& settings, const StationDatabase& db) {
    StationProcess run(settings.carton, FinaliseScript(settings.cartons, true), db.connection_string());
    const std::vector<Cost> confirmed = CostsOf(run.Wait().waits, "key \"\\r\"");
    if (confirmed.empty()) throw std::runtime_error("the pallet was never confirmed");
    return confirmed.back().wall;
}

}  // namespace

double CommitMillis(const BenchSettings& settings, const StationDatabase& db) {
    return ProgramCommit(settings, db) * 1e3;
}

void Commit(const BenchSettings& settings, ResultTable& table) {
    // Both captures on one database: the first one's head is what a fresh database replays.
    const StationDatabase logged(true);
    const Statements with = Logged(settings, logged, true);
    const Measured commit = MeasuredPart(with, Logged(settings, logged, false));
    const StationDatabase shared;  // the programs' runs, a pallet each
    ShowStatements(settings, "commit", commit.part);
    std::vector<double> program, bare;
    int failed = 0;
    for (int run = 0; run < settings.runs; ++run) {
        program.push_back(CommitMillis(settings, shared));
        const StationDatabase db;
        const Replayed replayed = Replay(db.conninfo(), commit, true);
        bare.push_back(replayed.seconds * 1e3);
        failed += replayed.failed;
    }
    table.Add({"commit, " + std::to_string(settings.cartons) + " cartons finalised", "ms", SpreadOf(program),
               SpreadOf(bare), "ratio <= 1.0"});
    table.Note("A commit of " + std::to_string(settings.cartons) + " cartons (two labels) sends " +
               std::to_string(commit.part.size()) +
               " statements; refused in the bare replay: " + std::to_string(failed) + ".");
}

}  // namespace ostrel::bench
