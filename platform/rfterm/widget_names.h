#pragma once
// The names a script calls a shown widget by, so that a scenario says "the Copies: field"
// rather than a number counted from the start of the session (one widget more on the way
// would move every number after it).
//
// A button or repeater is named by what it shows (a repeater "^" or "v"); a field, a popup
// or a blank button by its label: the nearest label to its left on its row, with no other
// widget between them, or else the nearest label on the row above that reaches over its
// first column. A label that is no widget's label answers to its own caption, but only where
// no other widget has the name. Names are compared without blanks at their ends and without regard to letter case.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rfterm/widget_state.h"

namespace ostrel::rfterm {

using WidgetList = std::vector<std::shared_ptr<WidgetState>>;

// The name of a shown widget ("" when it has none).
std::string WidgetName(const WidgetState& widget, const WidgetList& shown);

// The shown widgets that answer to the name: more than one when it is ambiguous.
WidgetList WidgetsNamed(std::string_view name, const WidgetList& shown);

// The names of the shown widgets that raise events, for a fault's message.
std::vector<std::string> WidgetNames(const WidgetList& shown);

}  // namespace ostrel::rfterm
