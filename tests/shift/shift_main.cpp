// shift: many terminals of every station working at once on one database, with faults, and
// at the end what their screens confirmed reconciled with what the database holds (see the
// README's "A shift"). Exit status 0 when every check holds, 1 when one fails, 2 when the
// shift could not be set up.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "bench/stations/figures.h"
#include "bench/stations/station_run.h"
#include "tests/shift/cluster.h"
#include "tests/shift/faults.h"
#include "tests/shift/options.h"
#include "tests/shift/reconcile.h"
#include "tests/shift/run_sessions.h"
#include "tests/shift/server_watch.h"
#include "tests/shift/terminal.h"
#include "tests/support/file_text.h"
#include "tests/support/pg_connection.h"
#include "tests/support/test_database.h"

namespace {

namespace fs = std::filesystem;
using namespace ostrel::shift;
using ostrel::testsupport::PgConnection;
using ostrel::testsupport::TestDatabase;

std::string ProgramPath(Station station) {
    switch (station) {
        case Station::SessionRun: return OSTREL_SESSION_RUN;
        case Station::MixedRun: return OSTREL_MIXED_RUN;
        case Station::ChosenRun: return OSTREL_CHOSEN_RUN;
        case Station::Precoded: return OSTREL_PRECODED;
        case Station::Carton: return OSTREL_CARTON;
        case Station::Intake: return OSTREL_INTAKE;
        case Station::Yardkeep: return OSTREL_YARDKEEP;
    }
    return "";
}

// Every demo file, as ./dev db loads them; with --grown five seasons beside them; the cartons
// on file that the precoded packers pack; a short grace period for lost sessions; the
// function behind the refusing trigger.
void FillDatabase(const TestDatabase& db, const Options& options, const std::vector<Station>& stations) {
    const fs::path source = ostrel::testsupport::SourceDir();
    std::vector<fs::path> demo;
    for (const auto& entry : fs::directory_iterator(source / "db/demo"))
        if (entry.path().extension() == ".sql") demo.push_back(entry.path());
    std::sort(demo.begin(), demo.end());
    for (const fs::path& file : demo)
        ostrel::testsupport::RunSuperuserSql(db.name(), ostrel::testsupport::ReadFileText(file));
    if (options.grown) {
        std::cout << "Growing the database by five seasons (a few minutes) ..." << std::endl;
        ostrel::testsupport::RunSuperuserSql(db.name(), ostrel::testsupport::ReadFileText(source / "db/grow/grow.sql"));
    }
    std::string cartons;
    for (std::size_t t = 0; t < stations.size(); ++t)
        if (stations[t] == Station::Precoded) cartons += PrecodedCartonsSql(static_cast<int>(t));
    // A killed program's run is packed again by the next run within seconds: its cartons, held
    // by the killed session, must be free by then. Backends ended for a moment still reclaim
    // their sessions at their next statement, well within it.
    const std::string grace = "UPDATE tblSharedGlobal SET LostSessionGraceSecs = 3;\n";
    ostrel::testsupport::RunSuperuserSql(
        db.name(), cartons + grace + "SELECT CatchUpAutoIDs();\n" + RefuseWritesSql() + ";\n" + RunSessionsSql());
    ostrel::testsupport::RunSuperuserSql(db.name(), "CREATE EXTENSION IF NOT EXISTS pg_stat_statements; ANALYZE");
}

void PrintTimes(const Ledger& ledger) {
    std::printf("\n| event | count | p50 ms | p99 ms |\n|---|---:|---:|---:|\n");
    for (const auto& [kind, ms] : ledger.times())
        std::printf("| %s | %zu | %.1f | %.1f |\n", kind.c_str(), ms.size(), ostrel::bench::Percentile(ms, 0.50),
                    ostrel::bench::Percentile(ms, 0.99));
}

// Gives the cartons the packers' screens confirmed.
int PrintWork(const Ledger& ledger, const FaultLog& faults) {
    int pallets = 0, cartons = 0, receivals = 0, bins = 0, consignments = 0, loaded = 0;
    for (const Confirmed& c : ledger.confirmed()) {
        if (c.station == Station::Intake) {
            ++receivals;
            bins += static_cast<int>(c.serials.size());
        } else if (c.station == Station::Yardkeep) {
            ++consignments;
            loaded += static_cast<int>(c.pallets.size());
        } else {
            ++pallets;
            cartons += c.shownCount;
        }
    }
    const Tally t = ledger.tally();
    std::printf(
        "\nConfirmed on screen: %d pallets with %d cartons, %d receivals with %d bins, %d consignments sent with "
        "%d pallets.\n",
        pallets, cartons, receivals, bins, consignments, loaded);
    std::printf(
        "Work: %d pieces in %d program runs; %d given up after %d runs each, %d found already kept by an earlier "
        "run.\n",
        t.units, t.runs, t.abandoned, 4, t.refusedAsTaken);
    std::printf(
        "Faults: %d backends ended, %d server restart(s), %d program(s) killed at a commit, %d write "
        "refusal(s).\n",
        faults.backendsEnded, faults.restarts, faults.killedAtCommit, faults.refusals);
    return cartons;
}

// Events a second, the server's share of the machine, and the statements its sessions were
// seen running most often.
void PrintLoad(const Ledger& ledger, const ServerLoad& load) {
    std::size_t events = 0;
    for (const auto& [kind, ms] : ledger.times()) events += ms.size();
    const double processors = static_cast<double>(std::max(1u, std::thread::hardware_concurrency()));
    std::printf(
        "\n%zu events in %.0f s: %.1f a second. The server used %.0f CPU seconds, %.1f %% of the machine's %.0f "
        "processors.\n",
        events, load.seconds, events / std::max(load.seconds, 1.0), load.cpuSeconds,
        100 * load.cpuSeconds / (std::max(load.seconds, 1.0) * processors), processors);
    std::printf(
        "The machine was busy %.1f %% of the time: the station programs used %.0f CPU seconds, the shift itself "
        "%.0f.\n",
        100 * load.machineCpuSeconds / (std::max(load.seconds, 1.0) * processors), load.programCpuSeconds,
        load.shiftCpuSeconds);
    int running = 0;
    for (const auto& [opening, seen] : load.statements) running += seen;
    std::vector<std::pair<int, std::string>> order;
    for (const auto& [opening, seen] : load.statements) order.emplace_back(seen, opening);
    std::sort(order.rbegin(), order.rend());
    std::printf("Statements the terminals' sessions were running, in %d looks (%d seen running):\n", load.samples,
                running);
    for (std::size_t i = 0; i < order.size() && i < 8; ++i)
        std::printf("  %5.1f %%  %s\n", 100.0 * order[i].first / std::max(running, 1), order[i].second.c_str());
    std::printf("The server's own account of its statements' time (%.0f s in all; calls, mean ms):\n",
                load.statementMs / 1000);
    const auto print = [&](const StatementCost& cost) {
        std::printf("  %5.1f %%  %8ld  %7.2f  %s\n", 100 * cost.ms / std::max(load.statementMs, 1.0), cost.calls,
                    cost.ms / std::max(cost.calls, 1L), cost.opening.c_str());
    };
    for (const StatementCost& cost : load.heaviest) print(cost);
    std::printf("The packers' pallet lists (%d pallets open at the end):\n", load.openPallets);
    for (const StatementCost& cost : load.palletLists) print(cost);
}

// What one shift gives for setting shifts of different sizes side by side.
struct ShiftFigures {
    int terminals = 0;
    int cartons = 0;
    ServerLoad load;
    std::map<std::string, std::vector<double>> times;
};

std::string Cell(double value, const char* format) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The server's CPU per confirmed carton and the cartons a minute of each shift, the first shift
// the base of the ratios; then each event's p50 and p99.
void PrintSideBySide(const std::vector<ShiftFigures>& shifts) {
    std::string head = "| figure |", rule = "|---|";
    for (const ShiftFigures& f : shifts) {
        head += " " + std::to_string(f.terminals) + " terminals |";
        rule += "---:|";
    }
    head += " ratio |";
    rule += "---:|";
    std::printf("\nSide by side (ratio: the last shift against the first):\n%s\n%s\n", head.c_str(), rule.c_str());
    const auto row = [&](const std::string& name, const char* format, auto value) {
        std::string line = "| " + name + " |";
        for (const ShiftFigures& f : shifts) line += " " + Cell(value(f), format) + " |";
        const double first = value(shifts.front()), last = value(shifts.back());
        line += " " + (first > 0 ? Cell(last / first, "%.2f") : std::string("-")) + " |";
        std::printf("%s\n", line.c_str());
    };
    const auto minutes = [](const ShiftFigures& f) { return std::max(f.load.seconds, 1.0) / 60; };
    row("cartons confirmed", "%.0f", [](const ShiftFigures& f) { return double(f.cartons); });
    row("cartons a minute", "%.0f", [&](const ShiftFigures& f) { return f.cartons / minutes(f); });
    row("server CPU s", "%.0f", [](const ShiftFigures& f) { return f.load.cpuSeconds; });
    row("server CPU per carton, ms", "%.1f",
        [](const ShiftFigures& f) { return 1000 * f.load.cpuSeconds / std::max(f.cartons, 1); });
    row("pallet lists, mean ms", "%.2f", [](const ShiftFigures& f) {
        double ms = 0;
        long calls = 0;
        for (const StatementCost& list : f.load.palletLists) ms += list.ms, calls += list.calls;
        return ms / std::max(calls, 1L);
    });
    row("programs' CPU per carton, ms", "%.1f",
        [](const ShiftFigures& f) { return 1000 * f.load.programCpuSeconds / std::max(f.cartons, 1); });
    row("machine busy, %", "%.1f", [](const ShiftFigures& f) {
        const double processors = static_cast<double>(std::max(1u, std::thread::hardware_concurrency()));
        return 100 * f.load.machineCpuSeconds / (std::max(f.load.seconds, 1.0) * processors);
    });
    std::set<std::string> kinds;
    for (const ShiftFigures& f : shifts)
        for (const auto& [kind, ms] : f.times) kinds.insert(kind);
    for (const std::string& kind : kinds)
        for (const double p : {0.50, 0.99})
            row(kind + (p < 0.9 ? " p50 ms" : " p99 ms"), "%.1f", [&](const ShiftFigures& f) {
                const auto it = f.times.find(kind);
                return it == f.times.end() ? 0.0 : ostrel::bench::Percentile(it->second, p);
            });
}

int PrintChecks(const std::vector<Check>& checks) {
    int failed = 0;
    std::printf("\nReconciliation:\n");
    for (const Check& check : checks) {
        std::printf("%s  %s (%d checked)\n", check.failures.empty() ? "ok  " : "FAIL", check.name.c_str(),
                    check.checked);
        for (std::size_t i = 0; i < check.failures.size() && i < 20; ++i)
            std::printf("        %s\n", check.failures[i].c_str());
        if (check.failures.size() > 20) std::printf("        ... %zu more\n", check.failures.size() - 20);
        failed += check.failures.empty() ? 0 : 1;
    }
    return failed;
}

// What the programs wrote to the code error log, most frequent first: a shift without faults
// should write little there, and what it writes says where to look. The texts are the
// terminals', so a control character in one is written out, never sent to this terminal.
void PrintErrorLog(const PgConnection& db) {
    const auto rows = db.Rows(
        "SELECT count(*), public.shown_text(regexp_replace(left(ErrorText, 90), '\\s+', ' ', 'g')) "
        "FROM tblCodeErrorLog GROUP BY 2 ORDER BY 1 DESC LIMIT 8");
    if (rows.empty()) return;
    std::printf("\nThe code error log, most frequent first:\n");
    for (const auto& row : rows) std::printf("  %6s  %s\n", row[0].value_or("").c_str(), row[1].value_or("").c_str());
}

int Shift(const Options& options, ShiftFigures& figures) {
    const std::vector<Station> stations = StationsOfShift(options.terminals);
    const ShiftCluster cluster;
    const TestDatabase db;
    FillDatabase(db, options, stations);
    std::string folder = (fs::temp_directory_path() / "ostrel-shift-runs-XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr) throw std::runtime_error("cannot make a work folder");

    std::printf("Shift: %d terminals for %.2f minutes, pace %s, faults %s, %s database.\n", options.terminals,
                options.minutes, options.paced ? "human" : "none", options.faultNames.c_str(),
                options.grown ? "grown" : "demo");
    std::fflush(stdout);
    Ledger ledger;
    const double startsAt = ostrel::bench::MonotonicSeconds();
    const double endsAt = startsAt + options.minutes * 60;
    std::vector<std::unique_ptr<Terminal>> terminals;
    for (std::size_t t = 0; t < stations.size(); ++t)
        terminals.push_back(std::make_unique<Terminal>(
            static_cast<int>(t), stations[t],
            TerminalSettings{ProgramPath(stations[t]), db.connection_string(), folder, options.paced, endsAt}, ledger));
    Faults faults(options.faults, cluster, db.conninfo(), terminals, startsAt, endsAt);
    ServerWatch server(db.conninfo());
    server.Start();
    faults.Start();
    for (auto& terminal : terminals) terminal->Start();
    for (auto& terminal : terminals) terminal->Join();
    faults.Stop();
    const ServerLoad load = server.Stop();
    std::printf("The terminals ended after %.0f s.\n", ostrel::bench::MonotonicSeconds() - startsAt);

    const PgConnection watcher(db.conninfo());
    const std::vector<Check> checks = Reconcile(watcher, ledger, faults.log(), options.terminals);
    figures = {options.terminals, PrintWork(ledger, faults.log()), load, ledger.times()};
    const int failed = PrintChecks(checks);
    PrintTimes(ledger);
    PrintLoad(ledger, load);
    PrintErrorLog(watcher);
    if (failed > 0) {
        std::printf("\n%d check(s) failed; the runs' scripts and transcripts are kept in %s\n", failed, folder.c_str());
        return 1;
    }
    // Work given up under faults is what a shift with faults expects; the runs are evidence only
    // when a check failed.
    std::printf("\nEvery check holds.\n");
    fs::remove_all(folder);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Each line as it comes, also into a file: a long shift's reconciliation can take minutes.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    Options options;
    try {
        options = ReadOptions(argc, argv);
    } catch (const std::invalid_argument& e) {
        std::cerr << e.what() << "\n";
        return 2;
    }
    std::vector<ShiftFigures> shifts;
    int status = 0;
    for (const int terminals : options.terminalRuns) {
        options.terminals = terminals;
        try {
            shifts.emplace_back();
            status = std::max(status, Shift(options, shifts.back()));
        } catch (const std::exception& e) {
            std::cerr << "shift: " << e.what() << "\n";
            return 2;
        }
    }
    if (shifts.size() > 1) PrintSideBySide(shifts);
    return status;
}
