/*
 * Reads a single event with scanning off, in one call without a retry loop.
 */
#include "terminal/text/wait_for_any_key_press.h"

#include "terminal/text/rfw_global.h"

namespace ostrel {

void WaitForAnyKeyPress() { clRFW_Global::Instance().GetEventDetails_NoScan("", 0, 0, 0, "", 0); }

}  // namespace ostrel
