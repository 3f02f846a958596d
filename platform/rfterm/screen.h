#pragma once
// The terminal's screen: a grid of character cells, each with a style. Prints and widgets
// are drawn into it; the script backend reads it back, the tty backend shows it.
//
// A row whose non-blank text runs past the right edge shows kCutMark in its last cell, so
// that no cut figure reads as whole. The row keeps which of its columns past the edge hold
// text, so that the mark goes when a later print blanks them and stays while any is left.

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
    // Blanks `width` cells from (col, row), also past the right edge; a width below 0 blanks
    // to the end of the row.
    void Blank(int col, int row, int width = -1);

    // Whether non-blank text of the row runs past the right edge.
    bool Cut(int row) const;
    // The cell as shown: the last cell of a cut row is the mark.
    const Cell& At(int col, int row) const;
    std::string Row(int row) const;  // the row's characters, `cols` long
    std::vector<std::string> Rows() const;

    friend bool operator==(const Screen&, const Screen&) = default;

private:
    int cols_;
    int rows_;
    std::vector<Cell> cells_;
    std::vector<std::set<long>> cut_;  // a row's columns past the edge that hold a non-blank character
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
