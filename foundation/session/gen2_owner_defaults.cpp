/*
 * Runs the foundation's loader with LogSwitches::Off, which sets the switches to false.
 */
#include "foundation/session/gen2_owner_defaults.h"

#include "foundation/session/owner_defaults.h"

namespace ostrel::gen2 {

void LoadAppDefaults() { ostrel::LoadAppDefaults(LogSwitches::Off); }

}  // namespace ostrel::gen2
