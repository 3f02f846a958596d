#pragma once
// The process-wide state of the widget toolkit back to its first state: display settings,
// the event state, the current screen and the message screen (tests; a fresh start).

namespace ostrel::widgets {

void ResetWidgetToolkit();

}  // namespace ostrel::widgets
