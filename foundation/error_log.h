#pragma once
// The error logger: every trapped failure of the system ends here. A report goes to the
// application event log, to a row of tblCodeErrorLog and to the error box on the terminal.

#include <cstdint>
#include <string>

namespace ostrel {

// Event-log entry, code error log row ("JAZ:" + tag + ":" + quoted message), error box.
void LogError(const std::string& message);

// LogError of "[" + source + "] " + number + " - " + description.
void LogErrorDetails(int32_t number, const std::string& description, const std::string& source);

// LogError of prefix + message; the number is not used.
void LogErrorText(const std::string& message, int32_t unused, const std::string& prefix);

// Code error log row with the ":Log String:" marker only: no event log, no box.
void LogString(const std::string& text);

// The texts the logger writes, exposed so that the exact forms can be checked.
// Message part of a row: the first 3900 characters, quoted with doubled quotes.
std::string CodeErrorLogMessage(const std::string& text);
// "JAZ:" + tag + ":" + CodeErrorLogMessage(text) (with ":Log String:" when logString).
std::string CodeErrorLogText(const std::string& text, bool logString);
// The INSERT statement of one code error log row.
std::string CodeErrorLogInsert(const std::string& text, bool logString);

// Library routines report as name + ": Error " + number + " - " + description; call
// inside a catch block.
void ReportCaught(const std::string& routineName);
// LogErrorDetails with the caught error's number and description; call inside a catch block.
void ReportCaughtDetails(const std::string& source);

}  // namespace ostrel
