#pragma once
// The station benchmarks: each adds its rows to the one table.
#include <map>
#include <string>
#include <vector>

#include "bench/stations/figures.h"
#include "bench/stations/statement_log.h"

namespace ostrel::bench {

struct BenchSettings {
    bool quick = false;
    bool showStatements = false;  // the measured statements to standard error, to see what a figure sends
    int runs = 7;                 // interleaved runs of each figure
    int scans = 200;              // scans of the scan scenario
    int cartons = 50;             // cartons of the finalised pallet
    std::vector<int> processes = {8, 32, 100, 200};
    std::string intake;  // the programs' executables
    std::string carton;
    std::string bareClient;
    std::map<std::string, std::string> programs;  // every station program's executable by its name
};

// With showStatements: the statements of a figure, one a line, under a heading.
void ShowStatements(const BenchSettings& settings, const std::string& heading, const Statements& statements);

void StartUp(const BenchSettings& settings, ResultTable& table);
void Scan(const BenchSettings& settings, ResultTable& table);
void Statement(const BenchSettings& settings, ResultTable& table);
void Commit(const BenchSettings& settings, ResultTable& table);
void Memory(const BenchSettings& settings, ResultTable& table);
void Scale(const BenchSettings& settings, ResultTable& table);
void Growth(const BenchSettings& settings, ResultTable& table);
void Day(const BenchSettings& settings, ResultTable& table);

class StationDatabase;
// One program run of the scan figure (mean per scan, us) and of the commit figure (ms) on the
// database given, each on a new pallet of its own: the growth figure takes them on both sizes.
double ScanMeanMicros(const BenchSettings& settings, const StationDatabase& db);
double CommitMillis(const BenchSettings& settings, const StationDatabase& db);

}  // namespace ostrel::bench
