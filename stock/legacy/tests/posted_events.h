#pragma once
// What the record classes post to the application event log during one test.

#include <string>
#include <string_view>
#include <vector>

#include "platform/os/event_log.h"

namespace ostrel::stockgen {

class PostedEvents {
public:
    PostedEvents()
        : previous_(os::SetEventLogHook([this](std::string_view text, os::EventLevel) { texts_.emplace_back(text); })) {
    }
    ~PostedEvents() { os::SetEventLogHook(previous_); }
    PostedEvents(const PostedEvents&) = delete;
    PostedEvents& operator=(const PostedEvents&) = delete;

    const std::vector<std::string>& Texts() const { return texts_; }
    // The entries that start with the prefix.
    std::vector<std::string> Starting(std::string_view prefix) const {
        std::vector<std::string> found;
        for (const std::string& t : texts_)
            if (t.rfind(prefix, 0) == 0) found.push_back(t);
        return found;
    }
    void Clear() { texts_.clear(); }

private:
    std::vector<std::string> texts_;
    os::EventLogHook previous_;
};

}  // namespace ostrel::stockgen
