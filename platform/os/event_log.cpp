/*
 * Hands each entry to an installed hook or, without one, to syslog under a priority chosen from
 * its level. The identity and the open flag live in one process-wide record; the first entry to
 * reach syslog opens the log under the program's short name if no identity was set before.
 */
#include "platform/os/event_log.h"

#include <syslog.h>

#include <cerrno>
#include <utility>

namespace ostrel::os {
namespace {

struct EventLog {
    std::string identity;
    bool open = false;
};

EventLog& Log() {
    static EventLog log;
    return log;
}

int Priority(EventLevel level) {
    switch (level) {
        case EventLevel::Error: return LOG_ERR;
        case EventLevel::Warning: return LOG_WARNING;
        case EventLevel::Information: return LOG_INFO;
    }
    return LOG_ERR;
}

EventLogHook& Hook() {
    static EventLogHook hook;
    return hook;
}

}  // namespace

void SetEventLogIdentity(std::string_view identity) {
    EventLog& log = Log();
    // The text is copied before the assignment because WriteEventLog passes in a view of this same
    // string.
    log.identity = std::string(identity);
    // openlog keeps the pointer, so the identity lives in the process-wide record.
    openlog(log.identity.c_str(), LOG_PID, LOG_USER);
    log.open = true;
}

const std::string& EventLogIdentity() {
    EventLog& log = Log();
    if (log.identity.empty()) log.identity = program_invocation_short_name;
    return log.identity;
}

EventLogHook SetEventLogHook(EventLogHook hook) { return std::exchange(Hook(), std::move(hook)); }

void WriteEventLog(std::string_view text, EventLevel level) {
    if (Hook()) {
        Hook()(text, level);
        return;
    }
    EventLog& log = Log();
    if (!log.open) SetEventLogIdentity(EventLogIdentity());
    // The precision bounds the read, as a view need not end in a zero byte, and percent signs in
    // the text stay literal.
    syslog(Priority(level), "%.*s", static_cast<int>(text.size()), text.data());
}

}  // namespace ostrel::os
