#pragma once
// The error logger: every trapped failure of the system ends here. A report goes to the
// application event log, to a row of tblCodeErrorLog and to the error box on the terminal.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/values/report.h"
#include "foundation/values/variant.h"

namespace ostrel {

// Whether the logger posts each error to the application event log besides its row and box:
// the first generation of the programs does, the later one does not.
enum class EventLogPosting { Post, None };

// The logger's words for a failure of the server, the first line of its box.
inline constexpr const char* kServerErrorOccurred = "Server Error Occurred";

// The logger's box: "Server Error Occurred" and "(Logged to table)" (this one only when the row
// was written) in the text terminal's error box, unless a program's logger (stock control's)
// leads them with the Boolean false, printed "False", or shows them in a box of its own toolkit.
struct ErrorLoggerBox {
    bool leadFalse = false;
    void (*show)(int16_t seconds, const std::vector<Variant>& lines) = nullptr;  // ShowErrorBox when null
};

// Makes this logger the one behind LogError and LogString (foundation/values/report.h).
void InstallErrorLogger(EventLogPosting posting = EventLogPosting::Post, ErrorLoggerBox box = {});

// One error through the logger: the event-log entry (as posting says), the code error log
// row, the error box. A failure reported while the row is being written gets no row and no
// box of its own, so the logger never calls itself without end. With screen lines (an
// OperatorError's words) the box tells the operator those in place of the logger's own words,
// and waits for a key: what it says asks for something to be done.
void WriteErrorReport(const std::string& message, EventLogPosting posting, const ErrorLoggerBox& box = {},
                      const std::vector<std::string>& screenLines = {});

// The message of the logger's last report, secrets taken out ("" before the first): what a
// start-up that ends names when the failure that ended it was reported where it happened.
std::string LastErrorReport();

// The texts the logger writes, exposed so that the exact forms can be checked.
// Message part of a row: the first 3900 characters, quoted with doubled quotes.
std::string CodeErrorLogMessage(const std::string& text);
// "JAZ:" + tag + ":" + CodeErrorLogMessage(text) (with ":Log String:" when logString).
std::string CodeErrorLogText(const std::string& text, bool logString);
// The INSERT statement of one code error log row.
std::string CodeErrorLogInsert(const std::string& text, bool logString);

}  // namespace ostrel
