// A commit: a pallet of counted cartons finalised, from the confirming Enter to the next
// screen, beside the statements it sends replayed bare in one transaction.
#include <algorithm>
#include <stdexcept>

#include "bench/stations/replay.h"
#include "bench/stations/scripts.h"
#include "bench/stations/station_bench.h"
#include "bench/stations/station_db.h"
#include "bench/stations/station_run.h"
#include "bench/stations/wal_flushes.h"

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

// The WAL flushes of some work on a fresh database, counted once its sessions have ended.
template <typename Work>
double FlushesOf(Work work) {
    const StationDatabase db;
    const BareConnection side = ConnectBare(db.conninfo());
    const WalCounts before = WalFlushes(side.get());
    work(db);
    OtherSessionsEnded(side.get());
    return static_cast<double>((WalFlushes(side.get()) - before).flushes);
}

// The commit's flushes: a run that finalises less one that does not; the bare statements
// less their head alone.
void Flushes(const BenchSettings& settings, const Measured& commit, std::vector<double>& program,
             std::vector<double>& bare) {
    auto run = [&](bool finalise) {
        return FlushesOf([&](const StationDatabase& db) {
            StationProcess(settings.carton, FinaliseScript(settings.cartons, finalise), db.connection_string()).Wait();
        });
    };
    auto replay = [&](const Measured& statements) {
        return FlushesOf([&](const StationDatabase& db) { Replay(db.conninfo(), statements, true); });
    };
    program.push_back(run(true) - run(false));
    bare.push_back(replay(commit) - replay(Measured{commit.head, {}}));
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
    std::vector<double> programFlushes, bareFlushes;
    for (int run = 0; run < std::min(settings.runs, 3); ++run) Flushes(settings, commit, programFlushes, bareFlushes);
    const std::string what = std::to_string(settings.cartons) + " cartons finalised" + OnDisk(shared.conninfo());
    table.Add({"commit, " + what, "ms", SpreadOf(program), SpreadOf(bare), "ratio <= 1.0"});
    table.Add({"WAL flushes of the commit, " + what, "flushes", SpreadOf(programFlushes), SpreadOf(bareFlushes), "1"});
    table.Note("A commit of " + std::to_string(settings.cartons) + " cartons (two labels) sends " +
               std::to_string(commit.part.size()) +
               " statements; refused in the bare replay: " + std::to_string(failed) + ".");
}

}  // namespace ostrel::bench
