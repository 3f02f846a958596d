#pragma once
// The time of day as the programs read it for timing (a box that must not end on a key
// pressed in the second it appeared). It goes through a hook like Sleep, so that the
// terminal layer's script backend can keep a clock of its own and tests can set the time.

#include <cstdint>
#include <functional>

namespace ostrel::os {

using ClockHook = std::function<std::int64_t()>;

// Milliseconds since the epoch, through the hook when one is installed.
std::int64_t NowMilliseconds();

// Installs the hook (an empty one restores the system clock); returns the previous hook.
ClockHook SetClockHook(ClockHook hook);

// The system clock, whatever hook is installed.
std::int64_t SystemMilliseconds();

}  // namespace ostrel::os
