#pragma once
// The application event log: the system log (syslog), with the application tag as the
// identity of every entry.

#include <functional>
#include <string>
#include <string_view>

namespace ostrel::os {

enum class EventLevel { Error, Warning, Information };

// Sets the identity under which entries are posted (the application tag). Until it is set,
// entries carry the program's own name.
void SetEventLogIdentity(std::string_view identity);
const std::string& EventLogIdentity();

// Posts one entry. Never fails: a log that cannot be reached drops the entry.
void WriteEventLog(std::string_view text, EventLevel level = EventLevel::Error);

// Takes every entry in place of the system log while installed (tests watch what is posted);
// an empty hook restores the system log. Returns the previous hook.
using EventLogHook = std::function<void(std::string_view text, EventLevel level)>;
EventLogHook SetEventLogHook(EventLogHook hook);

}  // namespace ostrel::os
