#include "platform/rfterm/menu_choice.h"

#include <algorithm>
#include <optional>
#include <string>

#include "platform/rfterm/codes.h"
#include "platform/rfterm/text.h"

namespace ostrel::rfterm {

MenuChoice::MenuChoice(const StoredMenu& menu, int screenRows)
    : menu_(menu), rows_shown_(std::max(1, std::min(menu.height > 0 ? menu.height : Count(), screenRows - menu.row))) {}

MenuOutcome MenuChoice::Move(int step) {
    highlight_ = std::clamp(highlight_ + step, 1, std::max(Count(), 1));
    // The highlighted item stays in the rows the menu shows.
    if (highlight_ - 1 < top_) top_ = highlight_ - 1;
    if (highlight_ - 1 >= top_ + rows_shown_) top_ = highlight_ - rows_shown_;
    return MenuOutcome::Moved;
}

MenuOutcome MenuChoice::AnswerWith(int item) {
    item_ = item;
    return MenuOutcome::Answered;
}

MenuOutcome MenuChoice::Offer(const Event& event) {
    switch (event.kind) {
        case EventKind::Lost: return AnswerWith(0);
        case EventKind::Key: return OfferKey(event);
        case EventKind::Text: return OfferText(event);
        case EventKind::FunctionKey:
            if (event.text == kFKeyUp) return Move(-1);
            if (event.text == kFKeyDown) return Move(1);
            return MenuOutcome::Refused;
        default: return MenuOutcome::Refused;  // scans, widget events
    }
}

MenuOutcome MenuChoice::OfferKey(const Event& event) {
    if (event.text.size() != 1) return MenuOutcome::Refused;  // one key at a time, as on the terminal
    const char key = event.text.front();
    if (key == kKeyEscape) return AnswerWith(0);
    if (key == kKeyEnter) return Count() > 0 ? AnswerWith(highlight_) : MenuOutcome::Refused;
    if (key >= '1' && key <= '9' && key - '0' <= Count()) return AnswerWith(key - '0');
    return MenuOutcome::Refused;
}

// Typed text is the script's short way to name an item an operator reaches with Up, Down
// and Enter; it answers only with an item the menu has.
MenuOutcome MenuChoice::OfferText(const Event& event) {
    if (event.text.empty()) return OfferKey(Event::Enter());
    if (std::optional<int> number = ItemNumber(event.text)) {
        return (*number >= 1 && *number <= Count()) ? AnswerWith(*number) : MenuOutcome::Refused;
    }
    for (int i = 0; i < Count(); ++i) {
        if (EqualsNoCase(menu_.items[static_cast<std::size_t>(i)], event.text)) return AnswerWith(i + 1);
    }
    return MenuOutcome::Refused;
}

}  // namespace ostrel::rfterm
