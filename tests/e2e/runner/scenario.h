#pragma once
// A scenario file read into what the runner sets up, feeds the program and checks afterwards.
// The format is written down in tests/e2e/README.md.
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace ostrel::e2e {

// The screen the program showed when it waited for the event after the first events_before.
struct ScreenCheck {
    int line = 0;  // in the scenario file, for the report
    int events_before = 0;
    std::vector<std::string> rows;  // each "|...|" as the transcript writes it
};

struct TranscriptCheck {
    int line = 0;
    std::string text;
};

struct QueryCheck {
    int line = 0;
    std::string sql;
    std::vector<std::string> rows;  // columns joined by "|", NULL as "<null>"
};

// The program's connection ends at the nth statement that holds text (see CommitCutter):
// before the server runs it, or once it has run, with its answer lost.
struct StatementDrop {
    int nth = 1;
    std::string text;
    bool runs = false;
};

struct Scenario {
    std::vector<std::pair<std::string, std::string>> env;
    std::vector<std::string> sql;
    std::vector<std::pair<std::string, std::string>> files;  // name in OSTREL_HOME, contents
    std::string script;                                      // the events, checkpoints taken out
    std::vector<ScreenCheck> screens;
    std::vector<TranscriptCheck> transcript;  // lines that must appear, in this order
    std::vector<TranscriptCheck> absent;      // no transcript line may start with these
    std::vector<TranscriptCheck> errors;      // lines the program must write on standard error, in this order
    std::vector<QueryCheck> queries;
    std::set<std::string> allowed_rules;  // data rules the scenario breaks on purpose
    std::vector<StatementDrop> drops;
    std::vector<long long> live_sessions;  // other sessions whose programs stay connected
    std::optional<int> exit_status;
    int exit_line = 0;
    // The answer to the program's COMMIT number lost_commit (from 1; 0: none) is lost with its
    // connection after the server committed; with commit_unreachable the program's next try
    // to reach the server is refused as well, so that it cannot ask what became of it.
    int lost_commit = 0;
    bool commit_unreachable = false;
    // The program signs in as the superuser instead of the terminals' role.
    bool superuser_sign_in = false;
};

// A fault in the scenario file itself (not a failed check), with its line.
struct ScenarioError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

Scenario ReadScenario(const std::string& path);
// folder: where "sql FILE" lines find their files (the scenario's own folder).
Scenario ParseScenario(const std::string& text, const std::string& folder = ".");

}  // namespace ostrel::e2e
