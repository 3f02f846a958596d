#pragma once
// Sleeping for a number of milliseconds. Every sleep of the programs goes through here so
// that the terminal layer can take it over: its device installs a hook at start-up, and the
// script backend then records a sleep instead of waiting.

#include <functional>

namespace ostrel::os {

using SleepHook = std::function<void(int milliseconds)>;

// Sleeps, through the hook when one is installed; a value of 0 or less returns at once.
void Sleep(int milliseconds);

// Installs the hook (an empty one restores the plain sleep); returns the previous hook.
SleepHook SetSleepHook(SleepHook hook);

// The plain sleep of the operating system, whatever hook is installed.
void SleepPlain(int milliseconds);

}  // namespace ostrel::os
