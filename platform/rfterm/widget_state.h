#pragma once
// What the device keeps of each widget and widget collection. The public handles of
// widgets.h share these records with the device.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/rfterm/codes.h"

namespace ostrel::rfterm {

struct WidgetState {
    int id = 0;
    int type = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    // Properties as last written, for reading back.
    std::string caption;
    std::string display_text;
    std::string initial_value;
    std::string font_name;
    int font_size = 0;
    int justification = 0;  // 0: the widget's own (labels left, buttons centred)
    long colour = 0;
    std::string state_text;
    int state = 0;  // SetState: 1 disables (a disabled repeater is not shown)
    // What the widget shows.
    std::string text;       // a label's or button's caption, a field's text
    std::string menu_name;  // a popup: the stored menu it shows
    int selected = 1;       // a popup: the item it shows, from 1
    int number = 0;         // a repeater: 3 pages up, 4 pages down
    bool visible = false;   // drawn on the screen now
    // A field's text as the program last set it or was sent it: `text` differs from it while
    // an operator's edit has not been sent (no Enter yet).
    std::string program_text;

    // The rows the widget takes on the screen: a height of 0 is one row; a popup shows its
    // choice on its first row whatever its height, as its list opens only when chosen, so
    // what a screen puts in the rows below it stays in sight.
    int RowsShown() const { return type == kWidgetPopup ? 1 : std::max(height, 1); }
    // A shown field whose text the operator edited and the program has not been sent.
    bool HoldsUnsentText() const {
        return type == kWidgetField && visible && state != 1 && width > 0 && text != program_text;
    }
};

struct CollectionState {
    std::vector<std::shared_ptr<WidgetState>> widgets;
    bool persistent = false;
};

// A menu stored on the terminal under a name.
struct StoredMenu {
    std::vector<std::string> items;
    int col = 0;
    int row = 0;
    int width = 0;
    int height = 0;
};

}  // namespace ostrel::rfterm
