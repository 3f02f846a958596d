/*
 * Feeds the device from a queue of prepared events and records what it is told in memory, in a
 * file or both. The three kinds of wait all end in Next, which first serves the holds that are
 * due, then flushes the transcript, notes the times and hands on the front event. taken_ counts
 * the events handed on and decides when a hold is due.
 */
#include "platform/rfterm/script_backend.h"

#include <unistd.h>

#include <ctime>

#include "platform/os/clock.h"
#include "platform/os/sleep.h"

namespace ostrel::rfterm {

// A start at 1234567 ms becomes 1234000. If the file cannot be opened, file_ stays null and the
// backend goes on without it.
ScriptBackend::ScriptBackend(std::vector<Event> events, std::string transcriptPath, bool keepTranscript)
    : events_(events.begin(), events.end()),
      keep_transcript_(keepTranscript),
      clock_(os::SystemMilliseconds() / 1000 * 1000) {  // from a whole second
    if (!transcriptPath.empty()) {
        file_ = std::fopen(transcriptPath.c_str(), "a");
        if (file_ == nullptr) {
            std::fprintf(stderr, "rfterm: cannot write the transcript %s\n", transcriptPath.c_str());
        }
    }
}

ScriptBackend::~ScriptBackend() {
    if (file_ != nullptr) std::fclose(file_);
    if (times_ != nullptr) std::fclose(times_);
}

void ScriptBackend::RecordTimes(const std::string& path) {
    times_ = std::fopen(path.c_str(), "a");
    if (times_ == nullptr) std::fprintf(stderr, "rfterm: cannot write the times %s\n", path.c_str());
}

namespace {

long long Nanoseconds(clockid_t clock) {
    timespec now{};
    ::clock_gettime(clock, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

}  // namespace

void ScriptBackend::Push(const std::vector<Event>& events) {
    events_.insert(events_.end(), events.begin(), events.end());
}

// Replaces the holds set before. They must come in rising order of `before`, since Next looks only
// at the front one.
void ScriptBackend::HoldAt(const std::vector<ScriptHold>& holds) { holds_.assign(holds.begin(), holds.end()); }

bool ScriptBackend::Hold(const std::string& path) {
    Trace("hold " + Quote(path));
    if (file_ != nullptr) std::fflush(file_);  // whoever releases the hold sees it begin
    constexpr int kPollMs = 10;
    // Counts sleeps rather than measuring time: 300000 / 10 gives at most 30000 polls. clock_ does
    // not move meanwhile.
    for (int waited = 0; waited < kHoldLimitMs; waited += kPollMs) {
        if (::access(path.c_str(), F_OK) == 0) return true;
        os::SleepPlain(kPollMs);
    }
    return false;
}

Event ScriptBackend::Next() {
    // A loop, because several holds may be due before the same event; a hold with `before` 2 is
    // due once two events have been handed on.
    while (!holds_.empty() && holds_.front().before <= taken_) {
        const std::string path = holds_.front().path;
        holds_.pop_front();
        if (!Hold(path)) events_.clear();  // never released: the operator has gone
    }
    if (file_ != nullptr) std::fflush(file_);  // what was shown so far is on disk before each wait
    if (times_ != nullptr) {
        // Written into the stream's buffer only: the file is written when full or at exit.
        const std::string next = events_.empty() ? std::string("lost") : Describe(events_.front());
        std::fprintf(times_, "%lld %lld %s\n", Nanoseconds(CLOCK_MONOTONIC), Nanoseconds(CLOCK_PROCESS_CPUTIME_ID),
                     next.c_str());
    }
    // An empty queue leaves taken_ as it is, and further calls give Lost again until something is
    // pushed.
    if (events_.empty()) return Event::Lost(kTimeoutError);
    Event event = std::move(events_.front());
    events_.pop_front();
    ++taken_;
    return event;
}

// Events are not matched to the kind of wait: whichever wait comes next gets the front event.
Event ScriptBackend::NextEvent(Device&) { return Next(); }
Event ScriptBackend::PromptEvent(Device&, const PromptRequest&, std::string_view) { return Next(); }
Event ScriptBackend::MenuEvent(Device&, const MenuChoice&) { return Next(); }

void ScriptBackend::Trace(std::string_view line) {
    if (keep_transcript_) transcript_.emplace_back(line);
    if (file_ != nullptr) {
        std::fwrite(line.data(), 1, line.size(), file_);
        std::fputc('\n', file_);
    }
}

}  // namespace ostrel::rfterm
