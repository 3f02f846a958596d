#pragma once
// One run of a program through a scenario's files and events, against a database already set
// up: the work folder, the settings, the run, and the transcript it left.
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/runner/scenario.h"
#include "tests/support/test_database.h"

namespace ostrel::e2e {

struct ScenarioRun {
    int status = -1;                      // the program's exit status (see RunProgram)
    std::vector<std::string> transcript;  // the lines the script backend wrote
    std::vector<std::string> errors;      // the lines the program wrote on standard error
    std::string work;                     // the work folder, when kept
};

// The program's OSTREL_CONNECTION for the scenario: its database through the socket folder
// host, as the terminals' role unless the scenario signs in as the superuser.
std::string ScenarioConnection(const testsupport::TestDatabase& database, const Scenario& scenario,
                               const std::string& host);

// connection: the program's OSTREL_CONNECTION. The work folder is removed afterwards unless
// keep is set. What the program writes on standard error is kept for the checks and written
// on the runner's own afterwards.
ScenarioRun RunScenarioProgram(const std::string& program, const Scenario& scenario, const std::string& connection,
                               bool keep);

}  // namespace ostrel::e2e
