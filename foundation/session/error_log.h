#pragma once
// The error logger: every trapped failure of the system ends here. A report goes to the
// application event log, to a row of tblCodeErrorLog and to the error box on the terminal.

#include <string>

#include "foundation/values/report.h"

namespace ostrel {

// Makes this logger the one behind LogError and LogString (foundation/values/report.h).
void InstallErrorLogger();

// The texts the logger writes, exposed so that the exact forms can be checked.
// Message part of a row: the first 3900 characters, quoted with doubled quotes.
std::string CodeErrorLogMessage(const std::string& text);
// "JAZ:" + tag + ":" + CodeErrorLogMessage(text) (with ":Log String:" when logString).
std::string CodeErrorLogText(const std::string& text, bool logString);
// The INSERT statement of one code error log row.
std::string CodeErrorLogInsert(const std::string& text, bool logString);

}  // namespace ostrel
