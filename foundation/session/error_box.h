#pragma once
// The error box: a framed message printed over the operator's screen, shown for some
// seconds or until a key, after which the screen beneath comes back. Any routine may use it
// for its own messages; the error logger shows its "Server Error Occurred" box with it.
// Every box sounds the refusal tone as it appears: it tells what was not done.
// ClearRows blanks a band of rows.

#include <cstdint>
#include <vector>

#include "foundation/values/variant.h"

namespace ostrel {

// The box's fixed texts.
inline constexpr const char* kErrorBoxTitle = "--------- Error ----------";
inline constexpr const char* kErrorBoxFooterTimed = "--------------------------";
inline constexpr const char* kErrorBoxFooterKey = "------- Press a Key ------";

// Saves the screen as "TempErr", prints the title (row 2), the lines (from row 4) and the
// footer (two rows below the last line), every text centred to ScreenColCount; the title and
// footer are cut to it, a longer line is printed whole and cut (and marked) by the screen; then
// waits the seconds (0: until the next input) and restores the screen. Traps nothing: a
// line that cannot be shown as text (a Null) or a failing terminal call goes back to the
// caller.
void ShowErrorBox(int16_t seconds, const std::vector<Variant>& lines);

// Where the generations of the error box differ.
struct ErrorBoxLayout {
    int16_t width = 0;    // every text is centred to this width (the title and footer cut to it)
    int16_t lineCol = 0;  // the column of the lines
    int16_t endRow = 0;   // the row of the empty print that ends the update
};

// The box as ShowErrorBox draws it, laid out as given.
void ShowErrorBox(int16_t seconds, const std::vector<Variant>& lines, const ErrorBoxLayout& layout);

// Prints the empty text at column 0 of rows first .. last - 1 with attribute 9 and of row
// last with attribute 25 (the last print of the update).
void ClearRows(int16_t firstRow, int16_t lastRow);

}  // namespace ostrel
