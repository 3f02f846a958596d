#pragma once
// The error logger: every trapped failure of the system ends here. A report goes to the
// application event log, to a row of tblCodeErrorLog and to the error box on the terminal.

#include <string>

#include "foundation/values/report.h"

namespace ostrel {

// Whether the logger posts each error to the application event log besides its row and box:
// the first generation of the programs does, the later one does not.
enum class EventLogPosting { Post, None };

// What the error box shows above "Server Error Occurred" and "(Logged to table)": nothing, or
// (stock control's logger) the Boolean false, printed "False".
enum class ErrorBoxLead { None, False };

// Makes this logger the one behind LogError and LogString (foundation/values/report.h).
void InstallErrorLogger(EventLogPosting posting = EventLogPosting::Post, ErrorBoxLead lead = ErrorBoxLead::None);

// One error through the logger: the event-log entry (as posting says), the code error log
// row, the error box. A failure reported while the row is being written gets no row and no
// box of its own, so the logger never calls itself without end.
void WriteErrorReport(const std::string& message, EventLogPosting posting, ErrorBoxLead lead = ErrorBoxLead::None);

// The texts the logger writes, exposed so that the exact forms can be checked.
// Message part of a row: the first 3900 characters, quoted with doubled quotes.
std::string CodeErrorLogMessage(const std::string& text);
// "JAZ:" + tag + ":" + CodeErrorLogMessage(text) (with ":Log String:" when logString).
std::string CodeErrorLogText(const std::string& text, bool logString);
// The INSERT statement of one code error log row.
std::string CodeErrorLogInsert(const std::string& text, bool logString);

}  // namespace ostrel
