#pragma once
// The terminal's screen: a grid of character cells, each with a style. Prints and widgets
// are drawn into it; the script backend reads it back, the tty backend shows it.
//
// Each text written is one piece of the screen: the cells remember which text they show.
// A print takes the place of the earlier prints whose text it covers: what they still show
// elsewhere on the row goes, so that no part of a text a message was printed over reads on
// beside it.
//
// A row whose non-blank text runs past the right edge shows kCutMark in its last cell, so
// that no cut figure reads as whole. The row keeps which of its columns past the edge hold
// text, and whose text it is, so that the mark goes when a later print blanks them, or once
// nothing of that text shows on the row any more, and stays while any is left.
// A widget whose text its box cannot show (or the screen's edge cuts) is noted on the row
// under its own number, with the cell its mark stands in: the mark stays while the widget
// is drawn so, whatever is drawn over that cell later.

#include <cstdint>
#include <map>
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
    // Writes text from (col, row) as a text of its own (a widget's, a prompt's field, a
    // menu's row); characters outside the screen are dropped, those past the right edge only
    // after the row has noted them.
    void Put(int col, int row, std::string_view text, Style style);
    // Writes a print's text as Put does, in place of every earlier print whose non-blank
    // characters it covers: the rest of such a print goes from the row, its text past the
    // edge too.
    void Print(int col, int row, std::string_view text, Style style);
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

    // Whether the two show the same cells, whichever prints or widgets wrote them.
    bool ShowsSameAs(const Screen& other) const;

    friend bool operator==(const Screen&, const Screen&) = default;

private:
    // Which text a cell shows: 0 none, above 0 a print's, below 0 another writing's.
    using TextId = std::int64_t;

    bool MarkedAt(int col, int row) const;  // inside the screen
    std::size_t Index(int col, int row) const {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(cols_) + static_cast<std::size_t>(col);
    }
    void Write(int col, int row, std::string_view text, Style style, TextId id);
    bool Shows(int row, TextId id) const;
    // The texts with a cell in [from, to) of the row; prints alone when `printsWithText`, and
    // only those showing a non-blank character there.
    std::vector<TextId> TextsIn(int row, int from, int to, bool printsWithText) const;
    void Remove(int row, TextId id);  // the text's cells blanked, its columns past the edge dropped
    void DropCutOfHidden(int row, const std::vector<TextId>& texts);

    int cols_;
    int rows_;
    std::vector<Cell> cells_;
    std::vector<TextId> texts_;  // by cell
    TextId last_text_ = 0;
    struct WidgetMark {
        int from;  // the widget's column
        int col;   // the cell the mark stands in
        friend bool operator==(const WidgetMark&, const WidgetMark&) = default;
    };
    std::vector<std::map<long, TextId>>
        cut_;  // a row's columns past the edge that hold a non-blank character, with its text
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
