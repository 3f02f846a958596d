/*
 * Shows a window of rows from ListContents in a fixed grid of cells, moves that window and turns a
 * touch or typed number into a row index. CurrentTopIndex is the first display line shown, and
 * almost every calculation starts from it: for the drop list it counts rows, for the item list
 * lines of several items. Setup comes first; ProcessInput then reads the event state in
 * clRFW_Global, redraws through DisplayVals when paging, and writes a pick back there. The Get
 * methods look the pick up in that same state, so they must be called before it changes.
 */
#include "terminal/widgets/item_lists.h"

#include <algorithm>

#include "foundation/session/refused_tone.h"
#include "foundation/values/helpers.h"
#include "platform/rfterm/terminal.h"
#include "terminal/text/cell_text.h"
#include "terminal/text/drop_list.h"
#include "terminal/widgets/factory_wrappers.h"
#include "terminal/widgets/message_boxes.h"
#include "terminal/widgets/rfw_global.h"

namespace ostrel::widgets {

namespace {

// The line and page repeaters of one direction share a number, so Paged tells them apart by widget
// ID.
constexpr int16_t kRepeaterUp = 3;
constexpr int16_t kRepeaterDown = 4;
constexpr int16_t kItemTextField = 1;

// Empty text is refused as well as signs and blanks, so KeyedRow can hand an accepted buffer to
// std::stoll.
bool AllDigits(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// 9 gives 1, 10 gives 2, and an empty list's 0 still gives 1.
int16_t DigitCount(int32_t number) { return static_cast<int16_t>(std::to_string(number).size()); }

}  // namespace

void WidgetListBase::Setup(const std::string& SQLSelect, const std::string& DelimStr, bool ReplaceButtonsWithLabels,
                           const rfterm::WidgetCollection& WidgetCollection, int16_t TopLeftCol, int16_t TopLeftRow,
                           int16_t NumDisplayRows, bool ShowNumbering, bool ShowPgUpDown,
                           const std::vector<Variant>& ColWidths) {
    sql_ = SQLSelect;
    showPgUpDown_ = ShowPgUpDown;
    pickable_ = !ReplaceButtonsWithLabels;
    columns_ = static_cast<int16_t>(ColWidths.size());
    displayRows_ = NumDisplayRows;
    if (!SQLSelect.empty()) {
        Fill(SQLSelect);
        // A query's row starts with its identifier, so ShownText moves the drop list's columns on
        // by this one field; delimited rows are shown from field 0.
        fromSql_ = 1;
    } else {
        if (itemList_) {
            // An item is two fields, identifier and text, however many columns the grid has.
            ListContents.AddDelimList(DelimStr, 2, true, ",");
        } else {
            // At least one field a row, even when no column widths were given.
            ListContents.AddDelimList(DelimStr, std::max<int16_t>(columns_, 1), false, ",");
        }
        fromSql_ = 0;
    }
    // Needs the rows loaded, and is needed by the captions below. 12 rows give width 2, so that
    // the first line reads "01-". A width of 0 means no numbering, which also turns off picking by
    // typed number.
    numberWidth_ = ShowNumbering ? DigitCount(Count()) : int16_t{0};

    cells_.clear();
    for (int16_t line = 0; line < displayRows_; ++line) {
        int16_t col = TopLeftCol;
        for (int16_t c = 0; c < columns_; ++c) {
            const int16_t width = ColWidths[static_cast<size_t>(c)].ToInteger();
            const int16_t row = Checked16(TopLeftRow + line);
            const std::string caption = ShownText(line, c, true);
            cells_.push_back(ReplaceButtonsWithLabels
                                 ? CreateLabel(col, row, width, 1, caption, WidgetCollection, kJustifyOwn)
                                 : CreateButton(col, row, width, 1, caption, WidgetCollection, kJustifyOwn));
            col = Checked16(col + width);
        }
    }

    // The first column to the right of the grid: widths 4 and 12 from column 0 put the repeaters
    // at 16.
    int16_t right = TopLeftCol;
    for (const Variant& width : ColWidths) right = Checked16(right + width.ToInteger());
    const int16_t bottom = Checked16(TopLeftRow + NumDisplayRows - 1);
    // The page repeaters take the outer lines, so the line repeaters move in by one. For 5 lines
    // from row 3 the page repeaters stand at rows 3 and 7 and the line repeaters at 4 and 6.
    const int16_t inset = ShowPgUpDown ? 1 : 0;
    repeaters_ = {CreateRepeater(right, Checked16(TopLeftRow + inset), 2, 0, kRepeaterUp, WidgetCollection),
                  CreateRepeater(right, Checked16(bottom - inset), 2, 0, kRepeaterDown, WidgetCollection)};
    // Up and down must alternate in repeaters_: UpdatePagingState takes even positions as up, and
    // ProcessInput addresses the four by position.
    if (ShowPgUpDown) {
        repeaters_.push_back(CreateRepeater(right, TopLeftRow, 2, 0, kRepeaterUp, WidgetCollection));
        repeaters_.push_back(CreateRepeater(right, bottom, 2, 0, kRepeaterDown, WidgetCollection));
    }
    CurrentTopIndex = 0;
    UpdatePagingState();
}

void WidgetListBase::Fill(const std::string& sql) { ListContents.AddRecordSet(false, sql); }

// A query given here replaces the remembered one, so later calls without an argument reload the
// new one. The repeaters are updated at once, but the cells keep their old texts until DisplayVals
// runs.
void WidgetListBase::RequerySQL(const std::string& SQLSelect) {
    if (!SQLSelect.empty()) sql_ = SQLSelect;
    Fill(sql_);
    CurrentTopIndex = 0;
    UpdatePagingState();
}

// Number 7 at width 2 becomes "07-".
std::string WidgetListBase::Number(int32_t number) const { return ZeroPadNumber(number, numberWidth_) + "-"; }

std::string WidgetListBase::CellValue(int32_t row, int16_t col) const {
    const Variant* value = ListContents.PeekVal(row, col);
    return value == nullptr ? std::string() : CellText(*value);
}

std::string WidgetListBase::ShownText(int16_t line, int16_t col, bool inSetup) const {
    if (itemList_) {
        const int item = (CurrentTopIndex + line) * columns_ + col;
        // The item list numbers its display lines when it is set up, and never again.
        const std::string number = (inSetup && col == 0 && numberWidth_ != 0) ? Number(line + 1) : "";
        if (item >= Count()) return number;
        return number + CellValue(item, kItemTextField);
    }
    const int row = CurrentTopIndex + line;
    // An empty text here wipes what a line showed before the list became shorter.
    if (!inSetup && row >= Count()) return {};
    const std::string number = (col == 0 && numberWidth_ != 0) ? Number(row + 1) : "";
    if (row >= Count()) return number;  // set-up shows the number of a line without a row
    return number + CellValue(row, static_cast<int16_t>(col + fromSql_));
}

void WidgetListBase::DisplayVals(rfterm::WidgetCollection CurrentWidgetColl, bool SuppressWCollStore) {
    // Comes before the texts, since it may pull CurrentTopIndex back after rows have gone, and the
    // texts are read from that index.
    UpdatePagingState();
    for (int16_t line = 0; line < displayRows_; ++line) {
        for (int16_t c = 0; c < columns_; ++c) Cell(line, c).SetDisplayText(ShownText(line, c, false));
    }
    // The cells already hold the new texts here; drawing and focus are left to the caller.
    if (SuppressWCollStore) return;
    TakeOffKeptMessage();  // the screen drawn again: a box left on it goes
    CurrentWidgetColl.Draw();
    KeepFocusOnARow();
}

int16_t WidgetListBase::LinesShown() const {
    // Items are rounded up to whole lines: 7 items in 3 columns need (7 + 2) / 3 = 3 lines.
    const int rows = itemList_ && columns_ > 0 ? (Count() + columns_ - 1) / columns_ : Count();
    return static_cast<int16_t>(std::clamp<int>(rows - CurrentTopIndex, 0, displayRows_));
}

int16_t WidgetListBase::FocusedLine() const {
    const int focused = rfterm::TerminalIO().FocusedWidgetID();
    // Also answers -1 further down when the focus is on a widget outside this list.
    if (focused < 0) return -1;
    for (size_t i = 0; i < cells_.size(); ++i) {
        if (cells_[i].WidgetID() == focused) return static_cast<int16_t>(i / static_cast<size_t>(columns_));
    }
    return -1;
}

// A row that went (acted on, say) leaves the focus on a blank line: the last row shown takes it.
void WidgetListBase::KeepFocusOnARow() {
    const int16_t shown = LinesShown();
    if (!pickable_ || cells_.empty() || shown == 0) return;
    if (FocusedLine() >= shown) {
        Cell(static_cast<int16_t>(shown - 1), 0).SetFocus();
    } else if (rfterm::TerminalIO().FocusedWidgetID() < 0) {
        cells_.front().SetFocus();
    }
}

// From no focused row, Down goes to the first row shown and Up to the last, as Tab and
// Shift-Tab go to the first and last widget.
bool WidgetListBase::MoveRowFocus(int step, rfterm::WidgetCollection& CurrentWidgetColl) {
    const int16_t shown = LinesShown();
    if (shown == 0) return false;
    // A focus on a blank line counts as being on the last row shown; the -1 for no focused row
    // passes through unchanged.
    const int16_t line = std::min(FocusedLine(), static_cast<int16_t>(shown - 1));
    int target = line < 0 ? (step > 0 ? 0 : shown - 1) : line + step;
    if (target < 0 || target >= shown) {
        // At the first or last row shown: the list moves under the focus when it can.
        if (step < 0 ? CurrentTopIndex <= 0 : !ScrollDown()) return false;
        CurrentTopIndex = Checked16(CurrentTopIndex + step);
        DisplayVals(CurrentWidgetColl, false);
        target = line;
    }
    Cell(static_cast<int16_t>(target), 0).SetFocus();
    return true;
}

// The arrows show only where the list can move now: up above its first row shown, down below
// its last, so that a list emptied by acting on its rows keeps none.
void WidgetListBase::UpdatePagingState() {
    // Rows that went leave no blank lines above the last ones.
    const int lines = itemList_ && columns_ > 0 ? (Count() + columns_ - 1) / columns_ : Count();
    // The last window is kept full: with 12 rows on 5 lines a top of 10 comes back to 7. A list
    // shorter than the grid makes the difference negative, and the outer max turns that into 0.
    CurrentTopIndex = Checked16(std::max(0, std::min<int>(CurrentTopIndex, lines - displayRows_)));
    const bool up = CurrentTopIndex > 0;
    const bool down = ScrollDown();
    // State 0 is set where the list can move that way and 1 where it cannot.
    for (size_t i = 0; i < repeaters_.size(); ++i) repeaters_[i].SetState("", (i % 2 == 0 ? up : down) ? 0 : 1);
}

// One test for both ways of paging, by function key or by touching the repeater that goes with it.
bool WidgetListBase::Paged(const std::string& key, const rfterm::Widget& repeater) const {
    const clRFW_Global& g = clRFW_Global::Instance();
    return (TextEquals(g.LastInputTypeStr, "FKEY") && TextEquals(g.LastInput, key)) ||
           (TextEquals(g.LastInputTypeStr, "REPEATER") && g.LastWidgetID == repeater.WidgetID());
}

// Moves nothing: it tells whether anything lies below the window. 12 rows on 5 lines at top 7 give
// 12 < 12, so the end has been reached.
bool WidgetListBase::ScrollDown() {
    const int below = itemList_ ? (CurrentTopIndex + displayRows_) * columns_ : CurrentTopIndex + displayRows_;
    return below < Count();
}

bool WidgetListBase::PageUp() {
    if (CurrentTopIndex <= 0) return false;
    // Less than a full page above stops at the top: on 5 lines, top 8 goes to 3 and then to 0.
    CurrentTopIndex = CurrentTopIndex > displayRows_ ? CurrentTopIndex - displayRows_ : 0;
    return true;
}

bool WidgetListBase::PageDown() {
    if (!ScrollDown()) return false;
    const int n = Count();
    const int R = displayRows_;
    if (itemList_) {
        const int lines = (n + columns_ - 1) / columns_;
        // The same calculation in lines: 20 items in 3 columns make 7 lines, and on 3 display
        // lines the tops are 0, 3 and 4.
        CurrentTopIndex = (CurrentTopIndex + 2 * R) * columns_ >= n ? lines - R : CurrentTopIndex + R;
    } else {
        // The last page is filled by overlapping the one before: 12 rows on 5 lines page through
        // the tops 0, 5 and 7. As ScrollDown was true, n - R is greater than the current top, so
        // the list moves forward.
        CurrentTopIndex = CurrentTopIndex + 2 * R >= n ? n - R : CurrentTopIndex + R;
    }
    return true;
}

int32_t WidgetListBase::TouchedRow() {
    const clRFW_Global& g = clRFW_Global::Instance();
    if (!TextEquals(g.LastInputTypeStr, "BUTTON")) return -1;
    for (int16_t line = 0; line < displayRows_; ++line) {
        for (int16_t c = 0; c < columns_; ++c) {
            if (g.LastWidgetID != Cell(line, c).WidgetID()) continue;
            if (itemList_) return (CurrentTopIndex + line) * columns_ + c;
            // Every column of a line gives the same row. Comparing the line alone with the count
            // is enough once UpdatePagingState has run, since blank lines then occur only when the
            // whole list is shorter than the grid, with top 0.
            if (line < Count()) return CurrentTopIndex + line;
        }
    }
    return -1;
}

// Picks as soon as the buffer holds exactly as many digits as the numbers shown. With 12 rows "7"
// still waits, "07" gives index 6, and "00" and "13" give -1.
int32_t WidgetListBase::KeyedRow() const {
    const clRFW_Global& g = clRFW_Global::Instance();
    if (numberWidth_ == 0 || static_cast<int16_t>(g.InputBuffer.size()) != numberWidth_ ||
        !TextEquals(g.LastInputTypeStr, "KEY") || !AllDigits(g.InputBuffer)) {
        return -1;
    }
    const long long number = std::stoll(g.InputBuffer);
    return number >= 1 && number <= Count() ? number - 1 : -1;
}

void WidgetListBase::ProcessInput(rfterm::WidgetCollection CurrentWidgetColl) {
    if (repeaters_.empty()) return;  // not set up: nothing to page or pick
    const clRFW_Global& read = clRFW_Global::Instance();
    const bool upKey = TextEquals(read.LastInputTypeStr, "FKEY") && TextEquals(read.LastInput, "UP");
    const bool downKey = TextEquals(read.LastInputTypeStr, "FKEY") && TextEquals(read.LastInput, "DOWN");
    // For rows that can be picked these two keys move the focus and are then finished with. For a
    // list of labels they go on to the tests below and scroll by one line.
    if (pickable_ && (upKey || downKey)) {
        if (!MoveRowFocus(upKey ? -1 : 1, CurrentWidgetColl)) PlayRefusedTone();  // no row there
        return;
    }
    bool paging = true;
    if (Paged("UP", repeaters_[0])) {
        if (CurrentTopIndex > 0) --CurrentTopIndex;
    } else if (Paged("DOWN", repeaters_[1])) {
        if (ScrollDown()) ++CurrentTopIndex;
    } else if (showPgUpDown_ && Paged("LEFT", repeaters_[2])) {
        PageUp();
    } else if (showPgUpDown_ && Paged("RIGHT", repeaters_[3])) {
        PageDown();
    } else {
        paging = false;
    }
    // Runs even when the list was already at its end, so a paging event there redraws without
    // moving.
    if (paging) DisplayVals(CurrentWidgetColl, false);

    // After paging both tests answer -1, because they ask for a BUTTON or KEY event while paging
    // comes from FKEY or REPEATER.
    int32_t picked = TouchedRow();
    if (picked < 0) picked = KeyedRow();
    if (picked < 0) return;
    clRFW_Global& g = clRFW_Global::Instance();
    g.MarkEventTaken(kMarkerMultiList);
    // The index counts from 0 over the whole list, not from the top line shown: a typed "07"
    // becomes "6".
    g.LastInput = std::to_string(picked);
    // Takes the typed digits out, so they do not count towards a later number.
    g.TakeTypedKeys();
}

// For a list set up from delimited text, field 0 is also the first column shown.
std::string clRFW_MultiDropList::GetListIDVal() const { return GetListVal(0); }

// ColNum counts the fields of the stored row, not the display columns: in a query's list, display
// column 0 is field 1.
std::string clRFW_MultiDropList::GetListVal(int16_t ColNum) const {
    const clRFW_Global& g = clRFW_Global::Instance();
    return PickedListValue(ListContents, ColNum, g.LastInputTypeStr, g.LastInput);
}

std::string clRFW_MultiColItemList::GetListIDVal() const {
    const clRFW_Global& g = clRFW_Global::Instance();
    const int32_t item = PickedListRow(ListContents, g.LastInputTypeStr, g.LastInput);
    if (item < 0) return {};
    const Variant* id = ListContents.PeekVal(item, 0);
    // An item without an identifier field gives "-1" just as a Null one does, which keeps both
    // apart from the empty text for no pick.
    return id == nullptr || id->IsNull() ? "-1" : id->ToText();
}

std::string clRFW_MultiColItemList::GetListVal() const {
    const clRFW_Global& g = clRFW_Global::Instance();
    return PickedListValue(ListContents, kItemTextField, g.LastInputTypeStr, g.LastInput);
}

}  // namespace ostrel::widgets
