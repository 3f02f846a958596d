#include "terminal/text/drop_list.h"

#include <algorithm>

#include "foundation/session/refused_tone.h"
#include "foundation/values/helpers.h"
#include "foundation/values/process_values.h"
#include "platform/rfterm/terminal.h"
#include "terminal/text/cell_text.h"
#include "terminal/text/event_decoding.h"
#include "terminal/text/list_columns.h"
#include "terminal/text/rfw_global.h"

namespace ostrel {

namespace {

int16_t DigitCount(int32_t number) { return static_cast<int16_t>(std::to_string(number).size()); }

bool AllDigits(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Enter after keyed text: the text is the operator's choice, not the highlighted row.
bool EnterAfterTypedText(const clRFW_Global& g) { return IsFunctionKey(g, "ENTER") && !g.InputBuffer.empty(); }

}  // namespace

void clRFW_TxtMultiDropList::Setup(const std::string& SQLSelect, const std::string& DelimStr, bool NoSelection,
                                   int16_t TopLeftCol, int16_t TopLeftRow, int16_t NumDisplayRows, bool ShowNumbering,
                                   const std::string& ListCancelTrigger, bool UpdateBoundDataOnSelectionChange,
                                   bool PrintFrameLeft, const std::vector<Variant>& ColWidths,
                                   const std::vector<int16_t>& FittedColumns) {
    sql_ = SQLSelect;
    colCount_ = static_cast<int16_t>(ColWidths.size());
    numDisplayRows_ = NumDisplayRows;
    topLeftCol_ = TopLeftCol;
    topLeftRow_ = TopLeftRow;
    noSelection_ = NoSelection;
    updateBoundData_ = UpdateBoundDataOnSelectionChange;
    printFrameLeft_ = PrintFrameLeft;
    showNumbering_ = ShowNumbering;
    cancelType_ = ReturnNthStr(Variant(ListCancelTrigger), 1, ":");
    cancelText_ = ReturnNthStr(Variant(ListCancelTrigger), 2, ":");
    colWidths_.clear();
    for (const Variant& width : ColWidths) colWidths_.push_back(width.ToInteger());
    fittedColumns_ = FittedColumns;

    if (!SQLSelect.empty()) {
        ListContents.AddRecordSet(false, SQLSelect);
    } else {
        ListContents.AddDelimList(DelimStr, std::max<int16_t>(colCount_, 1), false, ",");
    }
    numberingWidth_ = NumberingWidth();
    shownWidths_ = FittedWidths(ListContents, colWidths_, fittedColumns_);
    CurrentTopIndex = 0;
    SelectedIndex = 0;
    // Keys typed before the list was shown (a menu's choice) are no entry of it.
    clRFW_Global::Instance().InputBuffer.clear();
    rfterm::TerminalIO().EndTypedText();
    DisplayVals();
}

int16_t clRFW_TxtMultiDropList::NumberingWidth() const {
    return showNumbering_ ? static_cast<int16_t>(DigitCount(RowCount()) + 1) : int16_t{0};
}

void clRFW_TxtMultiDropList::RequerySQL(const std::string& SQLSelect) {
    if (!SQLSelect.empty()) sql_ = SQLSelect;
    ListContents.AddRecordSet(false, sql_);
    // The same width as at set-up, so that numbers and their "-" keep filling it exactly.
    numberingWidth_ = NumberingWidth();
    shownWidths_ = FittedWidths(ListContents, colWidths_, fittedColumns_);
    CurrentTopIndex = 0;
    SelectedIndex = 0;
}

void clRFW_TxtMultiDropList::DisplayVals() {
    rfterm::TerminalIO terminal;
    const int frame = printFrameLeft_ ? 1 : 0;
    const int last = LastShownColumn(shownWidths_);
    int windowWidth = frame + numberingWidth_;
    for (const int16_t w : shownWidths_) windowWidth += w;

    for (int i = 0; i < WindowRows(); ++i) {
        const int r = CurrentTopIndex + i;
        const int y = topLeftRow_ + i;
        // A window row past the end shows nothing of what stood there before.
        if (r < 0 || r >= RowCount()) {
            terminal.PrintAt(topLeftCol_, y, std::string(static_cast<size_t>(windowWidth), ' '), rfterm::kPrintText);
            continue;
        }
        const int attribute = (r == SelectedIndex && !noSelection_) ? rfterm::kPrintHighlight : rfterm::kPrintText;
        if (numberingWidth_ != 0) {
            const std::string number = ZeroPadNumber(r + 1, static_cast<int16_t>(numberingWidth_ - 1));
            terminal.PrintAt(topLeftCol_ + frame, y, number + "-", attribute);
        }
        int x = topLeftCol_;
        for (int16_t c = 0; c < colCount_; ++c) {
            const int16_t width = shownWidths_[static_cast<size_t>(c)];
            const std::string text =
                width == 0 ? std::string() : ListCellText(CellText(ListContents.ReadVal(r, c)), width, c == last);
            terminal.PrintAt(x + numberingWidth_ + frame, y, text, attribute);
            x += width;
        }
    }
    // The frame marks the rows that show a row of the list: a window row past its end stays blank.
    if (printFrameLeft_) {
        for (int i = 0; i < numDisplayRows_ && CurrentTopIndex + i < RowCount(); ++i)
            terminal.PrintAt(topLeftCol_, topLeftRow_ + i, "+", rfterm::kPrintText);
    }
    terminal.PrintAt(ScreenColCount + 1, 0, "", rfterm::kPrintEndUpdate);
    // Row numbers of more than one digit are typed: the screen takes typed text, and Enter
    // ends it ahead of any other input, for the list to take or refuse.
    if (numberingWidth_ != 0) terminal.TakesTypedText();
}

void clRFW_TxtMultiDropList::ProcessInput() {
    clRFW_Global& g = clRFW_Global::Instance();
    const int16_t window = WindowRows();
    const int32_t last = RowCount() - 1;
    bool taken = false;
    IndexJustChanged = false;

    if (IsFunctionKey(g, "UP")) {
        if (SelectedIndex > 0) {
            --SelectedIndex;
            if (CurrentTopIndex > SelectedIndex) CurrentTopIndex = SelectedIndex;
            IndexJustChanged = true;
        }
    } else if (IsFunctionKey(g, "DOWN")) {
        if (SelectedIndex < last) {
            ++SelectedIndex;
            if (CurrentTopIndex + window - 1 < SelectedIndex) ++CurrentTopIndex;
            IndexJustChanged = true;
        }
    } else if (IsFunctionKey(g, "LEFT")) {  // page up
        if (SelectedIndex > 0) {
            if (SelectedIndex < window) {
                SelectedIndex = 0;
                CurrentTopIndex = 0;
            } else {
                SelectedIndex = SelectedIndex - window;
                CurrentTopIndex = CurrentTopIndex >= window ? CurrentTopIndex - window : SelectedIndex;
            }
            IndexJustChanged = true;
        }
    } else if (IsFunctionKey(g, "RIGHT")) {  // page down
        if (SelectedIndex < last) {
            SelectedIndex = SelectedIndex + window - 1 >= last ? last : SelectedIndex + window;
            CurrentTopIndex = CurrentTopIndex + 2 * window - 1 >= RowCount() ? std::max(0, RowCount() - window)
                                                                             : CurrentTopIndex + window;
            IndexJustChanged = true;
        }
    }
    if (IndexJustChanged) DisplayVals();
    if (IsListArrow(g.LastInputTypeStr, g.LastInput) && !IndexJustChanged) PlayRefusedTone();  // no row that way

    // Enter is the list's, even on an empty list (row 0, which names no row): screens then end
    // by testing whether the list holds rows. After keyed text that no row number took, it picks
    // nothing: the text is refused and dropped, never taken for the highlighted row.
    if (EnterAfterTypedText(g)) {
        PlayRefusedTone();
        g.InputBuffer.clear();
    } else if (IsFunctionKey(g, "ENTER")) {
        taken = true;
        g.LastInput = std::to_string(SelectedIndex);
    }

    if (!mt(cancelType_) && !mt(cancelText_) && TextEquals(g.LastInput, cancelText_.ToText()) &&
        TextEquals(g.LastInputTypeStr, cancelType_.ToText())) {
        taken = true;
        g.LastInput = "-1";
    }

    // A typed row number: as many digits as the numbers shown, and one of the numbers shown.
    if (numberingWidth_ != 0 && TextEquals(g.LastInputTypeStr, "KEY") &&
        static_cast<int>(g.InputBuffer.size()) == numberingWidth_ - 1 && AllDigits(g.InputBuffer)) {
        const long long number = std::stoll(g.InputBuffer);
        if (number >= 1 && number <= RowCount()) {
            taken = true;
            g.LastInput = std::to_string(number - 1);
        }
    }

    if (taken) g.MarkEventTaken(kMarkerMultiList, true);
    if (updateBoundData_ && IndexJustChanged) ListBinder.UpdateLabels(SelectedIndex);
}

bool TakeTypedEntryAsScan() {
    clRFW_Global& g = clRFW_Global::Instance();
    if (!EnterAfterTypedText(g)) return false;
    g.LastInput = g.InputBuffer;
    g.LastInputTypeStr = "BARCODE";
    g.InputBuffer.clear();
    return true;
}

std::string clRFW_TxtMultiDropList::GetListIDVal() { return GetListVal(0); }

std::string clRFW_TxtMultiDropList::GetListVal(int16_t ColNum) {
    const clRFW_Global& g = clRFW_Global::Instance();
    return PickedListValue(ListContents, ColNum, g.LastInputTypeStr, g.LastInput);
}

int32_t PickedListRow(const clList& list, const std::string& typeStr, const std::string& lastInput) {
    if (!TextEquals(typeStr, kMarkerMultiList)) return -1;
    double number = 0;
    if (!ParseNumberText(lastInput, number) || number < 0 || number >= list.GetTotalCount()) return -1;
    return static_cast<int32_t>(number);
}

std::string PickedListValue(const clList& list, int16_t ColNum, const std::string& typeStr,
                            const std::string& lastInput) {
    const int32_t row = PickedListRow(list, typeStr, lastInput);
    if (ColNum < 0 || ColNum >= list.FieldCount() || row < 0) return {};
    return CellText(list.ReadVal(row, ColNum));
}

}  // namespace ostrel
