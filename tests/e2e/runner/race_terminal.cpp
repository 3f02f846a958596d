/*
 * Runs one program on its own thread and steers it through files in a temporary folder. The
 * constructor writes the script there with a file name after each hold, Start launches the
 * program, and WaitsAtHold and Release then work through the holds in order. What the program
 * showed is read back from its transcript file, afresh on each question.
 */
#include "tests/e2e/runner/race_terminal.h"

#include <stdlib.h>

#include <chrono>
#include <fstream>
#include <utility>

#include "tests/e2e/runner/transcript_view.h"

namespace ostrel::e2e {

namespace fs = std::filesystem;

RaceTerminal::RaceTerminal(std::string program, std::string script, ProgramEnv env)
    : program_(std::move(program)), env_(std::move(env)) {
    std::string pattern = (fs::temp_directory_path() / "ostrel-race-XXXXXX").string();
    work_ = ::mkdtemp(pattern.data());
    fs::create_directory(work_ / "home");
    // Only the four letters are replaced and the newline stays, so the first hold becomes "hold"
    // and the path of go1, the second that of go2.
    for (size_t at = script.find("hold\n"); at != std::string::npos; at = script.find("hold\n", at + 1))
        script.replace(at, 4, "hold " + HoldFile(++holds_));
    std::ofstream(work_ / "script") << script;
}

RaceTerminal::~RaceTerminal() {
    // A program still held would never end and the join would block, so the remaining holds are
    // released first. The folder goes last, as the program uses it until then.
    if (thread_.joinable()) {
        while (released_ < holds_) Release();
        thread_.join();
    }
    fs::remove_all(work_);
}

std::string RaceTerminal::HoldFile(int nth) const { return (work_ / ("go" + std::to_string(nth))).string(); }

void RaceTerminal::Start(const testsupport::TestDatabase& db) {
    // The terminal's own settings come last, so that they win.
    ProgramEnv env{{"RFTERM_BACKEND", "script"},
                   {"RFTERM_SCRIPT", (work_ / "script").string()},
                   {"RFTERM_TRANSCRIPT", (work_ / "transcript").string()},
                   {"OSTREL_CONNECTION", db.connection_string()},
                   {"OSTREL_HOME", (work_ / "home").string()}};
    env.insert(env.end(), env_.begin(), env_.end());
    // The thread writes status_ through this, so the object must stay in place until the join; the
    // destructor sees to that.
    thread_ = std::thread([this, env = std::move(env)] { status_ = RunProgram(program_, env); });
}

bool RaceTerminal::WaitsAtHold() const {
    // Holds already passed remain in the transcript, so the line looked for carries the file of
    // the next one.
    const std::string line = "hold \"" + HoldFile(released_ + 1) + "\"";
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < giveUp) {
        for (const std::string& shown : Transcript())
            if (shown == line) return true;
        if (status_ != -1) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

void RaceTerminal::Release() { std::ofstream(HoldFile(++released_)) << "go\n"; }

int RaceTerminal::Finish() {
    if (thread_.joinable()) thread_.join();
    return status_;
}

std::vector<std::string> RaceTerminal::Transcript() const { return ReadLines((work_ / "transcript").string()); }

std::string RaceTerminal::Tail() const {
    const std::vector<std::string> lines = Transcript();
    std::string tail;
    // Of 75 lines this starts at index 15; the size test keeps the unsigned subtraction from
    // wrapping on a short transcript.
    for (size_t i = lines.size() > 60 ? lines.size() - 60 : 0; i < lines.size(); ++i) tail += lines[i] + "\n";
    return tail;
}

// Only the start and the quoted end of a line are compared; what stands between them is ignored.
int RaceTerminal::TimesShown(const std::string& how, const std::string& text) const {
    int times = 0;
    for (const std::string& line : Transcript())
        if (line.starts_with(how + " ") && line.ends_with(" \"" + text + "\"")) ++times;
    return times;
}

bool RaceTerminal::Printed(const std::string& text) const { return TimesShown("print", text) > 0; }

int RaceTerminal::TimesPrinted(const std::string& text) const { return TimesShown("print", text); }

bool RaceTerminal::Drew(const std::string& text) const { return TimesShown("draw", text) > 0; }

}  // namespace ostrel::e2e
