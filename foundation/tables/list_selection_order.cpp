// The list selection view: row order, filter, display columns and hidden repeats.

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/tables/list_selection.h"
#include "foundation/tables/list_selection_checks.h"
#include "foundation/tables/list_selection_like.h"
#include "foundation/values/error.h"
#include "foundation/values/helpers.h"
#include "foundation/values/report.h"
#include "platform/os/trim.h"

namespace ostrel {

using list_selection_detail::CheckedAt;
using list_selection_detail::CheckedSet;

namespace {

// The filter's stand-in for Null, so that a Null criterion finds the Null cells.
const Variant kNullStandIn{"%%NULL%%"};

Variant NullAsStandIn(const Variant& v) { return v.IsNull() ? kNullStandIn : v; }
Variant NullAsEmptyText(const Variant& v) { return v.IsNull() ? Variant("") : v; }

struct SortPair {
    int16_t column;
    bool ascending;
};

struct Criterion {
    int16_t column = 0;
    Variant value;  // Null stands in as kNullStandIn
    bool empty = false;

    // The containment pattern, read on the first row the criterion is tried on and kept for
    // the rest, so that a bad pattern still fails where it is first tried.
    const LikePattern& Pattern() {
        if (!pattern) pattern.emplace("*" + value.ToText() + "*");
        return *pattern;
    }

private:
    std::optional<LikePattern> pattern;
};

// A cell's text for the containment test, without a copy when the cell holds text.
std::string_view CellText(const Variant& cell, std::string& converted) {
    if (cell.IsText()) return cell.StringRef();
    converted = cell.ToText();
    return converted;
}

// A criterion's column element: a field name (a leading "-" marks it), Null for column 0,
// or a column number (marked when negative).
Criterion ReadCriterion(const clList& list, const Variant& columnElement, const Variant& valueElement) {
    Criterion c;
    bool marked = false;
    if (columnElement.IsText()) {
        std::string name = columnElement.StringRef();
        if (!name.empty() && name[0] == '-') {
            marked = true;
            name.erase(0, 1);
        }
        c.column = list.FieldRefFromFieldName(name);
    } else if (!columnElement.IsNull()) {
        const double number = columnElement.ToDouble();
        marked = number < 0;
        c.column = Variant(std::fabs(number)).ToInteger();
    }
    c.value = NullAsStandIn(valueElement);
    c.empty = mt(valueElement);
    if (marked && !c.empty) {
        const std::string text = valueElement.ToText();
        c.empty = text == "0" || text == "1" || text == "2" || text == "3" || text == "4";
    }
    return c;
}

}  // namespace

// ---- row order

int16_t clListSelectionExt::compareValue(const Variant& a, const Variant& b, bool Ascending) {
    return Trapped("clListSelection:compareValue", int16_t{0}, [&] {
        const int result = CompareVariants(a, b, TextCompare::Exact);  // Null before everything
        return static_cast<int16_t>(Ascending ? result : -result);
    });
}

void clListSelectionExt::SwapOrderEntries(int32_t a, int32_t b) {
    clList& list = ListObject();
    const Variant atA = list.ReadVal(a, SortColIndex_);
    list.SetVal(a, SortColIndex_, list.ReadVal(b, SortColIndex_));
    list.SetVal(b, SortColIndex_, atA);
}

void clListSelectionExt::RowSort_Sort(const std::vector<Variant>& FieldIndexList) {
    // Reported as "SortList" on purpose: the name the row sort has always logged under.
    Trapped("clListSelection:SortList", [&] {
        clList& list = ListObject();
        const int32_t rows = list.GetTotalCount();
        if (rows < 2) return;
        if (FieldIndexList.empty() || FieldIndexList.size() % 2 != 0) {
            throw AppError(1,
                           "clListSelectionExt::RowSort_Sort() : error -  must have at least one pair of paired "
                           "parameters");
        }
        // The sort rewrites the order column: without row sorting on, that would be column 0.
        if (!RowSortModeOn_) throw AppError(kErrInvalidCall, "Row sorting is not switched on");
        std::vector<SortPair> pairs;
        for (size_t k = 0; k < FieldIndexList.size(); k += 2) {
            const SortPair pair{FieldIndexList[k].ToInteger(), FieldIndexList[k + 1].ToBool()};
            // The first pair drives the quicksort and must name a column; the others may be
            // negative (skipped) but never beyond the table.
            if (pair.column >= list.FieldCount() || (k == 0 && pair.column < 0)) RaiseSubscriptOutOfRange();
            pairs.push_back(pair);
        }
        QuickSortSingleCol(pairs[0].column, 0, rows - 1, pairs[0].ascending);
        // Ties of the first column are settled by every pair. A stable sort keeps the order the
        // quicksort left among rows that tie on all pairs, as exchanging neighbours pass after
        // pass did, but in n log n: the passes took as many as the longest run of ties.
        const auto before = [&](int32_t a, int32_t b) {
            for (const SortPair& pair : pairs) {
                if (pair.column < 0) continue;
                const int16_t decision = compareValue(ValueAt(a, pair.column), ValueAt(b, pair.column), pair.ascending);
                if (decision != 0) return decision < 0;
            }
            return false;
        };
        const bool settles =
            std::any_of(pairs.begin() + 1, pairs.end(), [](const SortPair& p) { return p.column >= 0; });
        if (settles) {
            std::vector<int32_t> positions(static_cast<size_t>(rows));
            std::iota(positions.begin(), positions.end(), int32_t{0});
            std::stable_sort(positions.begin(), positions.end(), before);
            std::vector<Variant> entries;
            entries.reserve(positions.size());
            for (int32_t position : positions) entries.push_back(list.ReadVal(position, SortColIndex_));
            for (int32_t k = 0; k < rows; ++k)
                if (positions[static_cast<size_t>(k)] != k)
                    list.SetVal(k, SortColIndex_, entries[static_cast<size_t>(k)]);
        }
        if (FilterModeOn_) BuildFilteredRowArray();
    });
}

void clListSelectionExt::QuickSortSingleCol(int16_t column, int lo, int hi, bool Ascending) {
    Trapped("clListSelection:QuickSortSingleCol", [&] {
        // Recurse into the smaller part and loop on the larger, so the depth stays small.
        while (hi > lo) {
            const Variant pivot = ValueAt((lo + hi) / 2, column);
            int i = lo;
            int j = hi;
            while (i <= j) {
                const int ci = compareValue(ValueAt(i, column), pivot, Ascending);
                const int cj = compareValue(ValueAt(j, column), pivot, Ascending);
                if (cj > 0 || ci < 0) {
                    if (ci < 0) ++i;
                    if (cj > 0) --j;
                    continue;
                }
                SwapOrderEntries(i, j);
                ++i;
                --j;
            }
            if (j - lo < hi - i) {
                QuickSortSingleCol(column, lo, j, Ascending);
                lo = i;
            } else {
                QuickSortSingleCol(column, i, hi, Ascending);
                hi = j;
            }
        }
    });
}

// ---- filter

void clListSelectionExt::Filter_FilterByCriteria(bool OmitCriteriaIfEmpty, bool UseLike,
                                                 const std::vector<Variant>& SelectionCriteriaList) {
    // Reported under SetSelectedUsingCriteria on purpose, as the filter build is.
    Trapped("clListSelection:SetSelectedUsingCriteria",
            [&] { FilterWork(OmitCriteriaIfEmpty, UseLike, SelectionCriteriaList); });
}

void clListSelectionExt::FilterWork(bool OmitCriteriaIfEmpty, bool UseLike, const std::vector<Variant>& pairs) {
    // The filter writes into the filter column: without filter mode on, that would be column 0.
    if (!FilterModeOn_) throw AppError(kErrInvalidCall, "Filter mode is not switched on");
    // From here until the list is built again, no filtered position is valid: a read of one
    // is reported rather than answered from a stale or cleared list.
    FilteredRows_.clear();
    if (pairs.empty() || pairs.size() % 2 != 0) {
        throw AppError(1,
                       "clListSelection::SetSelectedUsingCriteria() : error -  must have at least one pair of "
                       "paired parameters");
    }
    clList& list = ListObject();
    std::vector<Criterion> criteria;
    for (size_t k = 0; k < pairs.size(); k += 2) criteria.push_back(ReadCriterion(list, pairs[k], pairs[k + 1]));

    FilterSelectCount = 0;
    const int32_t rows = list.GetTotalCount();
    std::string converted;
    for (int32_t r = 0; r < rows; ++r) {
        bool passes = true;
        for (Criterion& c : criteria) {
            if (c.empty && OmitCriteriaIfEmpty) continue;
            const Variant* found = list.PeekVal(r, c.column);
            if (found == nullptr) {
                list.ReadVal(r, c.column);  // the table reports a column it lacks
                passes = false;             // no cell, no match
                break;
            }
            const Variant& cell = found->IsNull() ? kNullStandIn : *found;
            const bool match = UseLike ? c.Pattern().Matches(CellText(cell, converted))
                                       : CompareVariants(cell, c.value, TextCompare::Exact) == 0;
            if (!match) {
                passes = false;
                break;
            }
        }
        list.SetVal(r, FilterColIndex_, Variant(passes));
    }
    BuildFilteredRowArray();
    if (SelectMode_ != "X") BuildUserSelectArray(true);
}

void clListSelectionExt::BuildFilteredRowArray() {
    // Reported under SetSelectedUsingCriteria on purpose, as the filter itself is.
    Trapped("clListSelection:SetSelectedUsingCriteria", [&] { BuildFilteredRowArrayWork(); });
}

void clListSelectionExt::BuildFilteredRowArrayWork() {
    clList& list = ListObject();
    const int32_t rows = list.GetTotalCount();
    FilteredRows_.clear();
    FilteredRows_.reserve(static_cast<size_t>(rows));
    FilterSelectCount = 0;
    for (int32_t p = 0; p < rows; ++p) {
        const int32_t row = Filter_RowBaseListIndex(p);
        if (row == kNoRow) continue;  // reported; a position without a row does not pass
        const Variant flag = list.ReadVal(row, FilterColIndex_);
        if (!flag.IsNull() && flag.ToBool()) {
            FilteredRows_.push_back(p);
            ++FilterSelectCount;
        }
    }
}

Variant clListSelectionExt::Filter_ReadFilteredVal(int32_t IndexNo, int16_t FieldNo, bool SuppressHide) {
    return Trapped("clListSelection:Filter_ReadFilteredVal", Variant(),
                   [&] { return ReadFilteredWork(IndexNo, FieldNo, SuppressHide); });
}

Variant clListSelectionExt::ReadFilteredWork(int32_t IndexNo, int16_t FieldNo, bool SuppressHide) {
    clList& list = ListObject();
    // A filtered position must be one of the list's entries, never a cleared or stale slot.
    auto viewPosition = [&](int i) { return FilterModeOn_ ? CheckedAt(FilteredRows_, i) : i; };
    const int32_t row = Filter_RowBaseListIndex(viewPosition(IndexNo));
    const int16_t column = CheckedAt(DisplayCols_, FieldNo);
    if (row == kNoRow) return Variant();  // already reported

    const bool flagged = column >= 0 && column < static_cast<int>(HideRepeatFlags_.size()) &&
                         HideRepeatFlags_[static_cast<size_t>(column)];
    if (!SuppressHide && HideRepeatOn_ && IndexNo > 0 && flagged && HideRepeatKeyColIndex_ >= 0) {
        const int32_t previous = Filter_RowBaseListIndex(viewPosition(IndexNo - 1));
        if (previous != kNoRow) {
            const Variant key = NullAsEmptyText(list.ReadVal(row, HideRepeatKeyColIndex_));
            const Variant previousKey = NullAsEmptyText(list.ReadVal(previous, HideRepeatKeyColIndex_));
            if (CompareVariants(key, previousKey, TextCompare::Exact) == 0) return Variant("");
        }
    }
    return list.ReadVal(row, column);
}

Variant clListSelectionExt::Filter_ReadFilteredValByColName(int32_t IndexNo, const std::string& FieldName,
                                                            bool SuppressHide) {
    return Trapped("clListSelection:Filter_ReadFilteredValByColName", Variant(), [&] {
        const int16_t FieldNo = Variant(Display_ColIndexFromFieldName(FieldName, true)).ToInteger();
        return Filter_ReadFilteredVal(IndexNo, FieldNo, SuppressHide);
    });
}

// ---- display columns

void clListSelectionExt::Display_SetupHideRepeatColumns(const std::string& ColNames,
                                                        const std::string& HideRepeatKeyColName) {
    Trapped("clListSelection:Display_SetupHideRepeatColumns", [&] {
        clList& list = ListObject();
        HideRepeatKeyColIndex_ = list.FieldRefFromFieldName(HideRepeatKeyColName);
        const Variant names(ColNames);
        const int16_t count = NarrowOrOverflow<int16_t>(DelimStrCount(names, ","));
        for (int16_t i = 0; i < count; ++i) {
            const int16_t c = list.FieldRefFromFieldName(os::Trim(ReturnNthStr(names, i + 1, ",").ToText()));
            if (c != -1) {
                if (c >= static_cast<int>(HideRepeatFlags_.size())) RaiseSubscriptOutOfRange();
                HideRepeatFlags_[static_cast<size_t>(c)] = true;
            }
        }
        HideRepeatOn_ = true;
    });
}

void clListSelectionExt::Display_SetupColumns(const std::string& ColNames) {
    // Reported under SetColDisplay on purpose: it sets the display columns too.
    Trapped("clListSelection:SetColDisplay", [&] {
        clList& list = ListObject();
        const Variant names(ColNames);
        DisplayColCount = NarrowOrOverflow<int16_t>(DelimStrCount(names, ","));
        // An item that cannot be read leaves its column and those after it at "no column".
        DisplayCols_.assign(static_cast<size_t>(DisplayColCount), -1);
        for (int16_t i = 0; i < DisplayColCount; ++i) {
            const std::string item = ReturnNthStr(names, i + 1, ",").ToText();
            std::string fieldName;
            std::string displayName;
            const size_t as = FindNoCase(item, " AS ");
            if (as != std::string::npos) {
                fieldName = os::Trim(std::string_view(item).substr(0, as));
                displayName = os::Trim(std::string_view(item).substr(as + 4));
            } else {
                fieldName = displayName = os::Trim(item);
            }
            const int16_t c = list.FieldRefFromFieldName(fieldName);
            if (c != -1) {
                list.SetDisplayName(c, Variant(displayName));
                CheckedSet(DisplayCols_, i, c);
            } else {
                LogErrorText(
                    "clListSelection::SetColDisplayNames - Column '" + fieldName + "' not found in clList object !", 0,
                    "");
                CheckedSet(DisplayCols_, i, int16_t{-1});
            }
        }
    });
}

std::string clListSelectionExt::Display_ColBaseListIndex(int16_t FieldNo) {
    return Trapped("clListSelection:Display_ColBaseListIndex", std::string(), [&]() -> std::string {
        if (FieldNo < 0 || FieldNo >= DisplayColCount) return "-1";
        return std::to_string(CheckedAt(DisplayCols_, FieldNo));
    });
}

std::string clListSelectionExt::Display_ColIndexFromFieldName(const std::string& FieldName, bool FlagError) {
    return TrappedPlain("Display_ColIndexFromFieldName", std::string("-1"),
                        [&]() -> std::string { return std::to_string(DisplayIndexWork(FieldName, FlagError)); });
}

int16_t clListSelectionExt::DisplayIndexWork(const std::string& FieldName, bool FlagError) {
    clList& list = ListObject();
    for (int16_t d = 0; d < DisplayColCount; ++d) {
        const Variant name = list.ReadFieldName(CheckedAt(DisplayCols_, d));
        if (!name.IsNull() && name.ToText() == FieldName) return d;  // exact: letter case counts
    }
    if (FlagError) LogErrorText("Field " + q(Variant(FieldName)) + " could not be found !", 0, "");
    return -1;
}

Variant clListSelectionExt::Display_ColFieldName(int16_t FieldNo, bool WithSquareBrackets) {
    return Trapped("clListSelection:Display_ColFieldName", Variant(), [&] {
        if (FieldNo < 0 || FieldNo >= DisplayColCount) return Variant::Null();
        return ListObject().ReadFieldName(CheckedAt(DisplayCols_, FieldNo), WithSquareBrackets);
    });
}

std::string clListSelectionExt::Display_ColDisplayName(int16_t FieldNo) {
    return Trapped("clListSelection:Display_ColDisplayName", std::string(), [&]() -> std::string {
        if (FieldNo < 0 || FieldNo >= DisplayColCount) return "";
        return ListObject().ReadDisplayName(CheckedAt(DisplayCols_, FieldNo));
    });
}

}  // namespace ostrel
