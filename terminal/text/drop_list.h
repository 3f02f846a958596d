#pragma once
// A scrolling, multi-column pick list drawn in character cells. Rows come from a query (or
// comma-delimited text); a window of a fixed number of rows is printed at a given place;
// the arrow keys move a highlighted selection and page through the rows; enter, a typed row
// number or the cancel key ends the choice. The screen reads the outcome from the shared
// event state: the marker "RFW_MULTILIST" in LastInputTypeStr means the list took the
// event, and LastInput then holds the chosen row index, or -1 for cancel. Enter on an empty
// list is taken too (row 0, which names no row), so a screen tests whether the list holds rows.
// Enter after keyed text that no row number took is no choice: the list sounds the refusal
// tone and drops the text (unless the screen took it first: TakeTypedEntryAsScan).

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/tables/cl_list.h"
#include "foundation/values/variant.h"
#include "terminal/text/label_binders.h"

namespace ostrel {

class clRFW_TxtMultiDropList {
public:
    // The rows; column 0 holds each row's identifier.
    clList ListContents;
    // Shows details of the highlighted row elsewhere on the screen; the screen sets it up.
    clRFW_TxtListLabelBinder ListBinder;
    // A name the screen may give the list; not used here.
    std::string ListUniqueName;
    // The list row shown in the window's first row, and the highlighted row (both 0-based).
    int32_t CurrentTopIndex = 0;
    int32_t SelectedIndex = 0;
    // True when the last ProcessInput moved the selection.
    bool IndexJustChanged = false;

    // Loads the rows from SQLSelect, or from DelimStr when SQLSelect is empty (one value a
    // column, comma-delimited), and prints the window. ListCancelTrigger is "type:text"
    // (e.g. "KEY:." so that the key "." cancels); empty or half a trigger disables cancel.
    // ColWidths: one width a column, 0 hides the column. FittedColumns: the columns that name
    // their rows, widened to hold every value whole (list_columns.h); a value too long for any
    // other column is cut and marked.
    void Setup(const std::string& SQLSelect, const std::string& DelimStr, bool NoSelection, int16_t TopLeftCol,
               int16_t TopLeftRow, int16_t NumDisplayRows, bool ShowNumbering, const std::string& ListCancelTrigger,
               bool UpdateBoundDataOnSelectionChange, bool PrintFrameLeft, const std::vector<Variant>& ColWidths,
               const std::vector<int16_t>& FittedColumns = {});
    // Reloads the rows (from a new query when one is given) and returns to the first row;
    // the caller prints the window again with DisplayVals.
    void RequerySQL(const std::string& SQLSelect = "");
    // Prints the window.
    void DisplayVals();
    // Handles the event in the shared event state.
    void ProcessInput();
    // Column 0 of the chosen row as text; empty when the list took no choice.
    std::string GetListIDVal();
    // Column ColNum of the chosen row as text; empty when the list took no choice or the
    // column does not exist.
    std::string GetListVal(int16_t ColNum);
    // The widths the columns are shown with: those set up, the fitted columns widened to the
    // rows loaded last. A heading over the list is laid out with them (ListHeadings).
    const std::vector<int16_t>& ShownWidths() const { return shownWidths_; }

private:
    // The number of digits of the row count plus one for the "-" after it; 0 without numbering.
    int16_t NumberingWidth() const;
    int16_t WindowRows() const { return numDisplayRows_; }
    int32_t RowCount() const { return ListContents.GetTotalCount(); }

    std::string sql_;
    int16_t colCount_ = 0;
    int16_t numDisplayRows_ = 0;
    bool showNumbering_ = false;
    int16_t numberingWidth_ = 0;
    bool noSelection_ = false;
    bool updateBoundData_ = false;
    bool printFrameLeft_ = false;
    Variant cancelType_;
    Variant cancelText_;
    int16_t topLeftCol_ = 0;
    int16_t topLeftRow_ = 0;
    std::vector<int16_t> colWidths_;
    std::vector<int16_t> fittedColumns_;
    std::vector<int16_t> shownWidths_;
};

// For a list screen that takes scans, called before the list sees the event: Enter after
// keyed text becomes a scan of that text (LastInputTypeStr "BARCODE", LastInput the text, the
// keyed text taken), as a scanned label would be looked up. False for any other event.
bool TakeTypedEntryAsScan();

// The index of the row that a list's pick names: when typeStr is the list's marker
// "RFW_MULTILIST", the row whose index is lastInput; -1 for no pick or no such row.
int32_t PickedListRow(const clList& list, const std::string& typeStr, const std::string& lastInput);

// Field ColNum of the row that a list's pick names: when typeStr is the list's marker
// "RFW_MULTILIST", the row whose index is lastInput; otherwise, or for no such row or field,
// the empty text. The readers of every generation of the lists.
std::string PickedListValue(const clList& list, int16_t ColNum, const std::string& typeStr,
                            const std::string& lastInput);

}  // namespace ostrel
