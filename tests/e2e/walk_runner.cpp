// walk_runner PROGRAM FOLDER [RUNS]: walks every screen of a program (tests/e2e/walk/README.md).
// Each FOLDER/*.walk is a way in, in the scenario format (its rows and the events that reach a
// screen); FOLDER/allowed lists faults passed over, each with its reason. Status 0 when every
// key shown answered, 1 when one did not, 2 when the walk could not be set up.

#include <algorithm>
#include <deque>
#include <filesystem>
#include <future>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/runner/scenario.h"
#include "tests/e2e/runner/scenario_run.h"
#include "tests/e2e/runner/transcript_view.h"
#include "tests/e2e/walk/screen_wait.h"
#include "tests/e2e/walk/walk.h"
#include "tests/support/test_database.h"

namespace {

namespace fs = std::filesystem;
using namespace ostrel::e2e;
using ostrel::testsupport::TestDatabase;

// Copies of each way in's rows, made ahead on other threads while the program runs, since
// making one takes the server longer than most runs take.
class Copies {
public:
    std::unique_ptr<TestDatabase> Take(const std::string& seed) {
        std::deque<std::future<std::unique_ptr<TestDatabase>>>& ready = ahead_[seed];
        while (ready.size() < kAhead + 1)
            ready.push_back(std::async(std::launch::async, [seed] { return std::make_unique<TestDatabase>(seed); }));
        std::unique_ptr<TestDatabase> copy = ready.front().get();
        ready.pop_front();
        return copy;
    }

private:
    static constexpr std::size_t kAhead = 2;
    std::map<std::string, std::deque<std::future<std::unique_ptr<TestDatabase>>>> ahead_;
};

// `allow "TITLE" KEY REASON`, one a line; `#` starts a comment.
std::vector<WalkAllowance> ReadAllowed(const fs::path& path) {
    std::vector<WalkAllowance> allowed;
    for (const std::string& line : ReadLines(path.string())) {
        if (line.empty() || line[0] == '#') continue;
        if (!line.starts_with("allow ")) throw ScenarioError(path.string() + ": cannot read '" + line + "'");
        std::size_t at = 6;
        WalkAllowance a;
        a.title = QuotedField(line, at);
        const std::size_t keyStart = line.find_first_not_of(' ', at);
        const std::size_t keyEnd = line.find(' ', keyStart);
        a.key = line.substr(keyStart, keyEnd - keyStart);
        a.reason = keyEnd == std::string::npos ? "" : line.substr(keyEnd + 1);
        if (a.reason.empty()) throw ScenarioError(path.string() + ": an allowance needs its reason: '" + line + "'");
        allowed.push_back(a);
    }
    return allowed;
}

// `label TEXT` (a label of a kind the demo has) and `wrong TEXT` (one of no layout's form), one
// a line, TEXT quoted where it holds blanks or quotes; `#` starts a comment line.
WalkInputs ReadInputs(const fs::path& path) {
    WalkInputs inputs;
    for (const std::string& line : ReadLines(path.string())) {
        if (line.empty() || line[0] == '#') continue;
        const std::size_t blank = line.find(' ');
        const std::string word = line.substr(0, blank);
        std::size_t at = line.find_first_not_of(' ', blank);
        if (blank == std::string::npos || at == std::string::npos || (word != "label" && word != "wrong"))
            throw ScenarioError(path.string() + ": cannot read '" + line + "'");
        const std::string text = line[at] == '"' ? QuotedField(line, at) : line.substr(at);
        if (word == "label")
            inputs.labels.push_back(text);
        else
            inputs.wrong_form = text;
    }
    return inputs;
}

int Run(const std::string& program, const fs::path& folder, int runs) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".walk") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    if (files.empty()) throw ScenarioError("no *.walk in " + folder.string());

    std::vector<Scenario> ways_in;
    // Each way in's rows are loaded once into a database that every run clones.
    std::vector<std::unique_ptr<TestDatabase>> seeds;
    for (const fs::path& file : files) {
        ways_in.push_back(ReadScenario(file.string()));
        seeds.push_back(std::make_unique<TestDatabase>());
        for (const std::string& sql : ways_in.back().sql)
            ostrel::testsupport::RunSuperuserSql(seeds.back()->name(), sql);
    }
    const std::vector<WalkAllowance> allowed =
        fs::exists(folder / "allowed") ? ReadAllowed(folder / "allowed") : std::vector<WalkAllowance>{};
    // The labels every program's screens are given: one list beside the programs' folders.
    const fs::path labels = folder.parent_path() / "labels";
    const WalkInputs inputs = fs::exists(labels) ? ReadInputs(labels) : WalkInputs{};

    Copies copies;
    const WalkRun run = [&](const Scenario& way_in, const std::vector<std::string>& more) {
        const std::size_t index = static_cast<std::size_t>(&way_in - ways_in.data());
        const std::unique_ptr<TestDatabase> copy = copies.Take(seeds[index]->name());
        const TestDatabase& database = *copy;
        Scenario scenario = way_in;
        for (const std::string& line : more) scenario.script += line + "\n";
        return RunScenarioProgram(program, scenario,
                                  ScenarioConnection(database, scenario, ostrel::testsupport::ClusterDir()), false)
            .transcript;
    };
    WalkLimits limits;
    // A program with more screens may give its walk more runs: `runs N` in FOLDER/bound.
    for (const std::string& line :
         fs::exists(folder / "bound") ? ReadLines((folder / "bound").string()) : std::vector<std::string>{})
        if (line.starts_with("runs ")) limits.runs = std::stoi(line.substr(5));
    if (runs > 0) limits.runs = runs;
    const WalkReport report = Walk(ways_in, run, limits, allowed, inputs,
                                   [](const std::string& title) { std::cout << "visiting " << title << std::endl; });

    std::cout << folder.filename().string() << ": " << report.screens << " screens, " << report.runs << " runs";
    if (report.left > 0) std::cout << "; the bound left " << report.left << " screens reached unvisited";
    std::cout << "\n";
    for (const WalkFault& fault : report.faults) {
        std::cout << "FAIL [" << fault.title << "] " << fault.what << "\n  reached by: " << fault.path << "\n";
        for (const std::string& row : fault.rows) std::cout << "  " << row << "\n";
    }
    if (!report.faults.empty()) {
        std::cout << report.faults.size() << " fault(s)\n";
        return 1;
    }
    std::cout << "PASS walk " << folder.filename().string() << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::cerr << "usage: walk_runner PROGRAM FOLDER [RUNS]\n";
        return 2;
    }
    try {
        return Run(argv[1], argv[2], argc == 4 ? std::stoi(argv[3]) : 0);
    } catch (const std::exception& e) {
        std::cout << "ERROR " << argv[2] << ": " << e.what() << "\n";
        return 2;
    }
}
