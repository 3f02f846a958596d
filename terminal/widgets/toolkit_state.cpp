/*
 * Resets the toolkit's globals in place; WidgetTest calls it before its own screen member dies, so
 * CurrentScreen never outlives that screen.
 */
#include "terminal/widgets/toolkit_state.h"

#include "terminal/widgets/display_settings.h"
#include "terminal/widgets/message_boxes.h"
#include "terminal/widgets/rfw_global.h"
#include "terminal/widgets/rfw_screen.h"

namespace ostrel::widgets {

void ResetWidgetToolkit() {
    Display = DisplaySettings{};
    CaptionBlankReplacement.clear();
    clRFW_Global::Instance().Reset();
    CurrentScreen = nullptr;
    ResetMessageScreen();
}

}  // namespace ostrel::widgets
