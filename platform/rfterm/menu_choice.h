#pragma once
// The rules of a running menu: which inputs move its highlight and which answer it, and
// with what item. They live here, in the device, so that both backends obey them alike: a
// backend only delivers events, and a scripted test meets the menu an operator meets.

#include "platform/rfterm/event.h"
#include "platform/rfterm/widget_state.h"

namespace ostrel::rfterm {

enum class MenuOutcome {
    Answered,  // the menu ends; Item() holds its answer
    Moved,     // Up or Down moved the highlight; the menu goes on
    Refused,   // the input is dropped, as a person's refused key is; the menu goes on
};

// One run of a stored menu. Up and Down move the highlight (from the first item; it stops
// at either end). Enter answers the highlighted item, a digit key 1 to 9 the item of that
// number, Escape leaves without a choice (item 0). Typed text (script) answers with the
// item of that number or text, or as Enter when empty. A lost session answers at once with
// item 0. Everything else is refused: other keys and function keys, a digit beyond the
// items, scans, widget events, and Enter on a menu without items.
class MenuChoice {
public:
    // `screenRows`: the rows of the screen, which bound the rows the menu shows.
    MenuChoice(const StoredMenu& menu, int screenRows);

    MenuOutcome Offer(const Event& event);
    const StoredMenu& Menu() const { return menu_; }
    int Highlight() const { return highlight_; }  // the highlighted item, from 1
    int Top() const { return top_; }              // the first item shown, from 0
    int Item() const { return item_; }            // the answer: an item from 1, or 0

private:
    int Count() const { return static_cast<int>(menu_.items.size()); }
    MenuOutcome Move(int step);
    MenuOutcome AnswerWith(int item);
    MenuOutcome OfferKey(const Event& event);
    MenuOutcome OfferText(const Event& event);

    const StoredMenu& menu_;
    int rows_shown_;
    int highlight_ = 1;
    int top_ = 0;
    int item_ = 0;
};

}  // namespace ostrel::rfterm
