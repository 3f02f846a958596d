/*
 * Builds one line, "title: text" or the bare text when the title is empty, and sends it to both
 * standard error and the event log.
 */
#include "platform/os/message_box.h"

#include <cstdio>
#include <string>

#include "platform/os/event_log.h"

namespace ostrel::os {

void ShowDesktopMessage(std::string_view text, std::string_view title) {
    std::string line;
    if (!title.empty()) line.append(title).append(": ");
    line.append(text);
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
    WriteEventLog(line, EventLevel::Warning);
}

}  // namespace ostrel::os
