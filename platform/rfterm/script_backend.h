#pragma once
// The script backend: inputs come from a queue of events (a script file, or a test's
// queue), no input is waited for, and everything the device does is written to a
// transcript. When the events run out, the session is lost with error 18 (RFTIMEOUT).
// It waits only where the script holds the terminal (`hold`).

#include <cstdint>
#include <cstdio>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rfterm/backend.h"

namespace ostrel::rfterm {

class ScriptBackend : public Backend {
public:
    // transcriptPath: a file to append the transcript to (none when empty); keepTranscript:
    // also keep it in memory for Transcript().
    explicit ScriptBackend(std::vector<Event> events = {}, std::string transcriptPath = {}, bool keepTranscript = true);
    ~ScriptBackend() override;

    std::string_view Name() const override { return "script"; }

    void Push(Event event) { events_.push_back(std::move(event)); }
    // The script's holds: before the event of a hold's index is taken, the backend writes
    // `hold "PATH"` to the transcript and waits until that file exists (at most kHoldLimitMs;
    // then the session is lost as at the end of the script).
    void HoldAt(const std::vector<ScriptHold>& holds);
    static constexpr int kHoldLimitMs = 300000;
    void Push(const std::vector<Event>& events);
    std::size_t Remaining() const { return events_.size(); }
    const std::vector<std::string>& Transcript() const { return transcript_; }

    Event NextEvent(Device& device) override;
    Event PromptEvent(Device& device, const PromptRequest& request, std::string_view field) override;
    Event MenuEvent(Device& device, const MenuChoice& menu) override;
    // Recorded by the device, never waited: the backend's clock moves on instead.
    void Sleep(int milliseconds) override { clock_ += milliseconds; }
    // A clock of its own that moves only by the sleeps, so that a replay never depends on
    // how fast it runs.
    std::int64_t Now() const override { return clock_; }
    // Only when someone reads the transcript: building it costs more than the screen itself.
    bool Tracing() const override { return keep_transcript_ || file_ != nullptr; }
    void Trace(std::string_view line) override;
    // Benchmarks: every wait appends "WALL_NS CPU_NS EVENT" to this file (monotonic clock,
    // the process's CPU clock), so that the time between two waits is what one input cost.
    void RecordTimes(const std::string& path);

private:
    Event Next();
    bool Hold(const std::string& path);

    std::deque<Event> events_;
    std::deque<ScriptHold> holds_;
    std::size_t taken_ = 0;  // events handed on so far
    std::vector<std::string> transcript_;
    bool keep_transcript_;
    std::FILE* file_ = nullptr;
    std::FILE* times_ = nullptr;
    std::int64_t clock_;
};

}  // namespace ostrel::rfterm
