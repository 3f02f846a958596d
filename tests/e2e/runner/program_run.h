#pragma once
// Runs a program to its end with settings of its own added to the runner's environment.
#include <string>
#include <utility>
#include <vector>

namespace ostrel::e2e {

// The exit status, or 128 + the signal that ended the program; -1 when it could not start.
int RunProgram(const std::string& path, const std::vector<std::pair<std::string, std::string>>& env);

}  // namespace ostrel::e2e
