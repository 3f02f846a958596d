#pragma once
// The values that start-up and login leave for the process, put back in one call: tests run
// many sessions, one after another, in one process.

namespace ostrel {

// Back to the state before start-up: no owner entity, user or database; the three owner
// defaults lists empty and every application default at 0, "" or false (log switches off);
// the cipher table all zero. The process values of foundation/values are not touched.
void ResetSessionState();

}  // namespace ostrel
