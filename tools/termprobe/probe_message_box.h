#pragma once
// The test client's message box and error logger. The box follows the toolkit's message box
// with the client's own widgets: labels as wide as the terminal, made by the factory as they
// are, and a "Press a Key" button that ends the box at the first event. The logger only
// shows the box: the client has no database to log to.

#include <cstdint>
#include <vector>

#include "foundation/values/variant.h"

namespace ostrel::termprobe {

// The terminal's size as the terminal information reported it.
inline int16_t TermH = 0;
inline int16_t TermV = 0;

void ShowMessage(int16_t Seconds, bool KeepOnScreen, const std::vector<Variant>& Lines);

// Makes the box the one behind LogError: "Server Error Occurred" and "(Logged to table)" for
// two seconds; the text itself goes nowhere.
void InstallProbeLogger();

}  // namespace ostrel::termprobe
