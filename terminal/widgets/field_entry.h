#pragma once
// A typed entry that a field does not take is refused aloud and dropped: the field shows again
// the value it holds, so that what it shows is what the screen reads from it. When the entry
// was the field's unsent text sent ahead of a key or button, that key acts on nothing: the
// operator pressed it on a value the screen no longer shows (the tone has said so).

#include <string>
#include <vector>

#include "foundation/values/variant.h"
#include "platform/rfterm/widgets.h"

namespace ostrel::widgets {

class FieldEntryRefusal {
public:
    // Called for every event read, before it is handled: true when the event is the key or
    // button that a refused entry went ahead of.
    bool NextEvent();
    // Refuses the field's entry just read: the refusal tone, the field showing heldText, and
    // the screen's own refusal lines, when it has any, in a message box for two seconds.
    void Refuse(rfterm::Widget& field, const std::string& heldText, const std::vector<Variant>& refusalLines = {});

private:
    bool refusedAhead_ = false;
};

}  // namespace ostrel::widgets
