#pragma once
// Private memory of a process waiting for its operator: the program runs on a terminal of
// its own (a pseudo-terminal, the tty backend), is signed in by typing, and once it sits
// still its Private_Dirty is read from /proc/PID/smaps_rollup.
#include <string>
#include <vector>

namespace ostrel::bench {

// kB of Private_Dirty once the program waits after `typed` was typed (each string is sent
// once the screen has settled); -1 when it could not be read.
double PrivateDirtyWhenWaiting(const std::vector<std::string>& command, const std::vector<std::string>& env,
                               const std::vector<std::string>& typed);

}  // namespace ostrel::bench
