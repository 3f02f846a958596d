#pragma once
// The error logger of the later generation: the foundation's code error log row and error box,
// and nothing posted to the application event log. A program of this generation installs it
// (gen2::App_Startup does), so that every trapped failure of the libraries, which reports
// through LogError, ends here.

#include <string>

namespace ostrel::gen2 {

// The code error log row ("JAZ:" + tag + ":" + the quoted message, cut to 3900 characters),
// then the error box for 2 seconds. Traps nothing.
void LogError(const std::string& message);

// Makes this logger the one behind LogError and LogString (foundation/values/report.h).
void InstallErrorLogger();

}  // namespace ostrel::gen2
