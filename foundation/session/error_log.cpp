// The error logger: application event log (first generation), then a code error log row, then the error box.

#include "foundation/session/error_log.h"

#include <vector>

#include "foundation/db/gendb.h"
#include "foundation/session/error_box.h"
#include "foundation/session/refused_tone.h"
#include "foundation/values/error.h"
#include "foundation/values/helpers.h"
#include "foundation/values/process_values.h"
#include "platform/os/event_log.h"
#include "platform/os/utf8.h"

namespace ostrel {

namespace {

constexpr size_t kMaxLoggedChars = 3900;

// True while a code error log row is being written. A failure reported meanwhile (the
// database is down, say) reaches the event log only, so the logger never calls itself
// without end.
bool g_writingRow = false;

class RowWriteGuard {
public:
    RowWriteGuard() { g_writingRow = true; }
    ~RowWriteGuard() { g_writingRow = false; }
    RowWriteGuard(const RowWriteGuard&) = delete;
    RowWriteGuard& operator=(const RowWriteGuard&) = delete;
};

void PostToEventLog(const std::string& text) {
    // Entries carry the application tag once start-up has set it.
    if (!ApplicationTag.empty() && os::EventLogIdentity() != ApplicationTag) os::SetEventLogIdentity(ApplicationTag);
    os::WriteEventLog(text, os::EventLevel::Error);
}

// Whether the row was written.
bool WriteRow(const std::string& text, bool logString) {
    if (g_writingRow) return false;
    RowWriteGuard guard;
    // The row must outlive a rollback of the caller's transaction, and an aborted one would
    // refuse it: a transaction open on the shared connection sends it to a connection of its own.
    return ODBC_RunSQLOutsideTransaction(CodeErrorLogInsert(text, logString), false, true);
}

}  // namespace

std::string CodeErrorLogMessage(const std::string& text) {
    std::string cut = LeftChars(StripSecrets(text), kMaxLoggedChars);
    // A NUL byte or bytes that are not UTF-8 (a scanner's raw input, say) would make the server
    // refuse the whole row: mark them and keep the rest of the text.
    std::string stored;
    stored.reserve(cut.size());
    for (size_t i = 0; i < cut.size();) {
        const os::Utf8Char c = os::Utf8At(cut, i);
        if (c.wellFormed && c.code != 0) {
            stored.append(cut, i, c.length);
        } else {
            stored += '?';
        }
        i += c.length;
    }
    return q(Variant(stored));
}

std::string CodeErrorLogText(const std::string& text, bool logString) {
    return "JAZ:" + ApplicationTag + (logString ? ":Log String:" : ":") + CodeErrorLogMessage(text);
}

std::string CodeErrorLogInsert(const std::string& text, bool logString) {
    return "INSERT INTO tblCodeErrorLog (SessionXID, ErrorText, ErrorTime) VALUES (" + std::to_string(GetSessionXID()) +
           "," + q(Variant(CodeErrorLogText(text, logString))) + ", " + ODBC_DateTime(Variant(DateValue::Now())) + ")";
}

namespace {

// The box of the logger now installed.
ErrorLoggerBox g_installedBox;

std::string g_lastReport;

void WriteErrorLogPosted(const std::string& message) {
    WriteErrorReport(message, EventLogPosting::Post, g_installedBox);
}
void WriteErrorLogUnposted(const std::string& message) {
    WriteErrorReport(message, EventLogPosting::None, g_installedBox);
}
void WriteErrorLogToldPosted(const std::string& message, const std::vector<std::string>& screenLines) {
    WriteErrorReport(message, EventLogPosting::Post, g_installedBox, screenLines);
}
void WriteErrorLogToldUnposted(const std::string& message, const std::vector<std::string>& screenLines) {
    WriteErrorReport(message, EventLogPosting::None, g_installedBox, screenLines);
}

void WriteLogString(const std::string& text) { WriteRow(text, true); }

}  // namespace

std::string LastErrorReport() { return g_lastReport; }

void WriteErrorReport(const std::string& message, EventLogPosting posting, const ErrorLoggerBox& box,
                      const std::vector<std::string>& screenLines) {
    g_lastReport = StripSecrets(message);
    // The event log first, so the text is kept even when the database cannot be reached.
    if (posting == EventLogPosting::Post) PostToEventLog(StripSecrets(message));
    if (g_writingRow) return;  // a failure while writing a row: no second row, no second box
    const bool logged = WriteRow(message, false);
    std::vector<Variant> lines;
    if (screenLines.empty()) {
        if (box.leadFalse) lines.emplace_back(false);
        lines.emplace_back(kServerErrorOccurred);
    }
    for (const std::string& line : screenLines) lines.emplace_back(line);
    // Said only where it is true: without the database (it cannot be reached, say) the row is not there.
    if (logged) lines.emplace_back("(Logged to table)");
    const int16_t seconds = screenLines.empty() ? 2 : 0;
    if (box.show) {
        PlayRefusedTone();  // a box of the program's own sounds as the error box does
        box.show(seconds, lines);
    } else {
        ShowErrorBox(seconds, lines);
    }
}

void InstallErrorLogger(EventLogPosting posting, ErrorLoggerBox box) {
    g_installedBox = box;
    const bool posted = posting == EventLogPosting::Post;
    SetReportSink({posted ? WriteErrorLogPosted : WriteErrorLogUnposted, WriteLogString,
                   posted ? WriteErrorLogToldPosted : WriteErrorLogToldUnposted});
}

}  // namespace ostrel
