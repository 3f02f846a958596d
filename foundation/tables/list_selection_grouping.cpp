// The list selection view: grouping of consecutive view positions that share the values of
// the grouping columns, and group numbers and counts written into the table.

#include <limits>

#include "foundation/tables/list_selection.h"
#include "foundation/tables/list_selection_checks.h"
#include "foundation/values/error.h"
#include "foundation/values/helpers.h"
#include "foundation/values/report.h"
#include "platform/os/trim.h"

namespace ostrel {

using list_selection_detail::CheckedAt;
using list_selection_detail::CheckedSet;

namespace {

// A group index may be given as a number, numeric text included.
bool ReadsAsNumber(const Variant& v) {
    // The parsed number is dropped because only the success of ParseNumberText matters here;
    // GroupIndexOf converts the argument itself afterwards. An Empty argument also counts as a
    // number.
    double ignored;
    return v.IsEmpty() || v.IsNumber() || v.IsBoolean() || (v.IsText() && ParseNumberText(v.StringRef(), ignored));
}

// Null is caught first, so a Null argument is looked up and logged as empty text instead of
// reaching ToText().
std::string ArgumentText(const Variant& v) { return v.IsNull() ? std::string() : v.ToText(); }

void ReportColumnNotFound(const std::string& operation, const std::string& name) {
    LogErrorText("clListSelection::" + operation + " - Column '" + name + "' not found in clList object !", 0, "");
}

}  // namespace

// Must run before the other grouping calls, since it sizes both GroupCols_ and GroupMatchVals_ to
// GroupingColCount. The position of a name in the list becomes its group index, so for "Region,
// City" Region is group 0 and City is group 1. A name the table lacks is reported and keeps its
// place as -1, which leaves the indexes of the later names unchanged.
void clListSelectionExt::Grouping_SetupColumns(const std::string& ColNames) {
    Trapped("clListSelection:Grouping_SetupColumns", [&] {
        clList& list = ListObject();
        const Variant names(ColNames);
        GroupingColCount = NarrowOrOverflow<int16_t>(DelimStrCount(names, ","));
        // An item that cannot be read leaves its column and those after it out of every test.
        GroupCols_.assign(static_cast<size_t>(GroupingColCount), -1);
        // ReturnNthStr counts items from 1 while the group index counts from 0, hence i + 1.
        // Trimming lets the names be separated by a comma and a space.
        for (int16_t i = 0; i < GroupingColCount; ++i) {
            const std::string name(os::Trim(ReturnNthStr(names, i + 1, ",").ToText()));
            const int16_t c = list.FieldRefFromFieldName(name);
            if (c == -1) ReportColumnNotFound("Grouping_SetupColumns", name);
            CheckedSet(GroupCols_, i, c);
        }
        // Values recorded for an earlier set of columns are dropped, so Grouping_SetMatchVals has
        // to run again before a boundary test means anything.
        GroupMatchVals_.assign(static_cast<size_t>(GroupingColCount), Variant());
    });
}

// Records the values that later boundary tests compare with. RowIndex is a view position and is
// turned into a table row first. Columns marked -1 are passed over and keep the blank value from
// the setup.
void clListSelectionExt::Grouping_SetMatchVals(int32_t RowIndex) {
    Trapped("clListSelection:Grouping_SetMatchVals", [&] {
        const int32_t row = Filter_RowBaseListIndex(RowIndex);
        if (row == kNoRow) return;  // reported; the recorded group stays as it was
        for (int16_t g = 0; g < GroupingColCount; ++g) {
            const int16_t column = CheckedAt(GroupCols_, g);
            if (column == -1) continue;
            CheckedSet(GroupMatchVals_, g, ListObject().ReadVal(row, column));
        }
    });
}

// Compares a view position with the recorded group, not with the position before it. A caller
// walking the view must therefore call Grouping_SetMatchVals at each new group, or every later row
// is still measured against the old one.
bool clListSelectionExt::IsBoundaryAt(int32_t viewPosition, int16_t groupIndex) {
    if (groupIndex >= GroupingColCount) RaiseSubscriptOutOfRange();
    const int16_t column = CheckedAt(GroupCols_, groupIndex);
    if (column == -1) return false;  // a column the table lacks takes part in no test
    const Variant value = ValueAt(viewPosition, column);
    const Variant match = CheckedAt(GroupMatchVals_, groupIndex);
    // A comparison with Null has no truth value.
    if (value.IsNull() || match.IsNull()) RaiseInvalidUseOfNull();
    // The comparison is exact, so "North" and "north" belong to different groups.
    return CompareVariants(value, match, TextCompare::Exact) != 0;
}

// Stops at the first column that differs. A Null in an earlier column therefore raises its error,
// while one in a column after the first difference is not looked at.
bool clListSelectionExt::AnyBoundaryAt(int viewPosition) {
    for (int16_t g = 0; g < GroupingColCount; ++g) {
        if (CheckedAt(GroupCols_, g) == -1) continue;
        if (IsBoundaryAt(viewPosition, g)) return true;
    }
    return false;
}

// Numbers and numeric text are taken as a zero-based group index, so the text "1" means the second
// grouping column even if a column bears that name. Other text is looked up among the grouping
// columns and gives -1 when absent. The argument's text is handed back for the caller's error
// message.
int16_t clListSelectionExt::GroupIndexOf(const Variant& GroupIndexorColName, std::string& argumentText) {
    argumentText = ArgumentText(GroupIndexorColName);
    if (ReadsAsNumber(GroupIndexorColName)) return GroupIndexorColName.ToInteger();
    return Grouping_GroupIndexFromColName(argumentText);
}

bool clListSelectionExt::Grouping_IsGroupBoundary(int32_t RowIndex, const Variant& GroupIndexorColName) {
    return Trapped("clListSelection:Grouping_IsGroupBoundary", false, [&] {
        std::string text;
        const int16_t g = GroupIndexOf(GroupIndexorColName, text);
        if (g == -1) {
            ReportColumnNotFound("Grouping_IsGroupBoundary", text);
            return false;
        }
        return IsBoundaryAt(RowIndex, g);
    });
}

// Gives the recorded value converted to a Boolean. No row is read, so the answer depends only on
// the last Grouping_SetMatchVals.
bool clListSelectionExt::Grouping_CurrentMatchVal(const Variant& GroupIndexorColName) {
    return Trapped("clListSelection:Grouping_CurrentMatchVal", false, [&] {
        std::string text;
        const int16_t g = GroupIndexOf(GroupIndexorColName, text);
        if (g == -1) {
            ReportColumnNotFound("Grouping_CurrentMatchVal", text);
            return false;
        }
        if (g >= GroupingColCount) RaiseSubscriptOutOfRange();
        return CheckedAt(GroupMatchVals_, g).ToBool();
    });
}

bool clListSelectionExt::Grouping_IsAnyGroupBoundary(int32_t RowIndex) {
    return Trapped("clListSelection:Grouping_IsAnyGroupBoundary", false, [&] { return AnyBoundaryAt(RowIndex); });
}

// Position 0 starts a group by definition and is answered without a comparison, so it needs no
// recorded values.
bool clListSelectionExt::Grouping_IsAnyGroupFirstRow(int32_t RowIndex) {
    return RowIndex == 0 || Grouping_IsAnyGroupBoundary(RowIndex);
}

bool clListSelectionExt::Grouping_IsAnyGroupLastRow(int32_t RowIndex, bool SkipLastRec) {
    // Reported under Grouping_IsAnyGroupBoundary on purpose: the same walk over the groups.
    return Trapped("clListSelection:Grouping_IsAnyGroupBoundary", false, [&] {
        // The last position has no successor to compare with, so SkipLastRec alone decides: with 5
        // rows, position 4 gives true unless SkipLastRec is set. Elsewhere a row ends its group
        // when the next position differs from the recorded values, which must be those of the
        // current group.
        if (RowIndex == ListObject().GetTotalCount() - 1) return !SkipLastRec;
        return AnyBoundaryAt(RowIndex + 1);
    });
}

// Returns the place in the grouping list, not the table's column number. If a column was listed
// twice, the first place wins.
int16_t clListSelectionExt::Grouping_GroupIndexFromColName(const std::string& FieldName) {
    // Reported under Display_ColIndexFromFieldName on purpose: the name lookup it shares.
    return TrappedPlain("Display_ColIndexFromFieldName", int16_t{-1}, [&]() -> int16_t {
        for (int16_t g = 0; g < GroupingColCount; ++g) {
            const Variant name = ListObject().ReadFieldName(CheckedAt(GroupCols_, g));
            if (!name.IsNull() && name.ToText() == FieldName) return g;  // exact: letter case counts
        }
        return -1;
    });
}

int32_t clListSelectionExt::Grouping_CreateGroupNumsAndCounts(const std::string& WriteGroupNumberToFieldName,
                                                              const std::string& WriteGroupCountToFieldName,
                                                              const std::string& GroupIndexorColName) {
    return TrappedPlain("Grouping_CreateGroupNumsAndCounts", int32_t{0}, [&]() -> int32_t {
        return GroupNumsAndCountsWork(WriteGroupNumberToFieldName, WriteGroupCountToFieldName, GroupIndexorColName);
    });
}

// Numbers the groups in view order and returns the last number given, or 0 when a check fails or
// the table is empty. Only neighbouring rows are joined, so the values A, B, A make three groups.
// GroupMatchVals_ is overwritten on the way and ends up holding the last group's values.
int32_t clListSelectionExt::GroupNumsAndCountsWork(const std::string& numberName, const std::string& countName,
                                                   const std::string& choiceName) {
    clList& list = ListObject();
    const int16_t numberCol = list.FieldRefFromFieldName(numberName);
    // The count column and the choice column are optional: an empty name gives -1 without a
    // lookup, so nothing is reported for it.
    const int16_t countCol = countName.empty() ? int16_t{-1} : list.FieldRefFromFieldName(countName);
    const int16_t choiceCol = choiceName.empty() ? int16_t{-1} : list.FieldRefFromFieldName(choiceName);
    if (numberCol == -1) {
        LogErrorText("Designated 'Group Number Field Name' not found in list !", 0, "");
        return 0;
    }
    if (!countName.empty() && countCol == -1) {
        LogErrorText("Designated 'Group Count Field Name' not found in list !", 0, "");
        return 0;
    }
    if (GroupingColCount == 0) {
        LogErrorText("Must define sorting columns before calling function 'Grouping_CreateGroupNumsAndCounts()' !", 0,
                     "");
        return 0;
    }
    const int32_t rows = list.GetTotalCount();
    if (rows == 0) return 0;

    // Writes into the table row of a view position; a position without a row was reported.
    auto writeAt = [&](int32_t p, int16_t column, int32_t value) {
        const int32_t row = Filter_RowBaseListIndex(p);
        if (row != kNoRow) list.SetVal(row, column, Variant(value));
    };

    // Recording row 0 first makes it match itself, so it opens group 1 without being counted as a
    // boundary.
    Grouping_SetMatchVals(0);
    int32_t groupNumber = 1;
    int32_t groupSize = 0;
    const Variant choice(choiceName);
    for (int32_t p = 0; p < rows; ++p) {
        // With a choice column only that grouping column can start a new group; otherwise a change
        // in any of them does.
        const bool boundary = choiceCol == -1 ? Grouping_IsAnyGroupBoundary(p) : Grouping_IsGroupBoundary(p, choice);
        if (boundary) {
            Grouping_SetMatchVals(p);
            // groupSize still holds the size of the group that just ended, so it must be written
            // before the reset to 1. For the values A, A, B the boundary at position 2 writes 2 at
            // position 1.
            if (countCol != -1 && p > 0) writeAt(p - 1, countCol, groupSize);
            ++groupNumber;
            groupSize = 1;
        } else {
            ++groupSize;
        }
        writeAt(p, numberCol, groupNumber);
    }
    if (countCol != -1) {
        // No boundary follows the last group, so its size is written here. In the A, A, B example
        // position 2 gets 1.
        writeAt(rows - 1, countCol, groupSize);
        // Every row of a group takes the count written at the group's last row.
        Variant current{static_cast<int16_t>(0)};
        // The walk runs backwards because each group's count stands at its last row, which is then
        // met first. Group numbers start at 1, so the initial 0 differs from the first number read
        // and forces its count to be loaded. For A, A, B the counts become 2, 2, 1.
        for (int32_t p = rows - 1; p >= 0; --p) {
            const int32_t row = Filter_RowBaseListIndex(p);
            if (row == kNoRow) continue;
            const Variant number = list.ReadVal(row, numberCol);
            if (CompareVariants(number, current, TextCompare::Exact) != 0) {
                current = number;
                groupSize = list.ReadVal(row, countCol).ToLong();
            }
            list.SetVal(row, countCol, Variant(groupSize));
        }
    }
    return groupNumber;
}

}  // namespace ostrel
