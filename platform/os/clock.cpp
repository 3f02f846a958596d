#include "platform/os/clock.h"

#include <chrono>
#include <utility>

namespace ostrel::os {
namespace {

ClockHook& Hook() {
    static ClockHook hook;  // a function-local static: safe to reach from other static set-ups
    return hook;
}

}  // namespace

std::int64_t NowMilliseconds() { return Hook() ? Hook()() : SystemMilliseconds(); }

ClockHook SetClockHook(ClockHook hook) { return std::exchange(Hook(), std::move(hook)); }

std::int64_t SystemMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace ostrel::os
