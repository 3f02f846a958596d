// A day of stock control: one pallet moved back and forth between two bays by scans, a
// short run and a long one; the program's peak memory after each (the kernel's high-water
// mark of its resident set), beside the same script left unplayed. A program that runs all
// day holds the same at the end of it as after its first moves.
#include <libpq-fe.h>

#include <memory>
#include <stdexcept>

#include "bench/stations/station_bench.h"
#include "bench/stations/station_db.h"
#include "bench/stations/station_run.h"

namespace ostrel::bench {

namespace {

// P01000079 stands on the floor in the demo rows; B1 and B2 are bays of its cool room.
constexpr const char* kPallet = "P01000079";
constexpr const char* kBays[] = {"B1", "B2"};

// Signed in, Move Pallet from the main menu; each move a scan of the pallet, a scan of the
// bay, and two keys: the "Moved !" box takes none in its first second, which the script's
// clock leaves unpassed. Back twice leaves the program. Unplayed, the program leaves from
// its main menu and the moves stay unread: the script backend holds the whole script from
// the start, and so the bare run holds what the script itself costs.
std::string MovesScript(int moves, bool played) {
    std::string script = played ? "text pack42\nkey x\nkey 2\n" : "text pack42\nkey x\nkey .\n";
    for (int i = 0; i < moves; ++i)
        script += std::string("scan CODE_128 ") + kPallet + "\nscan CODE_128 " + kBays[i % 2] + "\nkey x\nkey x\n";
    return script + "key .\nkey .\n";
}

std::string BayOfThePallet(const StationDatabase& db) {
    const std::unique_ptr<PGconn, decltype(&PQfinish)> conn(PQconnectdb(db.conninfo().c_str()), PQfinish);
    const std::unique_ptr<PGresult, decltype(&PQclear)> result(
        PQexec(conn.get(),
               "SELECT b._BarcodeBayRef FROM tblSummLocation l JOIN tblCoolroomBays b ON b.BayID = l.BayID "
               "WHERE l.SummaryXID = 7779"),
        PQclear);
    if (PQresultStatus(result.get()) != PGRES_TUPLES_OK || PQntuples(result.get()) != 1)
        throw std::runtime_error("the pallet's bay cannot be read");
    return PQgetvalue(result.get(), 0, 0);
}

// The peak resident memory of a run of `moves` moves, MB; played, every move must have been
// made.
double PeakMb(const BenchSettings& settings, int moves, bool played) {
    const StationDatabase db(false, DemoRows::AllStations);
    StationProcess run(settings.programs.at("Yardkeep"), MovesScript(moves, played), db.connection_string(),
                       {"RFTERM_COLS=30"});
    const RunResult result = run.Wait();
    if (result.status != 0) throw std::runtime_error("Yardkeep ended with " + std::to_string(result.status));
    if (played && (CostsOf(result.waits, "scan ").size() != 2u * static_cast<unsigned>(moves) ||
                   BayOfThePallet(db) != kBays[(moves - 1) % 2]))
        throw std::runtime_error("the moves were not all made");
    return static_cast<double>(result.peakKb) / 1024;
}

}  // namespace

void Day(const BenchSettings& settings, ResultTable& table) {
    const int counts[] = {settings.quick ? 20 : 200, settings.quick ? 200 : 10000};
    std::vector<double> program[2], bare[2];
    for (int run = 0; run < (settings.quick ? 1 : 3); ++run) {
        for (int i = 0; i < 2; ++i) {
            bare[i].push_back(PeakMb(settings, counts[i], false));
            program[i].push_back(PeakMb(settings, counts[i], true));
        }
    }
    for (int i = 0; i < 2; ++i)
        table.Add({"peak memory, Yardkeep after " + std::to_string(counts[i]) + " moves of one pallet", "MB",
                   SpreadOf(program[i]), SpreadOf(bare[i]), "ratio <= 1.1"});
}

}  // namespace ostrel::bench
