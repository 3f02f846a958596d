#include "platform/os/sleep.h"

#include <chrono>
#include <thread>
#include <utility>

namespace ostrel::os {
namespace {

SleepHook& Hook() {
    static SleepHook hook;  // a function-local static: safe to reach from other static set-ups
    return hook;
}

}  // namespace

void Sleep(int milliseconds) {
    if (Hook()) {
        Hook()(milliseconds);
        return;
    }
    SleepPlain(milliseconds);
}

SleepHook SetSleepHook(SleepHook hook) { return std::exchange(Hook(), std::move(hook)); }

void SleepPlain(int milliseconds) {
    if (milliseconds <= 0) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace ostrel::os
