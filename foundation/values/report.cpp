#include "foundation/values/report.h"

#include "foundation/values/error.h"
#include "platform/os/event_log.h"

namespace ostrel {

namespace {

ReportSink g_sink;

}  // namespace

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

void LogErrorDetails(int32_t number, const std::string& description, const std::string& source) {
    LogError("[" + source + "] " + std::to_string(number) + " - " + description);
}

void LogErrorText(const std::string& message, int32_t /*unused*/, const std::string& prefix) {
    LogError(prefix + message);
}

void LogString(const std::string& text) {
    if (g_sink.logString) g_sink.logString(text);
}

std::string CaughtErrorText(std::string_view prefix) {
    const CaughtErrorInfo e = CaughtError();
    return std::string(prefix) + std::to_string(e.number) + " - " + e.description;
}

void ReportCaught(const std::string& routineName) {
    if (CaughtFollowsFailure()) return;
    LogError(CaughtErrorText(routineName + ": Error "));
}

void ReportCaughtDetails(const std::string& source) {
    if (CaughtFollowsFailure()) return;
    const CaughtErrorInfo e = CaughtError();
    LogErrorDetails(e.number, e.description, source);
}

void PostCaughtToEventLog(std::string_view operation) {
    if (CaughtFollowsFailure()) return;
    os::WriteEventLog("An error occurred in " + std::string(operation) + ": " + CaughtError().description,
                      os::EventLevel::Error);
}

}  // namespace ostrel
