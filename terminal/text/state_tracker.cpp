/*
 * Shows which of several states is current by a mark on the screen, and moves it with the left and
 * right keys. StateCode is the source of truth: current_ is looked up from it before each move, so
 * a program may change StateCode itself in between. ChangeToCurrent then writes the new code back,
 * redraws the marks and marks the shared event as taken.
 */
#include "terminal/text/state_tracker.h"

#include "foundation/values/helpers.h"
#include "foundation/values/process_values.h"
#include "foundation/values/report.h"
#include "platform/rfterm/terminal.h"
#include "terminal/text/rfw_global.h"

namespace ostrel {

namespace {
constexpr size_t kValuesPerState = 3;
}  // namespace

void clRFW_TxtStateTracker::SetupStateList(const std::string& FocusMarkChar, const std::vector<Variant>& StateList) {
    if (StateList.size() % kValuesPerState != 0) LogError("Incorrect setup parameters to object RFW_TxtStateTracker");
    focusMark_ = FocusMarkChar;
    states_.clear();
    // Seven values make two states; the seventh is dropped.
    for (size_t i = 0; i + kValuesPerState <= StateList.size(); i += kValuesPerState) {
        states_.push_back(State{StateList[i].ToInteger(), StateList[i + 1].ToInteger(), StateList[i + 2].ToText()});
    }
}

void clRFW_TxtStateTracker::FindStateIndex() {
    current_ = -1;
    for (size_t i = 0; i < states_.size(); ++i) {
        // When two states share a code, the first one is found.
        if (TextEquals(states_[i].code, StateCode)) {
            current_ = static_cast<int16_t>(i);
            return;
        }
    }
}

void clRFW_TxtStateTracker::UpdateStateMarkers() {
    rfterm::TerminalIO terminal;
    // As many blanks as the mark has characters, so that printing them erases a former mark
    // completely.
    const std::string blank = ConcatStr(static_cast<int16_t>(CharCount(focusMark_)), " ");
    for (const State& state : states_) {
        if (TextEquals(state.code, StateCode)) {
            terminal.PrintAt(state.col, state.row, focusMark_, rfterm::kPrintHighlight);
        } else {
            terminal.PrintAt(state.col, state.row, blank, rfterm::kPrintText);
        }
    }
    terminal.PrintAt(ScreenColCount + 1, 0, "", rfterm::kPrintEndUpdate);
}

void clRFW_TxtStateTracker::ChangeToCurrent() {
    // Saved before StateCode is overwritten, or the previous state would be lost. current_ must be
    // a valid index here.
    LastStateCode = StateCode;
    StateCode = states_[static_cast<size_t>(current_)].code;
    UpdateStateMarkers();
    clRFW_Global::Instance().MarkEventTaken(kMarkerStateTracker, true);
}

void clRFW_TxtStateTracker::NextState() {
    if (states_.empty()) return;
    FindStateIndex();  // the current state is the one StateCode names now
    // An unknown StateCode leaves current_ at -1, so this gives 0, the first state. With three
    // states, index 2 wraps to 0.
    current_ = static_cast<int16_t>((current_ + 1) % static_cast<int>(states_.size()));
    ChangeToCurrent();
}

void clRFW_TxtStateTracker::ProcessInput() {
    // Cleared before the early return, so that a change from an earlier call is not reported
    // again.
    StateJustChanged = false;
    if (states_.empty()) return;
    const clRFW_Global& g = clRFW_Global::Instance();
    const int count = static_cast<int>(states_.size());
    FindStateIndex();

    // A StateCode that names no state selects the first one, whatever the event was; an arrow key
    // is not applied on top.
    if (current_ < 0) {
        current_ = 0;
        StateJustChanged = true;
    } else if (IsFunctionKey(g, "LEFT")) {
        // Adding count first keeps the remainder from going negative: with three states, index 0
        // gives (0 + 3 - 1) % 3 = 2, the last one.
        current_ = static_cast<int16_t>((current_ + count - 1) % count);
        StateJustChanged = true;
    } else if (IsFunctionKey(g, "RIGHT")) {
        current_ = static_cast<int16_t>((current_ + 1) % count);
        StateJustChanged = true;
    }
    // Without a change the event is not marked, so the screen can still handle it.
    if (StateJustChanged) ChangeToCurrent();
}

}  // namespace ostrel
