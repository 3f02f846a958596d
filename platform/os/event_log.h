#pragma once
// The application event log: the system log (syslog), with the application tag as the
// identity of every entry.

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

}  // namespace ostrel::os
