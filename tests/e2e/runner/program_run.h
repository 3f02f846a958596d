#pragma once
// Runs a program to its end with settings of its own added to the runner's environment.
#include <sys/types.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ostrel::e2e {

// The exit status, or 128 + the signal that ended the program; -1 when it could not start.
int RunProgram(const std::string& path, const std::vector<std::pair<std::string, std::string>>& env);

// The same in two steps, for a caller that watches (or ends) the program while it runs:
// StartProgram gives its process id (-1 when it could not start), WaitProgram its status.
pid_t StartProgram(const std::string& path, const std::vector<std::pair<std::string, std::string>>& env);
int WaitProgram(pid_t child);
// The status once the program has ended; std::nullopt while it runs.
std::optional<int> ProgramEnded(pid_t child);

}  // namespace ostrel::e2e
