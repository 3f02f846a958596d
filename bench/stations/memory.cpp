// Memory: the private memory of a station waiting at its main menu on a terminal, beside a
// bare program that opens the screen and holds one connection.
#include <algorithm>
#include <filesystem>

#include "bench/stations/private_memory.h"
#include "bench/stations/station_bench.h"
#include "bench/stations/station_db.h"

namespace ostrel::bench {

namespace {

double StationKb(const std::string& program, const StationDatabase& db) {
    const std::filesystem::path home = std::filesystem::temp_directory_path() / "ostrel-bench-home";
    std::filesystem::create_directories(home);
    return PrivateDirtyWhenWaiting({program},
                                   {"RFTERM_BACKEND=tty", "TERM=xterm", "OSTREL_CONNECTION=" + db.connection_string(),
                                    "OSTREL_HOME=" + home.string()},
                                   {"pack42\r"});
}

void AddRow(const std::string& name, const std::vector<double>& station, const std::vector<double>& bare,
            ResultTable& table) {
    table.Add({"private memory, " + name + " at its main menu", "MB", SpreadOf(station), SpreadOf(bare), "<= 3 MB"});
}

}  // namespace

void Memory(const BenchSettings& settings, ResultTable& table) {
    std::vector<double> intake, carton, bare;
    for (int run = 0; run < (settings.quick ? 1 : std::min(settings.runs, 3)); ++run) {
        const StationDatabase db;
        intake.push_back(StationKb(settings.intake, db) / 1024);
        bare.push_back(PrivateDirtyWhenWaiting({settings.bareClient, "hold", db.conninfo()}, {"TERM=xterm"}, {}) /
                       1024);
        carton.push_back(StationKb(settings.carton, db) / 1024);
    }
    AddRow("OstrelIntake", intake, bare, table);
    AddRow("OstrelCarton", carton, bare, table);
}

}  // namespace ostrel::bench
