#pragma once
// The server sessions of the shift's program runs. A run's connection carries the run's name
// ("shift-t003-r2") until its program signs in and names it after its database session
// ("ostrel session 100123"); the session's number is drawn under the run's name, so a trigger
// notes which run drew it, and the view shift_runs gives every run's sessions under either
// name, with the run's name in the column run.
#include <string>

namespace ostrel::shift {

// Makes the table, trigger and view (once, in the shift's database).
std::string RunSessionsSql();

}  // namespace ostrel::shift
