/*
 * Builds the report text for an error and hands it to one process-wide sink of function pointers,
 * or to the event log where no logger is installed. The routines for a caught error read it back
 * through CaughtError, so they work only while its catch block is running. ReportCaught,
 * ReportCaughtDetails and ReportCaughtText then meet in ReportCaughtAs, which chooses between
 * LogError and LogErrorTold.
 */
#include "foundation/values/report.h"

#include "foundation/values/error.h"
#include "platform/os/event_log.h"

namespace ostrel {

namespace {

// Plain shared state without a lock. Each pointer is tested where it is used, so a sink may fill
// in only some of them.
ReportSink g_sink;

// Number 9, "Subscript out of range" and source "Display" give "[Display] 9 - Subscript out of
// range".
std::string DetailsText(int32_t number, const std::string& description, const std::string& source) {
    return "[" + source + "] " + std::to_string(number) + " - " + description;
}

// The caught error's report with the text given: in the operator's own words when it has some.
void ReportCaughtAs(const CaughtErrorInfo& e, const std::string& message) {
    if (e.screenLines.empty()) {
        LogError(message);
    } else {
        LogErrorTold(message, e.screenLines);
    }
}

}  // namespace

// The returned sink can be passed back in later to undo a temporary installation.
ReportSink SetReportSink(ReportSink sink) {
    ReportSink previous = g_sink;
    g_sink = sink;
    return previous;
}

void LogError(const std::string& message) {
    if (g_sink.logError) {
        g_sink.logError(message);
    } else {
        os::WriteEventLog(message, os::EventLevel::Error);
    }
}

void LogErrorTold(const std::string& message, const std::vector<std::string>& screenLines) {
    if (g_sink.logErrorTold) {
        g_sink.logErrorTold(message, screenLines);
    } else {
        // Going through LogError keeps the message when the sink has only logError; the screen
        // lines are dropped on this path.
        LogError(message);
    }
}

void LogErrorDetails(int32_t number, const std::string& description, const std::string& source) {
    LogError(DetailsText(number, description, source));
}

void LogErrorText(const std::string& message, int32_t /*unused*/, const std::string& prefix) {
    LogError(prefix + message);
}

void LogString(const std::string& text) {
    // No fallback here: without a logString pointer the text is discarded.
    if (g_sink.logString) g_sink.logString(text);
}

std::string CaughtErrorText(std::string_view prefix) {
    const CaughtErrorInfo e = CaughtError();
    return std::string(prefix) + std::to_string(e.number) + " - " + e.description;
}

void ReportCaughtText(const std::string& message) { ReportCaughtAs(CaughtError(), message); }

void ReportCaught(const std::string& routineName) {
    if (CaughtFollowsFailure()) return;
    ReportCaughtAs(CaughtError(), CaughtErrorText(routineName + ": Error "));
}

void ReportCaughtDetails(const std::string& source) {
    if (CaughtFollowsFailure()) return;
    const CaughtErrorInfo e = CaughtError();
    ReportCaughtAs(e, DetailsText(e.number, e.description, source));
}

void PostCaughtToEventLog(std::string_view operation) {
    if (CaughtFollowsFailure()) return;
    // Written straight to the event log, past the sink, so an installed logger does not see it.
    os::WriteEventLog("An error occurred in " + std::string(operation) + ": " + CaughtError().description,
                      os::EventLevel::Error);
}

}  // namespace ostrel
