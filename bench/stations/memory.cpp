// Memory: the private memory of each station waiting on a terminal, at its main menu and at
// its busiest screen, beside a bare program that opens the screen and holds one connection.
#include <algorithm>
#include <filesystem>

#include "bench/stations/memory_walks.h"
#include "bench/stations/private_memory.h"
#include "bench/stations/station_bench.h"
#include "bench/stations/station_db.h"

namespace ostrel::bench {

namespace {

// Keeps one string per event instead of joining them, because the screen is left to settle after
// each string typed.
std::vector<std::string> Keys(const std::vector<std::string>& events) {
    std::vector<std::string> keys;
    for (const std::string& event : events) keys.push_back(TtyKeys(event));
    return keys;
}

// One whole run of the program, from start to kill; `busiest` decides whether typing stops at the
// main menu or goes on. The reading is in kB, so 20480 becomes 20 MB.
double StationMb(const MemoryWalk& walk, bool busiest, const StationDatabase& db) {
    const std::filesystem::path home = std::filesystem::temp_directory_path() / "ostrel-bench-home";
    std::filesystem::create_directories(home);
    std::vector<std::string> env = {"RFTERM_BACKEND=tty", "TERM=xterm", "OSTREL_CONNECTION=" + db.connection_string(),
                                    "OSTREL_HOME=" + home.string()};
    // The walk's own settings come last: they are applied in order, so one of them replaces a
    // setting of the same name above.
    env.insert(env.end(), walk.env.begin(), walk.env.end());
    std::vector<std::string> events = walk.toMenu;
    if (busiest) events.insert(events.end(), walk.toBusiest.begin(), walk.toBusiest.end());
    const double mb = PrivateDirtyWhenWaiting({walk.path}, env, Keys(events)) / 1024;
    // By now the program has been killed and waited for, so it can no longer write into the
    // directory being removed.
    std::filesystem::remove_all(home);  // what the program wrote beside itself is not kept
    return mb;
}

// The baseline goes through the same measurement with nothing typed, so both sides of the ratio
// are read alike.
double BareMb(const BenchSettings& settings, const StationDatabase& db) {
    return PrivateDirtyWhenWaiting({settings.bareClient, "hold", db.conninfo()}, {"TERM=xterm"}, {}) / 1024;
}

}  // namespace

void Memory(const BenchSettings& settings, ResultTable& table) {
    const std::vector<MemoryWalk> walks = MemoryWalks(settings);
    std::vector<std::vector<double>> menu(walks.size()), busiest(walks.size());
    std::vector<double> bare;
    for (int run = 0; run < (settings.quick ? 1 : std::min(settings.runs, 3)); ++run) {
        for (std::size_t i = 0; i < walks.size(); ++i) {
            // A new database for each walk and run. The menu is measured before the busiest
            // screen, so it does not see the rows that screen writes.
            const StationDatabase db(false, DemoRows::AllStations);  // a busiest screen writes
            // Taken once per walk in each run: seven walks and three runs give 21 values, pooled
            // into the one spread that all rows are compared with.
            bare.push_back(BareMb(settings, db));
            menu[i].push_back(StationMb(walks[i], false, db));
            busiest[i].push_back(StationMb(walks[i], true, db));
        }
    }
    const Spread bareSpread = SpreadOf(bare);
    for (std::size_t i = 0; i < walks.size(); ++i) {
        table.Add({"private memory, " + walks[i].program + " at its main menu", "MB", SpreadOf(menu[i]), bareSpread,
                   "ratio <= 1.1"});
        table.Add({"private memory, " + walks[i].program + " at its busiest screen (" + walks[i].busiest + ")", "MB",
                   SpreadOf(busiest[i]), bareSpread, "ratio <= 1.1"});
    }
}

}  // namespace ostrel::bench
