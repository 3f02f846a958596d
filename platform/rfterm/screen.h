#pragma once
// The terminal's screen: a grid of character cells, each with a style. Prints and widgets
// are drawn into it; the script backend reads it back, the tty backend shows it.
//
// A row whose non-blank text runs past the right edge shows kCutMark in its last cell, so
// that no cut figure reads as whole. The row keeps which of its columns past the edge hold
// text, so that the mark goes when a later print blanks them and stays while any is left.
// A widget whose text its box cannot show (or the screen's edge cuts) is noted on the row
// under its own number, with the cell its mark stands in: the mark stays while the widget
// is drawn so, whatever is drawn over that cell later.

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace ostrel::rfterm {

// Cut: the mark of a cut row, which the tty makes stand out.
enum class Style : unsigned char { Plain, Bold, Reverse, Underline, Cut };

constexpr char kCutMark = '>';

struct Cell {
    char ch = ' ';
    Style style = Style::Plain;
    friend bool operator==(const Cell&, const Cell&) = default;
};

class Screen {
public:
    Screen(int cols, int rows);

    int cols() const { return cols_; }
    int rows() const { return rows_; }
    bool Contains(int col, int row) const { return col >= 0 && col < cols_ && row >= 0 && row < rows_; }

    void Clear();
    // Writes text from (col, row); characters outside the screen are dropped, those past
    // the right edge only after the row has noted them.
    void Put(int col, int row, std::string_view text, Style style);
    // Blanks `width` cells from (col, row), also past the right edge, and the marks of the
    // widgets that stand there; a width below 0 blanks to the end of the row.
    void Blank(int col, int row, int width = -1);

    // The widget `owner`, standing at column `from` of the row, holds text there that is not
    // shown: its mark stands in column `col` of the screen.
    void MarkWidget(int row, int owner, int from, int col);
    // The widget's marks go (it is erased, or drawn again).
    void UnmarkWidget(int row, int owner);

    // Whether the row shows a mark: text of it runs past the right edge, or a widget's is cut.
    bool Cut(int row) const;
    // The cell as shown: the last cell of a cut row is the mark.
    const Cell& At(int col, int row) const;
    std::string Row(int row) const;  // the row's characters, `cols` long
    std::vector<std::string> Rows() const;

    friend bool operator==(const Screen&, const Screen&) = default;

private:
    bool MarkedAt(int col, int row) const;  // inside the screen

    int cols_;
    int rows_;
    std::vector<Cell> cells_;
    struct WidgetMark {
        int from;  // the widget's column
        int col;   // the cell the mark stands in
        friend bool operator==(const WidgetMark&, const WidgetMark&) = default;
    };
    std::vector<std::set<long>> cut_;               // a row's columns past the edge that hold a non-blank character
    std::vector<std::map<int, WidgetMark>> marks_;  // a row's cut widgets, by widget number
};

// What a print attribute (a set of the kPrint bits of codes.h) asks for.
struct PrintEffect {
    bool clear_screen = false;
    bool clear_row = false;
    bool end_of_update = false;
    Style style = Style::Plain;
};
PrintEffect PrintEffectOf(int attribute);

}  // namespace ostrel::rfterm
