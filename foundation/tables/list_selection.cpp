// The list selection view: its table, the mode switches, positions and selection.

#include "foundation/tables/list_selection.h"

#include "foundation/tables/list_selection_checks.h"
#include "foundation/values/error.h"
#include "foundation/values/helpers.h"
#include "foundation/values/report.h"

namespace ostrel {

using list_selection_detail::CheckedAt;

namespace {

const Variant kZero{static_cast<int16_t>(0)};

// Equal by the view's value rules (texts exactly; a number never equals a text).
bool SameValue(const Variant& a, const Variant& b) { return CompareVariants(a, b, TextCompare::Exact) == 0; }

// A boolean selection value counts as set when, with Null read as 0, it is not 0.
bool IsSetValue(const Variant& v) { return !SameValue(nz(v, kZero), kZero); }

}  // namespace

// ---- the table

clList& clListSelectionExt::ListObject() {
    // The table is created on first use, so the operations here can go through ListObject()
    // without testing for a null pointer; after SetListObject(nullptr) the next call makes a fresh
    // one.
    if (!list_) list_ = std::make_shared<clList>();
    return *list_;
}

// Only the table is exchanged. Column numbers, mode flags and row lists stay as they were for the
// previous table, so switch the modes on again when the new table's columns or rows differ.
void clListSelectionExt::SetListObject(std::shared_ptr<clList> list) { list_ = std::move(list); }

// ---- filling and mode switches

Variant clListSelectionExt::AddRecordSet(bool UseJet, const std::string& sql, const std::string& RowCountSQL,
                                         bool AppendToSet) {
    return Trapped("clListSelectionExt:AddRecordSet", Variant(), [&] {
        // The load comes first: if it raises, the trap leaves before any mode is reset and the
        // view keeps its earlier state.
        ListObject().AddRecordSet(UseJet, sql, RowCountSQL, AppendToSet);
        FilterModeOn_ = false;
        FilterSelectCount = ListObject().GetTotalCount();
        RowSortModeOn_ = false;
        SelectMode_ = "X";
        SetColDisplay();
        return Variant();
    });
}

void clListSelectionExt::SetColDisplay() {
    Trapped("clListSelection:SetColDisplay", [&] { SetColDisplayWork(); });
}

// Maps display column n to table column n and gives each its field name as display name, replacing
// any earlier choice of display columns and hide-repeat flags.
void clListSelectionExt::SetColDisplayWork() {
    clList& list = ListObject();
    const int16_t fields = list.FieldCount();
    DisplayColCount = fields;
    // A negative field count is taken as 0 before the cast, which would otherwise turn it into a
    // huge size.
    DisplayCols_.assign(static_cast<size_t>(fields < 0 ? 0 : fields), 0);
    HideRepeatFlags_.assign(DisplayCols_.size(), false);
    for (int16_t c = 0; c < fields; ++c) {
        list.SetDisplayName(c, list.ReadFieldName(c));
        DisplayCols_[static_cast<size_t>(c)] = c;
    }
}

Variant clListSelectionExt::InitMode_BooleanSelect(const std::string& SelectedColName,
                                                   const std::string& WasSelectedColName) {
    return Trapped("clListSelection:InitMode_BooleanSelect", Variant(), [&] {
        // Both names are resolved before the mode changes, so a lookup that raises leaves the
        // earlier selection mode on.
        BoolSelectedColIndex_ = ListObject().FieldRefFromFieldName(SelectedColName);
        BoolWasSelectedColIndex_ = ListObject().FieldRefFromFieldName(WasSelectedColName);
        SelectMode_ = "B";
        // The row lists are built at once from the flags already in the table; with true, the
        // unselected list holds only rows that pass the filter, if one is on.
        BuildUserSelectArray(true);
        return Variant();
    });
}

Variant clListSelectionExt::InitMode_NumericSelect(const std::string& NumberSelectedColName,
                                                   const std::string& WasNumberSelectedColName,
                                                   const std::string& TotalNumberColName,
                                                   const std::string& NumberRemainColName) {
    return Trapped("clListSelection:InitMode_NumericSelect", Variant(), [&] {
        clList& list = ListObject();
        NumberSelectedColIndex_ = list.FieldRefFromFieldName(NumberSelectedColName);
        NumberWasSelectedColIndex_ = list.FieldRefFromFieldName(WasNumberSelectedColName);
        NumberTotalColIndex_ = list.FieldRefFromFieldName(TotalNumberColName);
        // The remaining-number column is optional. Without a name the index becomes -1, so one
        // from an earlier call does not linger.
        NumberRemainColIndex_ =
            NumberRemainColName.empty() ? int16_t{-1} : list.FieldRefFromFieldName(NumberRemainColName);
        SelectMode_ = "N";
        BuildUserSelectArray(true);
        return Variant();
    });
}

Variant clListSelectionExt::InitMode_RowSort(const std::string& RowOrderByColName) {
    return Trapped("clListSelection:InitMode_RowSort", Variant(), [&] {
        // An empty name means "reset the order in the column already known", which is only
        // possible once the mode is on; before that no order column has been chosen.
        if (RowOrderByColName.empty() && !RowSortModeOn_) {
            LogErrorText("InitMode_RowSort() must have a parameter for the first initialisation !", 0, "");
            return Variant();
        }
        clList& list = ListObject();
        if (!RowOrderByColName.empty()) SortColIndex_ = list.FieldRefFromFieldName(RowOrderByColName);
        const int32_t rows = list.GetTotalCount();
        // Row r gets the value r, so view position and table row are the same again and any
        // earlier sort is lost.
        for (int32_t r = 0; r < rows; ++r) list.SetVal(r, SortColIndex_, Variant(r));
        // The filtered list holds view positions, which mean other rows once the order is reset,
        // so it is rebuilt. Building it before the flag is set does no harm: with identity order,
        // positions give the same rows with sorting on or off.
        if (FilterModeOn_) BuildFilteredRowArray();
        RowSortModeOn_ = true;
        if (DisplayColCount == 0) SetColDisplay();
        return Variant();
    });
}

Variant clListSelectionExt::InitMode_Filter(const std::string& FilterSelectColName) {
    return Trapped("clListSelection:InitMode_Filter", Variant(), [&] {
        // As with row sorting, an empty name reuses the known column and is refused until a filter
        // column has been named.
        if (FilterSelectColName.empty() && !FilterModeOn_) {
            LogErrorText("InitMode_Filter() must have a parameter for the first initialisation !", 0, "");
            return Variant();
        }
        clList& list = ListObject();
        if (!FilterSelectColName.empty()) FilterColIndex_ = list.FieldRefFromFieldName(FilterSelectColName);
        const int32_t rows = list.GetTotalCount();
        // Every row is marked as passing before the list is built, so a reset discards the result
        // of earlier criteria.
        for (int32_t r = 0; r < rows; ++r) list.SetVal(r, FilterColIndex_, Variant(true));
        BuildFilteredRowArray();
        FilterModeOn_ = true;
        return Variant();
    });
}

// ---- positions

int32_t clListSelectionExt::Filter_RowBaseListIndex(int32_t IndexNo) {
    // Reported under Filter_ReadFilteredVal on purpose: it is that read's lookup.
    return Trapped("clListSelection:Filter_ReadFilteredVal", kNoRow, [&] { return TableRowAt(IndexNo); });
}

// The order column is read as an array indexed by view position: the cell in record p holds the
// table row shown at p. With cells 2, 0, 1, position 0 shows table row 2. With sorting off the
// position is returned unchecked, and the later table read has to deal with a bad one.
int32_t clListSelectionExt::TableRowAt(int32_t viewPosition) {
    if (!RowSortModeOn_) return viewPosition;
    clList& list = ListObject();
    const int32_t rows = list.GetTotalCount();
    // The order column must be a column, the position a position, and its entry a table row.
    if (viewPosition < 0 || viewPosition >= rows) RaiseSubscriptOutOfRange();
    if (SortColIndex_ < 0 || SortColIndex_ >= list.FieldCount()) RaiseSubscriptOutOfRange();
    // The entry is an ordinary cell of the caller's table and may hold anything, so it is
    // range-checked before it is used as a row number.
    const int32_t row = list.ReadVal(viewPosition, SortColIndex_).ToLong();
    if (row < 0 || row >= rows) RaiseSubscriptOutOfRange();
    return row;
}

// Reads a cell by view position. A failed lookup gives Null, which a caller cannot tell from a
// Null cell; a failure in the read itself goes to the caller's trap.
Variant clListSelectionExt::ValueAt(int32_t viewPosition, int16_t column) {
    const int32_t row = Filter_RowBaseListIndex(viewPosition);
    if (row == kNoRow) return Variant::Null();  // already reported
    return ListObject().ReadVal(row, column);
}

// ---- selection

int16_t clListSelectionExt::ItemIsSelected(int32_t RowIndex) {
    // Returns bit flags: 2 puts the row on the selected list, 1 on the unselected list. Other
    // modes and a trapped failure give 0, which keeps the row off both.
    return Trapped("clListSelectionExt:ItemIsSelected", int16_t{0}, [&]() -> int16_t {
        clList& list = ListObject();
        if (SelectMode_ == "B") {
            return IsSetValue(list.ReadVal(RowIndex, BoolSelectedColIndex_)) ? 2 : 1;
        }
        if (SelectMode_ == "N") {
            const double number = nz(list.ReadVal(RowIndex, NumberSelectedColIndex_), kZero).ToDouble();
            const double total = nz(list.ReadVal(RowIndex, NumberTotalColIndex_), kZero).ToDouble();
            // A partly used number sets both bits: 3 of 5 gives 2 + 1 = 3, so the row is on both
            // lists. 5 of 5 gives 2, 0 of 5 gives 1, and 0 of 0 gives 0.
            return static_cast<int16_t>((number > 0 ? 2 : 0) + (total - number > 0 ? 1 : 0));
        }
        return 0;
    });
}

void clListSelectionExt::BuildUserSelectArray(bool OnlyFilteredUnselected) {
    Trapped("clListSelection:BuildUserSelectArray", [&] { BuildUserSelectArrayWork(OnlyFilteredUnselected); });
}

// Rebuilds both lists in view order. They store view positions, while the flags and the filter
// cell are read by table row, hence the translation for each position. If a read raises midway,
// lists and counts keep what was gathered so far and still agree with each other.
void clListSelectionExt::BuildUserSelectArrayWork(bool OnlyFilteredUnselected) {
    // Mode "X" leaves before the clearing, so lists and counts from an earlier mode stay
    // untouched.
    if (SelectMode_ == "X") return;
    clList& list = ListObject();
    const int32_t rows = list.GetTotalCount();
    SelectedRows_.clear();
    UnselectedRows_.clear();
    SelectedRows_.reserve(static_cast<size_t>(rows));
    UnselectedRows_.reserve(static_cast<size_t>(rows));
    UserSelectedCount = 0;
    UserDeselectedCount = 0;
    for (int32_t p = 0; p < rows; ++p) {
        const int32_t row = Filter_RowBaseListIndex(p);
        if (row == kNoRow) continue;  // reported; the position belongs to neither list
        const int16_t flags = ItemIsSelected(row);
        bool passes = false;
        // A Null filter flag cannot be read as a truth value: the build stops here.
        if (FilterModeOn_) passes = list.ReadVal(row, FilterColIndex_).ToBool();
        if (flags & 2) {
            SelectedRows_.push_back(p);
            ++UserSelectedCount;
        }
        // The filter limits only the unselected list; selected rows are listed even when they fail
        // it. With 2 of 5 chosen and the filter not passed, the row is on the selected list alone
        // when OnlyFilteredUnselected is set.
        if ((flags & 1) && (!OnlyFilteredUnselected || !FilterModeOn_ || passes)) {
            UnselectedRows_.push_back(p);
            ++UserDeselectedCount;
        }
    }
}

// Tells whether the row has a selection now. In numeric mode a number other than 0 counts,
// negative ones included.
bool clListSelectionExt::RowIsSet(int32_t RowIndex) {
    clList& list = ListObject();
    if (SelectMode_ == "B") return IsSetValue(list.ReadVal(RowIndex, BoolSelectedColIndex_));
    if (SelectMode_ == "N") return !SameValue(nz(list.ReadVal(RowIndex, NumberSelectedColIndex_), kZero), kZero);
    return false;
}

// Compares the current state with the remembered one. Boolean cells are compared by truth, so -1
// against 1 is no change; numbers are compared by value, so 2 against 3 is. Null and 0 are equal
// in both modes.
bool clListSelectionExt::RowIsDirtyWork(int32_t RowIndex) {
    clList& list = ListObject();
    if (SelectMode_ == "B") {
        return IsSetValue(list.ReadVal(RowIndex, BoolSelectedColIndex_)) !=
               IsSetValue(list.ReadVal(RowIndex, BoolWasSelectedColIndex_));
    }
    if (SelectMode_ == "N") {
        return !SameValue(nz(list.ReadVal(RowIndex, NumberSelectedColIndex_), kZero),
                          nz(list.ReadVal(RowIndex, NumberWasSelectedColIndex_), kZero));
    }
    return false;
}

bool clListSelectionExt::Select_RowIsDirty(int32_t RowIndex) {
    return Trapped("clListSelectionExt:Select_RowIsDirty", false, [&] { return RowIsDirtyWork(RowIndex); });
}

// Means changed and set now, so in numeric mode a change from 3 to 2 also counts as added; only a
// change to 0 counts as removed. If the dirty test fails, it has already been reported and gives
// false, which ends the test here.
bool clListSelectionExt::Select_RowIsAdded(int32_t RowIndex) {
    // Reported under Select_RowIsDirty on purpose, as every row test is.
    return Trapped("clListSelectionExt:Select_RowIsDirty", false,
                   [&] { return Select_RowIsDirty(RowIndex) && RowIsSet(RowIndex); });
}

bool clListSelectionExt::Select_RowIsRemoved(int32_t RowIndex) {
    // Reported under Select_RowIsDirty on purpose, as every row test is.
    return Trapped("clListSelectionExt:Select_RowIsDirty", false,
                   [&] { return Select_RowIsDirty(RowIndex) && !RowIsSet(RowIndex); });
}

// Takes the current selection as the new remembered state by copying the cell as it is, so the row
// no longer tests as dirty. Call it once the change has been dealt with: the old value is
// overwritten. Without a selection mode it does nothing.
void clListSelectionExt::Select_CleanRow(int32_t RowIndex) {
    // Reported under Select_RowIsDirty on purpose, as every row test is.
    Trapped("clListSelectionExt:Select_RowIsDirty", [&] {
        clList& list = ListObject();
        if (SelectMode_ == "B") {
            list.SetVal(RowIndex, BoolWasSelectedColIndex_, list.ReadVal(RowIndex, BoolSelectedColIndex_));
        } else if (SelectMode_ == "N") {
            list.SetVal(RowIndex, NumberWasSelectedColIndex_, list.ReadVal(RowIndex, NumberSelectedColIndex_));
        }
    });
}

bool clListSelectionExt::Select_ListIsDirty() {
    // Reported as "SelectIsDirty" on purpose: the list test keeps its short name.
    return Trapped("clListSelectionExt:SelectIsDirty", false, [&] {
        const int32_t rows = ListObject().GetTotalCount();
        for (int32_t r = 0; r < rows; ++r) {
            // Stops at the first changed row. A row whose test fails is reported, counts as
            // unchanged, and the search goes on.
            if (Select_RowIsDirty(r)) return true;
        }
        return false;
    });
}

Variant clListSelectionExt::Select_ReadSelectedVal(int32_t IndexNo, int16_t FieldNo, bool SelectedState) {
    return Trapped("clListSelection:Select_ReadSelectedVal", Variant(), [&] {
        // Only the entries built are places of the list; anything else is reported.
        const int32_t p = CheckedAt(SelectedState ? SelectedRows_ : UnselectedRows_, IndexNo);
        const int16_t column = CheckedAt(DisplayCols_, FieldNo);
        const int32_t row = Filter_RowBaseListIndex(p);
        if (row == kNoRow) return Variant();
        return ListObject().ReadVal(row, column);
    });
}

std::string clListSelectionExt::Select_ColValList(int16_t ListObjectColumnIndex, const std::string& ReturnMode,
                                                  const std::string& DelimChar, bool QuoteStr) {
    return Trapped("clListSelectionExt:Select_ColValList", std::string(), [&]() -> std::string {
        // Numeric selection is refused quietly with the empty text, which looks the same as no
        // matching rows. Within boolean mode an unknown ReturnMode also takes no row.
        if (SelectMode_ != "B") return "";
        clList& list = ListObject();
        std::string result;
        const int32_t rows = list.GetTotalCount();
        for (int32_t r = 0; r < rows; ++r) {
            const Variant selected = list.ReadVal(r, BoolSelectedColIndex_);
            bool take = false;
            if (ReturnMode == "S") {
                take = !selected.IsNull() && selected.ToBool();
            } else if (ReturnMode == "U") {
                // The complement is bitwise and is 0 only for -1: a cell of 0 gives ~0 = -1 and is
                // taken, a cell of -1 gives 0 and is not. Null cells are left out of "S" and "U"
                // alike.
                take = !selected.IsNull() && ~selected.ToLong() != 0;
            } else if (ReturnMode == "D") {
                // A Null in either column leaves the row out, and the two cells are compared as
                // they stand, not by truth as in RowIsDirtyWork.
                const Variant was = list.ReadVal(r, BoolWasSelectedColIndex_);
                take = !selected.IsNull() && !was.IsNull() && !SameValue(selected, was);
            }
            if (!take) continue;
            std::string s = list.ReadVal(r, ListObjectColumnIndex).ToText();
            // Only a text containing a comma or semicolon is quoted, so "a;b" does not read as two
            // entries; another DelimChar inside a value does not trigger quoting.
            if (QuoteStr && s.find_first_of(",;") != std::string::npos) s = dq(Variant(s));
            if (!result.empty()) result += DelimChar;
            result += s;
        }
        return result;
    });
}

}  // namespace ostrel
