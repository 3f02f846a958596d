#pragma once
// What the two screens over a buyer order share: being drawn over the caller's screen, and
// the order's lines under their headings with a Back button.

#include <string>

#include "platform/rfterm/widgets.h"
#include "terminal/widgets/button_menu.h"
#include "terminal/widgets/item_lists.h"
#include "terminal/widgets/rfw_screen.h"

namespace ostrel::stock {

// A screen opened over the caller's: on entry the caller's widgets are drawn and this screen,
// emptied, becomes current over the title; on leaving the caller's screen comes back as it was.
class OverlayScreen {
public:
    OverlayScreen(widgets::clRFW_Screen& screen, const char* uniqueName);
    ~OverlayScreen();
    OverlayScreen(const OverlayScreen&) = delete;
    OverlayScreen& operator=(const OverlayScreen&) = delete;

private:
    widgets::clRFW_Screen* caller_;
    rfterm::WidgetCollection* callerWidgets_;
};

// The headings on row 4 (the first one named by the caller), the Back button and the lines
// of the buyer order with what stock is to give and what remains; lines that can be picked
// are buttons, else labels.
void BuildBuyerOrderLines(const std::string& buyerOrderXID, const char* varietyHeading, bool pickable,
                          widgets::clRFW_ButtonMenu& back, widgets::clRFW_MultiDropList& lines);

}  // namespace ostrel::stock
