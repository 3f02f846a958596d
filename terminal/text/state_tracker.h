#pragma once
// Steps through a fixed list of states (the fields or modes of a screen) with the left and
// right keys. Each state has a code and a screen position for the focus mark: the current
// state's position shows the mark, the others spaces.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/values/variant.h"

namespace ostrel {

class clRFW_TxtStateTracker {
public:
    // The current state's code, the code before the last change, and whether the last
    // ProcessInput changed the state.
    std::string StateCode;
    std::string LastStateCode;
    bool StateJustChanged = false;

    // StateList: groups of three values, column, row and code, one group a state.
    void SetupStateList(const std::string& FocusMarkChar, const std::vector<Variant>& StateList);
    // Prints the mark at the current state's position and spaces at the others.
    void UpdateStateMarkers();
    // Moves to the next state, from the last back to the first, and marks the event taken.
    void NextState();
    // Handles the event in the shared event state: left and right move through the states,
    // wrapping; a code not in the list selects the first state whatever the event.
    void ProcessInput();

private:
    struct State {
        int16_t col = 0;
        int16_t row = 0;
        std::string code;
    };
    // Sets the current index from StateCode (-1 when it is not in the list).
    void FindStateIndex();
    void ChangeToCurrent();

    std::string focusMark_;
    std::vector<State> states_;
    int16_t current_ = -1;
};

}  // namespace ostrel
