#pragma once
// One terminal of a race test: a program run through its script on a thread of its own. A
// script line "hold" holds the terminal where it stands (at a prompt, as an operator who has
// not answered yet) until the test releases it, so that another terminal works meanwhile. A
// script may hold several times: the test waits for and releases each in turn.
#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/runner/program_run.h"
#include "tests/support/test_database.h"

namespace ostrel::e2e {

class RaceTerminal {
public:
    // env: settings beside the script backend's, the database's and the program's folder, or
    // in their place (the connection through a CommitCutter, say).
    RaceTerminal(std::string program, std::string script, ProgramEnv env = {});
    ~RaceTerminal();
    RaceTerminal(const RaceTerminal&) = delete;
    RaceTerminal& operator=(const RaceTerminal&) = delete;

    void Start(const testsupport::TestDatabase& db);
    // True once the program waits at its next hold not yet released (false when it ended or a
    // minute went by).
    bool WaitsAtHold() const;
    // Releases that hold.
    void Release();
    // Whether the program has ended (without waiting for it).
    bool Ended() const { return status_ != -1; }
    // The program's exit status, once it has ended.
    int Finish();
    std::vector<std::string> Transcript() const;
    // The end of the transcript, for a failure's message.
    std::string Tail() const;
    // Whether a print showed exactly this text.
    bool Printed(const std::string& text) const;
    // How many prints showed exactly this text.
    int TimesPrinted(const std::string& text) const;
    // Whether a widget was drawn with exactly this text.
    bool Drew(const std::string& text) const;

private:
    // How many transcript lines of this kind ("print", "draw") showed exactly this text.
    int TimesShown(const std::string& how, const std::string& text) const;
    // The file whose making releases the nth hold of the script (from 1).
    std::string HoldFile(int nth) const;

    std::string program_;
    ProgramEnv env_;
    std::filesystem::path work_;
    std::thread thread_;
    std::atomic<int> status_{-1};
    int holds_ = 0;     // in the script
    int released_ = 0;  // by the test so far
};

}  // namespace ostrel::e2e
