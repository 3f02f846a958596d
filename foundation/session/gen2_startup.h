#pragma once
// Start-up of a program of the later generation: the foundation's start-up (database,
// version check, cipher, session and its objects), with this generation's error logger.

#include <string>

namespace ostrel::gen2 {

void App_Startup(const std::string& connectionString, const std::string& applicationTag);

}  // namespace ostrel::gen2
