/*
 * Lays values and headings out as text cells of fixed width. FittedWidths can first widen the
 * columns that must show their values whole; rows and headings then have to use those same widths
 * to line up. LastShownColumn settles which column may do without a trailing blank, and both the
 * fitting and the headings rely on it.
 */
#include "terminal/text/list_columns.h"

#include <algorithm>

#include "foundation/values/helpers.h"
#include "platform/rfterm/screen.h"
#include "terminal/text/cell_text.h"

namespace ostrel {

std::string ListCellText(const std::string& value, int width, bool lastShown) {
    if (width <= 0) return {};
    const size_t cells = static_cast<size_t>(width);
    // With width 5, "ABCDE" fits whole in the last shown column; elsewhere the room is 4, so it
    // becomes "ABCD" and the cut mark.
    const size_t room = lastShown ? cells : cells - 1;
    // Counted in characters, as the terminal shows them: a name may hold more than ASCII.
    const size_t length = CharCount(value);
    if (length <= room) return value + std::string(cells - length, ' ');
    return LeftChars(value, cells - 1) + rfterm::kCutMark;
}

int LastShownColumn(const std::vector<int16_t>& widths) {
    for (int c = static_cast<int>(widths.size()) - 1; c >= 0; --c)
        if (widths[static_cast<size_t>(c)] > 0) return c;
    return -1;
}

std::vector<int16_t> FittedWidths(const clList& rows, const std::vector<int16_t>& widths,
                                  const std::vector<int16_t>& fitted) {
    std::vector<int16_t> out = widths;
    const int last = LastShownColumn(widths);
    for (const int16_t c : fitted) {
        // The range is tested before the index is used. A hidden column is skipped, so fitting
        // never makes it visible and `last` stays right.
        if (c < 0 || c >= static_cast<int16_t>(out.size()) || out[static_cast<size_t>(c)] <= 0) continue;
        size_t widest = 0;
        for (int32_t r = 0; r < rows.GetTotalCount(); ++r) {
            const Variant* value = rows.PeekVal(r, c);
            if (value != nullptr) widest = std::max(widest, CharCount(CellText(*value)));
        }
        // A widest value of 8 needs 9 cells, or 8 in the last column. A width of 6 then grows to
        // 9, while one of 12 stays.
        const size_t needed = widest + (c == last ? 0 : 1);
        int16_t& width = out[static_cast<size_t>(c)];
        width = static_cast<int16_t>(std::max<size_t>(static_cast<size_t>(width), needed));
    }
    return out;
}

std::string ListHeadings(const std::vector<std::string>& headings, const std::vector<int16_t>& widths) {
    std::string row;
    const int last = LastShownColumn(widths);
    // The widths set the number of cells: a missing heading becomes blanks and a surplus one is
    // ignored.
    for (size_t c = 0; c < widths.size(); ++c)
        row += ListCellText(c < headings.size() ? headings[c] : std::string(), widths[c], static_cast<int>(c) == last);
    return row;
}

}  // namespace ostrel
