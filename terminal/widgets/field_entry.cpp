/*
 * Puts a field back to the value it holds and remembers whether a key or button follows the
 * refused entry. Refuse sets that memory and NextEvent hands it out once and clears it.
 */
#include "terminal/widgets/field_entry.h"

#include <utility>

#include "foundation/session/refused_tone.h"
#include "terminal/widgets/message_boxes.h"
#include "terminal/widgets/rfw_global.h"

namespace ostrel::widgets {

bool FieldEntryRefusal::NextEvent() { return std::exchange(refusedAhead_, false); }

void FieldEntryRefusal::Refuse(rfterm::Widget& field, const std::string& heldText,
                               const std::vector<Variant>& refusalLines) {
    // Copied before the message box is shown, so nothing the box does to the shared event state
    // can alter it.
    refusedAhead_ = clRFW_Global::Instance().LastFieldSentAhead;
    field.SetDisplayText(heldText);
    if (refusalLines.empty())
        PlayRefusedTone();
    else
        ShowMessage(2, false, refusalLines);  // the box sounds
}

}  // namespace ostrel::widgets
