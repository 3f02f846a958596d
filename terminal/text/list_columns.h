#pragma once
// How a list lays a row's values out in its columns, so that no value reads as another: each
// shown value is whole and kept apart from the next column's by a blank, or, where its column
// cannot hold it so, it is cut and its column's last cell shows the cut mark (as a row cut at
// the screen's edge does). A column that names its row (a receival's or a batch's number)
// widens to its widest value instead, so that every row of a list reads apart from the others.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/tables/cl_list.h"

namespace ostrel {

// The cell of a value in a column `width` wide (nothing for a width of 0 or less). A value
// needs a blank after it unless its column is the last one shown.
std::string ListCellText(const std::string& value, int width, bool lastShown);

// The index of the last column with a width above 0; -1 when none is shown.
int LastShownColumn(const std::vector<int16_t>& widths);

// The widths with each shown column of `fitted` (indexes into widths, column c showing field
// c of `rows`) widened, where it must be, to hold the widest of its values whole.
std::vector<int16_t> FittedWidths(const clList& rows, const std::vector<int16_t>& widths,
                                  const std::vector<int16_t>& fitted);

// A row of headings laid out as the cells of the same columns.
std::string ListHeadings(const std::vector<std::string>& headings, const std::vector<int16_t>& widths);

}  // namespace ostrel
