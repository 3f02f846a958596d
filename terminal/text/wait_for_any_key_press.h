#pragma once
// The wait for one key that the station's screens and the packers use after a message.

namespace ostrel {

// Waits for one key (scans not taken). Ends also when the terminal session is lost: every
// event call then fails, so waiting again would never end; the caller's own next event call
// sees the loss. Leaves the session flags of the callers alone.
void WaitForAnyKeyPress();

}  // namespace ostrel
