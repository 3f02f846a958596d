#pragma once
// Lists that show the rows of a query in a fixed grid of widgets, page through them and
// report the row the operator picks: the mark "RFW_MULTILIST" and the picked row's index in
// LastInput, read back with GetListIDVal and GetListVal.
//
// clRFW_MultiDropList shows one row a display line, its fields across the columns (field 0
// of a query's row is its identifier and is not shown). clRFW_MultiColItemList shows
// several items a display line, one item (identifier, text) a cell. One algorithm serves
// both; the item list's differences are marked where they apply.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/tables/cl_list.h"
#include "foundation/values/variant.h"
#include "platform/rfterm/widgets.h"

namespace ostrel::widgets {

class WidgetListBase {
public:
    clList ListContents;
    int32_t CurrentTopIndex = 0;

    // Rows from SQLSelect, or, when it is empty, from DelimStr split at ","; one cell a
    // column of ColWidths on each of NumDisplayRows lines from (TopLeftCol, TopLeftRow),
    // labels or buttons; paging repeaters to the right of the grid.
    void Setup(const std::string& SQLSelect, const std::string& DelimStr, bool ReplaceButtonsWithLabels,
               const rfterm::WidgetCollection& WidgetCollection, int16_t TopLeftCol, int16_t TopLeftRow,
               int16_t NumDisplayRows, bool ShowNumbering, bool ShowPgUpDown, const std::vector<Variant>& ColWidths);
    // Reloads the rows (from a new query when one is given) and goes back to the top; no redraw.
    void RequerySQL(const std::string& SQLSelect = "");
    // Shows the rows from CurrentTopIndex; draws CurrentWidgetColl unless SuppressWCollStore.
    // Rows that can be picked take the focus on their first when no shown widget holds it, so
    // that a row is highlighted from the start and Enter picks the one highlighted; a focus
    // left on a line without a row goes to the last row shown.
    void DisplayVals(rfterm::WidgetCollection CurrentWidgetColl, bool SuppressWCollStore = false);
    // Pages, or takes a pick by touch or by typed number. The Up and Down keys move the focus
    // from row to row as Tab and Shift-Tab do, scrolling at the first and last row shown; past
    // the list's ends they are refused with the tone.
    void ProcessInput(rfterm::WidgetCollection CurrentWidgetColl);

    const std::vector<rfterm::Widget>& Cells() const { return cells_; }
    const std::vector<rfterm::Widget>& Repeaters() const { return repeaters_; }
    int16_t NumberWidth() const { return numberWidth_; }

protected:
    explicit WidgetListBase(bool itemList) : itemList_(itemList) {}
    // Rows of the drop list, items of the item list.
    int32_t Count() const { return ListContents.GetTotalCount(); }
    bool itemList_;

private:
    rfterm::Widget& Cell(int16_t line, int16_t col) {
        return cells_[static_cast<size_t>(line) * static_cast<size_t>(columns_) + static_cast<size_t>(col)];
    }
    std::string Number(int32_t number) const;
    std::string CellValue(int32_t row, int16_t col) const;  // "" for no such row
    std::string ShownText(int16_t line, int16_t col, bool inSetup) const;
    void Fill(const std::string& sql);
    void UpdatePagingState();
    bool Paged(const std::string& key, const rfterm::Widget& repeater) const;
    bool PageUp();
    bool PageDown();
    bool ScrollDown();
    int16_t LinesShown() const;   // display lines that show a row (an item)
    int16_t FocusedLine() const;  // the line whose cell holds the focus, -1 when none does
    // Up (-1) or Down (1) from the focused row; false when the list has no row there.
    bool MoveRowFocus(int step, rfterm::WidgetCollection& CurrentWidgetColl);
    void KeepFocusOnARow();
    int32_t TouchedRow();
    int32_t KeyedRow() const;

    std::string sql_;
    int16_t columns_ = 0;
    int16_t displayRows_ = 0;
    int16_t numberWidth_ = 0;
    int16_t fromSql_ = 0;
    bool showPgUpDown_ = false;
    bool pickable_ = false;  // rows are buttons, not labels
    std::vector<rfterm::Widget> cells_;
    std::vector<rfterm::Widget> repeaters_;  // up, down, then page up, page down
};

class clRFW_MultiDropList : public WidgetListBase {
public:
    clRFW_MultiDropList() : WidgetListBase(false) {}
    // Field 0 of the picked row; "" when the event was no pick.
    std::string GetListIDVal() const;
    // Field ColNum of the picked row; "" when the event was no pick or there is no such field.
    std::string GetListVal(int16_t ColNum) const;
};

class clRFW_MultiColItemList : public WidgetListBase {
public:
    clRFW_MultiColItemList() : WidgetListBase(true) {}
    // The picked item's identifier; "-1" when it is Null, "" when the event was no pick.
    std::string GetListIDVal() const;
    // The picked item's text.
    std::string GetListVal() const;
};

}  // namespace ostrel::widgets
