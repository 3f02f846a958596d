#pragma once
// The station benchmarks: each adds its rows to the one table.
#include <string>
#include <vector>

#include "bench/stations/figures.h"

namespace ostrel::bench {

struct BenchSettings {
    bool quick = false;
    int runs = 7;      // interleaved runs of each figure
    int scans = 200;   // scans of the scan scenario
    int cartons = 50;  // cartons of the finalised pallet
    std::vector<int> processes = {8, 32, 100};
    std::string intake;  // the programs' executables
    std::string carton;
    std::string bareClient;
};

void StartUp(const BenchSettings& settings, ResultTable& table);
void Scan(const BenchSettings& settings, ResultTable& table);
void Commit(const BenchSettings& settings, ResultTable& table);
void Memory(const BenchSettings& settings, ResultTable& table);
void Scale(const BenchSettings& settings, ResultTable& table);

}  // namespace ostrel::bench
