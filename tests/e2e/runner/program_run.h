#pragma once
// Runs a program to its end with settings of its own added to the runner's environment.
#include <sys/types.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ostrel::e2e {

using ProgramEnv = std::vector<std::pair<std::string, std::string>>;

// The exit status, or 128 + the signal that ended the program; -1 when it could not start.
// With errorPath, the program's standard error goes to that file instead of the runner's.
int RunProgram(const std::string& path, const ProgramEnv& env, const std::string& errorPath = "");

// The same in two steps, for a test that acts on the process while it runs (ends it with a
// signal, as a power cut would): StartProgram gives its process id (-1 when it could not be
// started), WaitProgram its exit status as RunProgram does.
pid_t StartProgram(const std::string& path, const ProgramEnv& env, const std::string& errorPath = "");
int WaitProgram(pid_t program);

// The status once the program has ended; std::nullopt while it runs.
std::optional<int> ProgramEnded(pid_t child);

}  // namespace ostrel::e2e
