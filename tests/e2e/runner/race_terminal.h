#pragma once
// One terminal of a race test: a program run to its end on its own script, in a thread, while
// the test acts meanwhile. A script line "hold" holds the terminal where it stands (at a
// prompt, as an operator who has not answered yet) until the test releases it.

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/test_database.h"

namespace ostrel::e2e {

class RaceTerminal {
public:
    RaceTerminal(std::string program, std::string script);
    ~RaceTerminal();
    RaceTerminal(const RaceTerminal&) = delete;
    RaceTerminal& operator=(const RaceTerminal&) = delete;

    // The file whose making releases this terminal's hold.
    std::string HoldFile() const;

    void Start(const testsupport::TestDatabase& db);
    // True once the program waits at the hold (false when it ended or a minute went by).
    bool WaitsAtHold() const;
    void Release() const;
    // The program's exit status, once it has ended.
    int Finish();
    std::vector<std::string> Transcript() const;
    // The end of the transcript, for a failure's message.
    std::string Tail() const;
    // Whether a print showed exactly this text.
    bool Printed(const std::string& text) const;

private:
    std::string program_;
    std::filesystem::path work_;
    std::thread thread_;
    std::atomic<int> status_{-1};
};

}  // namespace ostrel::e2e
