#pragma once
// clListSelectionExt: a view over an in-memory table (clList). It lays over the table a
// selection mode ("X" none, "B" boolean, "N" numeric) with lists of selected and unselected
// rows and change tracking, a row order, a row filter, a chosen set of display columns with
// hidden repeats, and grouping of consecutive rows.
//
// The view never adds, removes or renames columns and never moves rows: the state columns
// (selected, order, filter, group number, ...) are columns of the caller's table, named when
// a mode is switched on. Three kinds of numbers appear:
//   table row       a record number of the table (clList's IndexNo);
//   view position   a place in the row order; with row sorting off it is the table row;
//   filtered pos.   a place in the list of view positions whose row passes the filter.
// Display column numbers are places in the display-column list.
//
// Texts compare exactly here (by character code), unlike the table itself, which ignores
// letter case; column names are still resolved through the table, without regard to case.
//
// Every operation traps its own failures, reports them through the error logger under its
// label and returns its neutral result. Every list index is checked: a position outside a
// list is reported, never read as position 0.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/tables/cl_list.h"
#include "foundation/values/variant.h"

namespace ostrel {

class clListSelectionExt {
public:
    // ---- public variables (callers may read and write them)

    int32_t FilterSelectCount = 0;  // valid entries of the filtered-row list
    // Columns are named by the program's own lists, a handful each: 16 bits hold them.
    int16_t DisplayColCount = 0;      // display columns
    int16_t GroupingColCount = 0;     // grouping columns
    int32_t UserSelectedCount = 0;    // valid entries of the selected-row list
    int32_t UserDeselectedCount = 0;  // valid entries of the unselected-row list

    // The table the view works on, created empty on first use.
    clList& ListObject();
    // Makes the view work on a table of the caller's own (shared, not copied); null gives a
    // new empty table on the next use.
    void SetListObject(std::shared_ptr<clList> list);

    // ---- filling and mode switches (results always Empty)

    // Fills the table from a query and resets the view: selection mode "X", filter and row
    // sort off, every column displayed under its field name, no hidden repeats.
    Variant AddRecordSet(bool UseJet, const std::string& sql, const std::string& RowCountSQL = "",
                         bool AppendToSet = false);
    Variant InitMode_BooleanSelect(const std::string& SelectedColName, const std::string& WasSelectedColName);
    Variant InitMode_NumericSelect(const std::string& NumberSelectedColName,
                                   const std::string& WasNumberSelectedColName, const std::string& TotalNumberColName,
                                   const std::string& NumberRemainColName = "");
    // Writes the identity order into the order column; empty text while on resets the order.
    Variant InitMode_RowSort(const std::string& RowOrderByColName = "");
    // Marks every row as passing; empty text while on resets the filter.
    Variant InitMode_Filter(const std::string& FilterSelectColName = "");

    // ---- properties

    bool ModeOn_SelectBoolean() const { return SelectMode_ == "B"; }
    bool ModeOn_Select() const { return SelectMode_ == "B" || SelectMode_ == "N"; }
    bool ModeOn_SelectNumeric() const { return SelectMode_ == "N"; }
    bool ModeOn_RowSort() const { return RowSortModeOn_; }
    bool ModeOn_Filter() const { return FilterModeOn_; }
    int32_t Filter_FilteredRowCount() const { return FilterSelectCount; }
    int16_t Display_ColCount() const { return DisplayColCount; }
    int32_t Select_SelectedRowCount() const { return UserSelectedCount; }
    int32_t Select_UnselectedRowCount() const { return UserDeselectedCount; }
    int16_t Filter_FilterSelectColIndex() const { return FilterColIndex_; }
    int16_t RowSort_SortColIndex() const { return SortColIndex_; }
    int16_t RowSort_SortColLinkIndex() const { return SortColLinkIndex_; }
    int16_t Select_BoolSelectedColIndex() const { return BoolSelectedColIndex_; }
    int16_t Select_BoolWasSelectedColIndex() const { return BoolWasSelectedColIndex_; }
    int16_t Select_NumberSelectedColIndex() const { return NumberSelectedColIndex_; }
    int16_t Select_NumberWasSelectedColIndex() const { return NumberWasSelectedColIndex_; }
    int16_t Select_NumberTotalColIndex() const { return NumberTotalColIndex_; }
    int16_t Select_NumberRemainColIndex() const { return NumberRemainColIndex_; }

    // ---- row order

    // Sorts the view by (table column number, ascending flag) pairs: the first pair decides
    // the bulk order, later pairs settle its ties; pairs with a negative column are skipped
    // when settling. Nulls come first ascending, last descending. Needs row sorting on.
    void RowSort_Sort(const std::vector<Variant>& FieldIndexList);

    // ---- grouping (groups are runs of consecutive view positions)

    void Grouping_SetupColumns(const std::string& ColNames);
    void Grouping_SetMatchVals(int32_t RowIndex);
    bool Grouping_IsGroupBoundary(int32_t RowIndex, const Variant& GroupIndexorColName);
    bool Grouping_CurrentMatchVal(const Variant& GroupIndexorColName);
    bool Grouping_IsAnyGroupBoundary(int32_t RowIndex);
    bool Grouping_IsAnyGroupFirstRow(int32_t RowIndex);
    bool Grouping_IsAnyGroupLastRow(int32_t RowIndex, bool SkipLastRec = false);
    int16_t Grouping_GroupIndexFromColName(const std::string& FieldName);
    // Writes each row's group number (and, when a count column is named, its group's row
    // count) as 16-bit integers; returns the number of groups, 0 on refusal.
    int32_t Grouping_CreateGroupNumsAndCounts(const std::string& WriteGroupNumberToFieldName,
                                              const std::string& WriteGroupCountToFieldName,
                                              const std::string& GroupIndexorColName = "");

    // ---- display columns

    // "Field[ AS Display name],..." ; the separator " AS " is found without regard to case.
    void Display_SetupColumns(const std::string& ColNames);
    void Display_SetupHideRepeatColumns(const std::string& ColNames, const std::string& HideRepeatKeyColName);
    std::string Display_ColBaseListIndex(int16_t FieldNo);
    std::string Display_ColIndexFromFieldName(const std::string& FieldName, bool FlagError = false);
    Variant Display_ColFieldName(int16_t FieldNo, bool WithSquareBrackets = false);
    std::string Display_ColDisplayName(int16_t FieldNo);

    // ---- filter

    // Keeps the rows that match every (column, value) criterion. A column is a table column
    // number, a field name (a leading "-" marks it), or Null for column 0. UseLike tests
    // containment by the view's patterns; otherwise the cell must equal the value. Null on
    // either side reads as "%%NULL%%". Needs filter mode on.
    void Filter_FilterByCriteria(bool OmitCriteriaIfEmpty, bool UseLike,
                                 const std::vector<Variant>& SelectionCriteriaList);
    Variant Filter_ReadFilteredVal(int32_t IndexNo, int16_t FieldNo, bool SuppressHide = false);
    Variant Filter_ReadFilteredValByColName(int32_t IndexNo, const std::string& FieldName, bool SuppressHide = false);

    // ---- selection (RowIndex is a table row)

    bool Select_RowIsDirty(int32_t RowIndex);
    bool Select_RowIsAdded(int32_t RowIndex);
    bool Select_RowIsRemoved(int32_t RowIndex);
    void Select_CleanRow(int32_t RowIndex);
    bool Select_ListIsDirty();
    // IndexNo is a place in the selected (SelectedState) or unselected list, FieldNo a
    // display column.
    Variant Select_ReadSelectedVal(int32_t IndexNo, int16_t FieldNo, bool SelectedState);
    // The rows' values of one table column joined by DelimChar, in table order: "S" the
    // selected rows, "U" the unselected ones, "D" the changed ones. Boolean selection only.
    std::string Select_ColValList(int16_t ListObjectColumnIndex, const std::string& ReturnMode,
                                  const std::string& DelimChar = ";", bool QuoteStr = true);

private:
    static constexpr int32_t kNoRow = -1;

    void SetColDisplay();
    int16_t compareValue(const Variant& a, const Variant& b, bool Ascending);
    void BuildFilteredRowArray();
    int32_t Filter_RowBaseListIndex(int32_t IndexNo);
    void BuildUserSelectArray(bool OnlyFilteredUnselected);
    int16_t ItemIsSelected(int32_t RowIndex);
    void QuickSortSingleCol(int16_t column, int lo, int hi, bool Ascending);

    // Untrapped workers; the public operations wrap them in their traps.
    void SetColDisplayWork();
    void BuildFilteredRowArrayWork();
    void BuildUserSelectArrayWork(bool OnlyFilteredUnselected);
    int32_t TableRowAt(int32_t viewPosition);
    Variant ValueAt(int32_t viewPosition, int16_t column);
    void SwapOrderEntries(int32_t a, int32_t b);
    void FilterWork(bool OmitCriteriaIfEmpty, bool UseLike, const std::vector<Variant>& pairs);
    bool RowIsDirtyWork(int32_t RowIndex);
    bool RowIsSet(int32_t RowIndex);
    int16_t GroupIndexOf(const Variant& GroupIndexorColName, std::string& argumentText);
    bool IsBoundaryAt(int32_t viewPosition, int16_t groupIndex);
    bool AnyBoundaryAt(int viewPosition);
    int32_t GroupNumsAndCountsWork(const std::string& numberName, const std::string& countName,
                                   const std::string& choiceName);
    int16_t DisplayIndexWork(const std::string& FieldName, bool FlagError);
    Variant ReadFilteredWork(int32_t IndexNo, int16_t FieldNo, bool SuppressHide);

    std::shared_ptr<clList> list_;

    int16_t FilterColIndex_ = 0;
    std::vector<int32_t> FilteredRows_;  // only the valid entries
    bool FilterModeOn_ = false;
    std::vector<int16_t> DisplayCols_;
    std::vector<bool> HideRepeatFlags_;
    int16_t HideRepeatKeyColIndex_ = 0;
    bool HideRepeatOn_ = false;
    std::vector<int16_t> GroupCols_;
    std::vector<Variant> GroupMatchVals_;
    int16_t SortColIndex_ = 0;
    int16_t SortColLinkIndex_ = 0;  // no operation sets it
    bool RowSortModeOn_ = false;
    std::string SelectMode_;
    int16_t BoolSelectedColIndex_ = 0;
    int16_t BoolWasSelectedColIndex_ = 0;
    int16_t NumberSelectedColIndex_ = 0;
    int16_t NumberWasSelectedColIndex_ = 0;
    int16_t NumberRemainColIndex_ = 0;
    int16_t NumberTotalColIndex_ = 0;
    std::vector<int32_t> SelectedRows_;    // only the valid entries
    std::vector<int32_t> UnselectedRows_;  // only the valid entries
};

}  // namespace ostrel
