/*
 * Plays one station's operator on a thread of its own. Work makes the pieces of work in turn and
 * has Run play each as a child program fed by a script file; Release lets a paced program past its
 * holds, and ReadOutcome judges the transcript. An unconfirmed piece is run again up to a limit,
 * and results go to the shared ledger. The run's number and process are guarded by the mutex, so
 * that Kill can be called from another thread.
 */
#include "tests/shift/terminal.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "bench/stations/station_run.h"
#include "tests/e2e/runner/program_run.h"
#include "tests/e2e/runner/transcript_view.h"

namespace ostrel::shift {

namespace {

namespace fs = std::filesystem;

// Runs of one piece of work before the operator gives it up, and the pause before each new
// sign-in.
constexpr int kRunsPerUnit = 4;
constexpr int kSignInAgainMs = 1000;
// Think time of an operator at a human pace.
constexpr double kThinkMin = 0.3, kThinkMax = 1.0;

void SleepMs(int ms) { ::usleep(static_cast<useconds_t>(ms) * 1000); }

// Cuts the event at its first space, so "scan 1" and "scan 2" are timed as one kind; an event
// without a space stays whole.
std::string Kind(Station station, const std::string& event) {
    return std::string(ProgramName(station)) + " " + event.substr(0, event.find(' '));
}

}  // namespace

Terminal::Terminal(int index, Station station, TerminalSettings settings, Ledger& ledger)
    : index_(index), station_(station), settings_(std::move(settings)), ledger_(ledger), random_(1000 + index) {}

Terminal::~Terminal() { Join(); }

void Terminal::Start() {
    thread_ = std::thread([this] { Work(); });
}

void Terminal::Join() {
    if (thread_.joinable()) thread_.join();
}

// The prefix "shift-t" is what the session trigger and the view shift_runs match, so it must stay
// the same in both places.
std::string Terminal::RunName(int terminal, int run) {
    char name[40];
    std::snprintf(name, sizeof name, "shift-t%03d-r%d", terminal, run);
    return name;
}

// The number is compared so that a kill meant for run 2 does nothing once run 3 has begun. A pid_
// of -1 must not reach kill, which would signal every process it may.
bool Terminal::Kill(int run) {
    const std::lock_guard lock(mutex_);
    if (run != run_ || pid_ <= 0) return false;
    return ::kill(pid_, SIGKILL) == 0;
}

void Terminal::Work() {
    // The time is tested only between pieces, so one begun just before endsAt still gets all its
    // runs.
    for (int unit = 0; bench::MonotonicSeconds() < settings_.endsAt && unit < UnitsPerTerminal(); ++unit) {
        std::vector<std::string> pallets;
        if (station_ == Station::Yardkeep) {
            const auto taken = ledger_.TakePallets(kPalletsPerConsignment);
            if (!taken) {  // nothing finished to load yet
                SleepMs(500);
                // Undoes the loop's increment, so waiting uses up no unit number.
                --unit;
                continue;
            }
            pallets = *taken;
        }
        Unit work = MakeUnit(station_, index_, unit, pallets);
        ++tally_.units;
        for (int attempt = 1;; ++attempt) {
            const Outcome outcome = Run(work);
            if (outcome.confirmed) {
                ledger_.Confirm({index_, station_, outcome.record, outcome.shownCount, outcome.accepted, pallets});
                break;
            }
            // Tested before the limit, so a refusal on the fourth run is not counted as abandoned.
            if (outcome.refusedAsTaken) {  // an earlier run kept them: the screen said where
                ++tally_.refusedAsTaken;
                break;
            }
            if (attempt == kRunsPerUnit) {
                ++tally_.abandoned;
                break;
            }
            // Stock control goes back to the consignment it made; the packers pack the cartons
            // again onto a new pallet, the intake takes its bins into a new receival.
            if (station_ == Station::Yardkeep && !outcome.record.empty())
                work = MakeUnit(station_, index_, unit, pallets, outcome.record);
            SleepMs(kSignInAgainMs);
        }
    }
    // Handed over once, so the ledger's tally lacks this terminal until its work has ended.
    ledger_.Count(tally_);
}

void Terminal::Release(const std::string& transcript, std::size_t& readUpTo,
                       std::vector<std::pair<double, std::string>>& due) {
    std::ifstream in(transcript);
    in.seekg(static_cast<std::streamoff>(readUpTo));
    std::uniform_real_distribution<double> think(kThinkMin, kThinkMax);
    // The line hold "/w/go-3" has 14 characters: skipping six and taking 14 - 7 = 7 leaves
    // /w/go-3, without the quotes.
    for (std::string line; std::getline(in, line);) {
        // A line without its newline is not added to readUpTo, so the next call reads it again
        // from its start.
        if (in.eof()) break;  // a line still being written
        readUpTo += line.size() + 1;
        if (line.starts_with("hold \""))
            due.emplace_back(bench::MonotonicSeconds() + think(random_), line.substr(6, line.size() - 7));
    }
    const double now = bench::MonotonicSeconds();
    for (auto it = due.begin(); it != due.end();) {
        if (it->first <= now) {
            std::ofstream(it->second) << "go\n";
            it = due.erase(it);
        } else {
            ++it;
        }
    }
}

Outcome Terminal::Run(const Unit& unit) {
    int run = 0;
    {
        // The run before left pid_ at -1, so Kill gives false for the new number until its program
        // has started.
        const std::lock_guard lock(mutex_);
        run = ++run_;
    }
    ++tally_.runs;
    const fs::path folder = fs::path(settings_.folder) / RunName(index_, run);
    fs::create_directories(folder / "home");
    std::vector<std::string> events = SignIn(station_);
    events.insert(events.end(), unit.events.begin(), unit.events.end());
    const std::vector<std::string> leave = Leave(station_);
    events.insert(events.end(), leave.begin(), leave.end());
    {
        std::ofstream script(folder / "script");
        for (std::size_t k = 0; k < events.size(); ++k) {
            // At a human pace a hold stands before each event, sign-in included, with a file of
            // its own for Release to create.
            if (settings_.paced) script << "hold " << (folder / ("go-" + std::to_string(k))).string() << "\n";
            script << events[k] << "\n";
        }
    }
    const std::string transcript = (folder / "transcript").string();
    const pid_t pid = e2e::StartProgram(settings_.program, {{"RFTERM_BACKEND", "script"},
                                                            {"RFTERM_SCRIPT", (folder / "script").string()},
                                                            {"RFTERM_TRANSCRIPT", transcript},
                                                            {"RFTERM_TIMES", (folder / "times").string()},
                                                            {"RFTERM_COLS", "30"},
                                                            {"OSTREL_CONNECTION", settings_.connection},
                                                            {"OSTREL_HOME", (folder / "home").string()},
                                                            {"PGAPPNAME", RunName(index_, run)}});
    {
        const std::lock_guard lock(mutex_);
        pid_ = pid;
    }
    std::size_t readUpTo = 0;
    std::vector<std::pair<double, std::string>> due;
    while (!e2e::ProgramEnded(pid)) {
        if (settings_.paced) Release(transcript, readUpTo, due);
        SleepMs(settings_.paced ? 20 : 50);
    }
    {
        const std::lock_guard lock(mutex_);
        pid_ = -1;
    }

    const Outcome outcome = ReadOutcome(unit, e2e::ReadLines(transcript));
    // Noted even when the run was not confirmed.
    for (const std::string& number : outcome.numbers) ledger_.Shown(number, RunName(index_, run));
    // What each event cost: from the wait that took it to the next wait.
    const std::vector<bench::Wait> waits = bench::ReadTimes((folder / "times").string());
    std::map<std::string, std::vector<double>> costs;
    // A wait at 2.0 s followed by one at 2.15 s costs 150 ms; the last wait has no successor and
    // is left out.
    for (std::size_t i = 0; i + 1 < waits.size(); ++i)
        if (waits[i].event != "hold" && waits[i].event != "lost")
            costs[Kind(station_, waits[i].event)].push_back((waits[i + 1].wall - waits[i].wall) * 1e3);
    for (const auto& [kind, ms] : costs) ledger_.Times(kind, ms);
    return outcome;
}

}  // namespace ostrel::shift
