#pragma once
// The test screens of the client, in the order they run. Each creates its widgets in the test
// collection, waits for one event (any key, scan or touch) and clears the collection.

#include <functional>
#include <vector>

#include "platform/rfterm/widgets.h"

namespace ostrel::termprobe {

// The one widget collection of every test screen.
rfterm::WidgetCollection& TestCollection();

// Each returns false when the terminal session was lost while it waited.
using TestScreen = std::function<bool()>;
const std::vector<TestScreen>& TestScreens();

}  // namespace ostrel::termprobe
