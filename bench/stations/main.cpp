// bench_stations [--quick] [FIGURE...]: the station figures (start-up, scan, statement, commit,
// memory, scale, growth, day) against the throw-away cluster, printed as one table. --quick takes small
// counts and one or two runs: a check that every figure can be taken, not a measurement.
// --statements writes the statements each figure measures to standard error.
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <string>

#include "bench/stations/station_bench.h"

namespace {

using namespace ostrel::bench;

// Takes the first "model name" line of /proc/cpuinfo and skips the colon and the blank after it,
// so "model name : X" gives "X". Where the file cannot be opened or holds no such line, the loop
// ends without a match and the fallback text is returned.
std::string CpuModel() {
    std::ifstream in("/proc/cpuinfo");
    for (std::string line; std::getline(in, line);)
        if (line.starts_with("model name")) return line.substr(line.find(':') + 2);
    return "unknown CPU";
}

// The program paths are macros set at build time. The keys of `programs` are the names the walks
// look up with at(), so a program renamed here and not in the walks makes that lookup throw.
BenchSettings Settings(bool quick) {
    BenchSettings s;
    s.intake = OSTREL_INTAKE;
    s.carton = OSTREL_CARTON;
    s.bareClient = OSTREL_BARE_CLIENT;
    s.programs = {{"OstrelIntake", OSTREL_INTAKE},
                  {"OstrelCarton", OSTREL_CARTON},
                  {"OstrelSessionRun", OSTREL_SESSION_RUN},
                  {"OstrelMixedRun", OSTREL_MIXED_RUN},
                  {"OstrelPrecoded", OSTREL_PRECODED},
                  {"OstrelChosenRun", OSTREL_CHOSEN_RUN},
                  {"Yardkeep", OSTREL_YARDKEEP}};
    // Fields not set in this function keep the defaults of BenchSettings; a quick run then lowers
    // the counts.
    if (quick) {
        s.quick = true;
        s.runs = 1;
        s.scans = 20;
        s.cartons = 10;
        s.processes = {8};
    }
    return s;
}

}  // namespace

namespace ostrel::bench {

// Goes to standard error so that standard output holds the report alone and can be redirected by
// itself.
void ShowStatements(const BenchSettings& settings, const std::string& heading, const Statements& statements) {
    if (!settings.showStatements) return;
    std::cerr << "-- " << heading << " (" << statements.size() << ")\n";
    for (const std::string& s : statements) std::cerr << s << "\n";
}

}  // namespace ostrel::bench

int main(int argc, char** argv) {
    // The map finds a figure by name, but it iterates alphabetically, with "commit" first; `order`
    // holds the sequence of a full run. A new figure needs an entry in both, and in the usage
    // text.
    const std::map<std::string, std::function<void(const BenchSettings&, ResultTable&)>> figures = {
        {"start-up", StartUp}, {"scan", Scan},   {"statement", Statement}, {"commit", Commit},
        {"memory", Memory},    {"scale", Scale}, {"growth", Growth},       {"day", Day}};
    const char* order[] = {"start-up", "scan", "statement", "commit", "memory", "scale", "growth", "day"};
    bool quick = false;
    bool statements = false;
    std::vector<std::string> chosen;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--quick") {
            quick = true;
        } else if (arg == "--statements") {
            statements = true;
        } else if (figures.contains(arg)) {
            // Figures run in the order they are named, and one named twice runs twice. An unknown
            // word ends the program with 2 before any figure has started.
            chosen.push_back(arg);
        } else {
            std::cerr << "usage: bench_stations [--quick] [--statements] "
                         "[start-up|scan|statement|commit|memory|scale|growth|day ...]\n";
            return 2;
        }
    }
    if (chosen.empty()) chosen.assign(std::begin(order), std::end(order));
    BenchSettings settings = Settings(quick);
    settings.showStatements = statements;
    ResultTable table;
    int failed = 0;
    for (const std::string& name : chosen) {
        // A figure that throws is reported and counted, and the next one still runs. Rows it had
        // added before throwing stay in the table.
        try {
            figures.at(name)(settings, table);
        } catch (const std::exception& e) {
            std::cerr << name << " failed: " << e.what() << "\n";
            ++failed;
        }
    }
    // Pages times page size over 2^30, cut to whole GB: 4194304 pages of 4096 bytes give 16, and
    // 15.6 would show as 15.
    std::cout << "Machine: " << ::sysconf(_SC_NPROCESSORS_ONLN) << " processors, " << CpuModel() << ", "
              << static_cast<long long>(static_cast<double>(::sysconf(_SC_PHYS_PAGES)) *
                                        static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1 << 30))
              << " GB memory" << (quick ? "; quick run (small counts)" : "") << "\n"
              << "Each figure: median (min..max) of " << settings.runs
              << " interleaved runs (memory, scale, growth and day: 3; quick: 1 each).\n\n"
              << table.Text();
    return failed == 0 ? 0 : 1;
}
