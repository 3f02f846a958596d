/*
 * Lays a scenario's files and events out in a new temporary folder, runs the program there and
 * reads back what it left. RunScenarioProgram writes everything first, then hands the paths to the
 * program through environment settings, and reads the transcript and standard error once
 * RunProgram has returned. ScenarioConnection is called beforehand by the caller, which chooses
 * the host.
 */
#include "tests/e2e/runner/scenario_run.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>

#include "tests/e2e/runner/program_run.h"
#include "tests/e2e/runner/transcript_view.h"

namespace ostrel::e2e {
namespace {

namespace fs = std::filesystem;

fs::path MakeWorkFolder() {
    // mkdtemp overwrites the six X's in place, so the pattern must be a writable string, and the
    // same string then holds the folder's real name.
    std::string pattern = (fs::temp_directory_path() / "ostrel-scenario-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw ScenarioError("cannot make a work folder");
    return pattern;
}

void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path);
    out << text;
    if (!out) throw ScenarioError("cannot write " + path.string());
}

}  // namespace

std::string ScenarioConnection(const testsupport::TestDatabase& database, const Scenario& scenario,
                               const std::string& host) {
    return scenario.superuser_sign_in ? database.superuser_connection_string(host) : database.connection_string(host);
}

ScenarioRun RunScenarioProgram(const std::string& program, const Scenario& scenario, const std::string& connection,
                               bool keep) {
    const fs::path work = MakeWorkFolder();
    const fs::path home = work / "home";
    fs::create_directory(home);
    for (const auto& [name, text] : scenario.files) WriteFile(home / name, text);
    WriteFile(work / "script", scenario.script);

    std::vector<std::pair<std::string, std::string>> env = {
        {"RFTERM_BACKEND", "script"},
        {"RFTERM_SCRIPT", (work / "script").string()},
        {"RFTERM_TRANSCRIPT", (work / "transcript").string()},
        {"OSTREL_CONNECTION", connection},
        {"OSTREL_HOME", home.string()},
    };
    env.insert(env.end(), scenario.env.begin(), scenario.env.end());
    ScenarioRun run;
    run.status = RunProgram(program, env, (work / "stderr").string());
    run.transcript = ReadLines((work / "transcript").string());
    // In the loop below, a line of nothing but blanks becomes empty: find_last_not_of gives npos,
    // and npos + 1 wraps to 0.
    run.errors = ReadLines((work / "stderr").string());
    // Compared as the scenario's own lines are read: blanks at a line's end dropped.
    for (std::string& line : run.errors) line.erase(line.find_last_not_of(' ') + 1);
    for (const std::string& line : run.errors) std::cerr << line << "\n";
    if (keep) {
        // The path is handed over only for a folder that still exists; otherwise run.work stays
        // empty.
        run.work = work.string();
    } else {
        fs::remove_all(work);
    }
    return run;
}

}  // namespace ostrel::e2e
