// Growth: the busy screens' statements on the demo database and on one grown by five seasons
// (db/grow/grow.sql), each screen's server time on the grown one over that on the demo one.
// The server logs the time of every statement (log_min_duration_statement = 0); a screen's
// statements are those of a walk through it less those of signing in and leaving. The scan
// and commit figures' program runs are taken on both databases too.
#include <algorithm>
#include <cstdio>
#include <map>
#include <stdexcept>

#include "bench/stations/station_bench.h"
#include "bench/stations/station_db.h"
#include "bench/stations/station_run.h"

namespace ostrel::bench {

namespace {

struct GrowthWalk {
    std::string screen;
    std::string program;
    std::vector<std::string> signIn;
    std::vector<std::string> walk;  // from the main menu to the screen and its work
};

const std::vector<std::string> kPackerSignIn = {"text pack42"};
const std::vector<std::string> kWideSignIn = {"text pack42", "key x"};  // a key passes the notice after it

std::vector<GrowthWalk> Walks() {
    return {
        {"packer ADD: open pallets", "OstrelSessionRun", kPackerSignIn, {"key 2"}},
        {"packer NEW: a new pallet", "OstrelSessionRun", kPackerSignIn, {"key 1", "key 1"}},
        {"packer RESCAN: pallets to pick", "OstrelSessionRun", kPackerSignIn, {"key 3"}},
        {"packer commit: 2 boxes, fill check",
         "OstrelSessionRun",
         kPackerSignIn,
         {"key 2", "scan CODE_128 VP000051", "scan CODE_128 L01", "scan CODE_128 K91", "key .",
          "scan CODE_128 E07005101", "scan CODE_128 E07005102", "key 2", "key ENTER", "key ENTER", "key 2"}},
        {"carton query", "OstrelSessionRun", kPackerSignIn, {"key 5", "scan CODE_128 E07005001"}},
        {"precoded pallet query", "OstrelPrecoded", kPackerSignIn, {"key 5", "scan CODE_128 VP000111"}},
        {"intake: receivals to add to", "OstrelIntake", kPackerSignIn, {"key 2"}},
        {"intake: batches to edit", "OstrelIntake", kPackerSignIn, {"key 4"}},
        {"intake: pallets of a batch",
         "OstrelIntake",
         kPackerSignIn,
         {"key 5", "scan CODE_128 X101101000001", "key x"}},
        {"stock FIND", "Yardkeep", kWideSignIn, {"key 1", "scan CODE_128 P01000130"}},
        {"stock consignment list", "Yardkeep", kWideSignIn, {"key 4"}},
        {"stock transfer list", "Yardkeep", kWideSignIn, {"key 5"}},
        {"stock ADD to a consignment",
         "Yardkeep",
         kWideSignIn,
         {"key 4", "scan CODE_128 P01000132", "key 0", "scan CODE_128 P01000131", "fkey 1"}},
        {"stock send", "Yardkeep", kWideSignIn, {"key 4", "scan CODE_128 P01000140", "key 9", "key 1"}},
    };
}

std::string Script(const std::vector<std::string>& signIn, const std::vector<std::string>& walk) {
    std::string script;
    for (const std::string& e : signIn) script += e + "\n";
    for (const std::string& e : walk) script += e + "\n";
    return script;
}

TimedStatements Run(const BenchSettings& settings, const StationDatabase& db, const GrowthWalk& w, bool withWalk) {
    const StatementLog log;
    StationProcess(settings.programs.at(w.program), Script(w.signIn, withWalk ? w.walk : std::vector<std::string>{}),
                   db.connection_string(), {"RFTERM_COLS=30"})
        .Wait();
    return log.TimedSince();
}

// The screen's statements with their server times: the walk less signing in and leaving.
TimedStatements ScreenStatements(const BenchSettings& settings, const StationDatabase& db, const GrowthWalk& w) {
    const TimedStatements walked = Run(settings, db, w, true);
    return MeasuredTimes(walked, Run(settings, db, w, false));
}

double TotalMs(const TimedStatements& statements) {
    double total = 0;
    for (const TimedStatement& s : statements) total += s.ms;
    return total;
}

std::string Named(const std::string& statement) {
    std::string name;
    for (char c : statement.substr(0, 90)) name += c == '\n' || c == '|' ? ' ' : c;
    return name;
}

// The screen's statements that cost most on the grown database, with their demo times.
std::string SlowestOf(const GrowthWalk& w, const TimedStatements& demo, const TimedStatements& grown) {
    std::vector<std::size_t> order(grown.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return grown[a].ms > grown[b].ms; });
    std::string text = "- " + w.screen + " (" + std::to_string(grown.size()) + " statements):";
    for (std::size_t k = 0; k < std::min<std::size_t>(3, order.size()); ++k) {
        const std::size_t i = order[k];
        char cell[64];
        if (demo.size() == grown.size())
            std::snprintf(cell, sizeof cell, " %.2f ms (demo %.2f ms)", grown[i].ms, demo[i].ms);
        else
            std::snprintf(cell, sizeof cell, " %.2f ms", grown[i].ms);
        text += "\n  - `" + Named(grown[i].text) + "`" + cell;
    }
    return text;
}

}  // namespace

void Growth(const BenchSettings& settings, ResultTable& table) {
    ChooseGrownSize(settings.quick);
    const std::vector<GrowthWalk> walks = Walks();
    const int runs = settings.quick ? 1 : 3;
    // Per walk: each run's total on the demo and the grown database, and the last run's statements.
    std::vector<std::vector<double>> demo(walks.size()), grown(walks.size());
    std::vector<TimedStatements> lastDemo(walks.size()), lastGrown(walks.size());
    // The scan and commit figures' program runs on each database, after its walks.
    std::vector<double> demoScan, grownScan, demoCommit, grownCommit;
    // One database of each kind a run, the walks in the same order on both: a walk that writes
    // leaves the same rows behind for the next one.
    for (int run = 0; run < runs; ++run) {
        for (DemoRows rows : {DemoRows::Everything, DemoRows::Grown}) {
            const StationDatabase db(LogStatements::WithTimes, rows);
            for (std::size_t i = 0; i < walks.size(); ++i) {
                TimedStatements screen = ScreenStatements(settings, db, walks[i]);
                (rows == DemoRows::Grown ? grown : demo)[i].push_back(TotalMs(screen));
                (rows == DemoRows::Grown ? lastGrown : lastDemo)[i] = std::move(screen);
            }
            (rows == DemoRows::Grown ? grownScan : demoScan).push_back(ScanMeanMicros(settings, db));
            (rows == DemoRows::Grown ? grownCommit : demoCommit).push_back(CommitMillis(settings, db));
        }
    }
    std::string named = "The statements that cost most on the grown database, by screen:";
    for (std::size_t i = 0; i < walks.size(); ++i) {
        const GrowthWalk& w = walks[i];
        if (lastGrown[i].empty()) throw std::runtime_error("the walk to " + w.screen + " sent no statement");
        Statements texts;
        for (const TimedStatement& s : lastGrown[i]) texts.push_back(s.text);
        ShowStatements(settings, "growth: " + w.screen, texts);
        table.Add({"growth: " + w.screen + " (" + w.program + ")", "ms, server", SpreadOf(grown[i]), SpreadOf(demo[i]),
                   "ratio <= 1.5"});
        named += "\n" + SlowestOf(w, lastDemo[i], lastGrown[i]);
    }
    table.Add({"growth: scan, label to screen (" + std::to_string(settings.scans) + " scans, two labels in turn)", "us",
               SpreadOf(grownScan), SpreadOf(demoScan), "ratio <= 1.5"});
    table.Add({"growth: commit, " + std::to_string(settings.cartons) + " cartons finalised", "ms",
               SpreadOf(grownCommit), SpreadOf(demoCommit), "ratio <= 1.5"});
    table.Note(
        "Growth: program = the screen's statements on the grown database, bare = the same on the demo "
        "database (every demo file), server time from the server's log; the scan and commit rows are the "
        "program's own times as in the scan and commit figures, on each database (its statements logged too, "
        "as for the walks). " +
        GrownSizes(settings.quick) + "\n\n" + named);
}

}  // namespace ostrel::bench
