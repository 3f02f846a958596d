#pragma once
// Where every trapped failure is reported. These are the error logger's routines; the
// logger itself (event log, code error log row, error box) sits above the database layer
// and takes the reports once it is installed (start-up does it). Until then a report
// reaches the application event log only.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ostrel {

// Event-log entry, code error log row ("JAZ:" + tag + ":" + quoted message), error box.
void LogError(const std::string& message);

// LogError, but the error box tells the operator in these words (an OperatorError's) in place
// of the logger's own.
void LogErrorTold(const std::string& message, const std::vector<std::string>& screenLines);

// LogError of "[" + source + "] " + number + " - " + description.
void LogErrorDetails(int32_t number, const std::string& description, const std::string& source);

// LogError of prefix + message; the number is not used.
void LogErrorText(const std::string& message, int32_t unused, const std::string& prefix);

// Code error log row with the ":Log String:" marker only: no event log, no box.
void LogString(const std::string& text);

// Library routines report as name + ": Error " + number + " - " + description; call
// inside a catch block. The Caught routines stay silent for an error that follows a failure
// already reported (CaughtFollowsFailure), and tell an OperatorError in its own words
// (LogErrorTold).
void ReportCaught(const std::string& routineName);
// LogErrorDetails with the caught error's number and description; call inside a catch block.
void ReportCaughtDetails(const std::string& source);
// The caught error as prefix + number + " - " + description, for a report that adds more
// (the statement, a type); call inside a catch block.
std::string CaughtErrorText(std::string_view prefix);
// LogError of the message given, for the caught error: in the operator's own words when it has
// some (LogErrorTold). Call inside a catch block.
void ReportCaughtText(const std::string& message);

// Runs body; when it throws, reports "[" + source + "] " + number + " - " + description and
// returns the neutral result instead. The one way a routine traps its own errors. The source
// is a view so that a call that does not throw builds no text.
template <class Result, class Body>
Result Trapped(std::string_view source, Result neutral, Body&& body) {
    try {
        return std::forward<Body>(body)();
    } catch (...) {
        ReportCaughtDetails(std::string(source));
        return neutral;
    }
}
// The same for a routine without a result.
template <class Body>
void Trapped(std::string_view source, Body&& body) {
    try {
        std::forward<Body>(body)();
    } catch (...) {
        ReportCaughtDetails(std::string(source));
    }
}

// Posts "An error occurred in " + operation + ": " + description to the application event
// log only: no error row, nothing on the terminal. Call inside a catch block.
void PostCaughtToEventLog(std::string_view operation);

// Trapped, posting to the event log only, as PostCaughtToEventLog does.
template <class Result, class Body>
Result TrappedPosted(std::string_view operation, Result neutral, Body&& body) {
    try {
        return std::forward<Body>(body)();
    } catch (...) {
        PostCaughtToEventLog(operation);
        return neutral;
    }
}
template <class Body>
void TrappedPosted(std::string_view operation, Body&& body) {
    try {
        std::forward<Body>(body)();
    } catch (...) {
        PostCaughtToEventLog(operation);
    }
}

// Trapped, reporting in the library routines' form of ReportCaught instead.
template <class Result, class Body>
Result TrappedPlain(std::string_view routineName, Result neutral, Body&& body) {
    try {
        return std::forward<Body>(body)();
    } catch (...) {
        ReportCaught(std::string(routineName));
        return neutral;
    }
}
template <class Body>
void TrappedPlain(std::string_view routineName, Body&& body) {
    try {
        std::forward<Body>(body)();
    } catch (...) {
        ReportCaught(std::string(routineName));
    }
}

// The logger behind LogError, LogString and LogErrorTold (logError in its place when not set).
struct ReportSink {
    void (*logError)(const std::string& message) = nullptr;
    void (*logString)(const std::string& text) = nullptr;
    void (*logErrorTold)(const std::string& message, const std::vector<std::string>& screenLines) = nullptr;
};
// Installs the sink and returns the one it replaces; an empty sink means the event log only.
ReportSink SetReportSink(ReportSink sink);

}  // namespace ostrel
