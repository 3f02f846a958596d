/*
 * Keeps a character grid in which each cell also knows which text wrote it, so that printing over
 * part of a message can take away the rest of it. cells_ and texts_ run in parallel by Index,
 * while cut_ and marks_ hold, per row, what could not be shown. Writing goes through Put or Print
 * into Write; reading goes through At, which lays the cut marks over the stored cells without
 * changing them. Callers that move or redraw text therefore never have to restore a character from
 * under a mark.
 */
#include "platform/rfterm/screen.h"

#include <algorithm>

#include "platform/rfterm/codes.h"

namespace ostrel::rfterm {

// Sizes below 1 become 1, so there is always a last column. cells_ is sized from cols_ and rows_,
// and texts_ from cells_, so the declaration order of these members matters.
Screen::Screen(int cols, int rows)
    : cols_(std::max(cols, 1)),
      rows_(std::max(rows, 1)),
      cells_(static_cast<std::size_t>(cols_) * static_cast<std::size_t>(rows_)),
      texts_(cells_.size(), 0),
      cut_(static_cast<std::size_t>(rows_)),
      marks_(static_cast<std::size_t>(rows_)) {}

// last_text_ is left to run on, so a number given before the clearing is not given again after it.
void Screen::Clear() {
    std::fill(cells_.begin(), cells_.end(), Cell{});
    std::fill(texts_.begin(), texts_.end(), 0);
    for (auto& columns : cut_) columns.clear();
    for (auto& marks : marks_) marks.clear();
}

void Screen::Put(int col, int row, std::string_view text, Style style) {
    if (row < 0 || row >= rows_) return;
    // Put and Print share one counter and differ by sign: if Put makes the third text it gets -3,
    // and a Print after it gets 4. The sign is what keeps a later Print from removing this text as
    // a whole.
    Write(col, row, text, style, -++last_text_);
}

void Screen::Print(int col, int row, std::string_view text, Style style) {
    if (row < 0 || row >= rows_) return;
    const long end = static_cast<long>(col) + static_cast<long>(text.size());
    // Old prints go before the new text is written, while their cells still carry their numbers.
    // With "HELLO WORLD" at column 0, printing "BYE" there leaves just "BYE"; printing one
    // character at column 5 covers only the blank, so both words stay.
    for (const TextId covered : TextsIn(row, col, static_cast<int>(std::min<long>(end, cols_)), true))
        Remove(row, covered);
    Write(col, row, text, style, ++last_text_);
}

void Screen::Write(int col, int row, std::string_view text, Style style, TextId id) {
    const long end = static_cast<long>(col) + static_cast<long>(text.size());
    // Gathered before the loop, which overwrites the very numbers that tell whose cells are being
    // covered.
    const std::vector<TextId> covered = TextsIn(row, col, static_cast<int>(std::min<long>(end, cols_)), false);
    std::map<long, TextId>& beyond = cut_[static_cast<std::size_t>(row)];
    for (std::size_t i = 0; i < text.size(); ++i) {
        const long c = static_cast<long>(col) + static_cast<long>(i);
        // On a 20-column row, "ABCDE" at column 18 shows 'A' and 'B' and notes columns 20, 21 and
        // 22. A blank past the edge erases an older note there, just as it would cover an older
        // character.
        if (c >= cols_) {
            if (text[i] == ' ') {
                beyond.erase(c);
            } else {
                beyond.insert_or_assign(c, id);
            }
            continue;
        }
        if (c < 0) continue;
        cells_[Index(static_cast<int>(c), row)] = Cell{text[i], style};
        texts_[Index(static_cast<int>(c), row)] = id;
    }
    DropCutOfHidden(row, covered);
}

// A negative col is clipped for the cells but still counts towards the width: column -2 with width
// 5 blanks cells 0 to 2.
void Screen::Blank(int col, int row, int width) {
    if (row < 0 || row >= rows_) return;
    const int from = std::max(col, 0);
    const int to = width < 0 ? cols_ : std::min(cols_, col + width);
    const std::vector<TextId> covered = TextsIn(row, from, to, false);
    for (int c = from; c < to; ++c) {
        cells_[Index(c, row)] = Cell{};
        texts_[Index(c, row)] = 0;
    }
    std::map<long, TextId>& beyond = cut_[static_cast<std::size_t>(row)];
    const auto first = beyond.lower_bound(col);
    beyond.erase(first, width < 0 ? beyond.end() : beyond.lower_bound(static_cast<long>(col) + width));
    // Widget marks go by the column the widget stands at, not by the cell its mark is shown in.
    std::erase_if(marks_[static_cast<std::size_t>(row)], [&](const auto& mark) {
        const int from = mark.second.from;
        return from >= col && (width < 0 || static_cast<long>(from) < static_cast<long>(col) + width);
    });
    // Needed even when the blanking stops at the edge: if "ABCDE" at column 18 of 20 loses cells
    // 18 and 19, nothing of it shows any more, so its notes for columns 20 to 22 must go too.
    DropCutOfHidden(row, covered);
}

// Each number is listed once, in the order first met from the left; the range is clipped to the
// row.
std::vector<Screen::TextId> Screen::TextsIn(int row, int from, int to, bool printsWithText) const {
    std::vector<TextId> found;
    for (int c = std::max(from, 0); c < std::min(to, cols_); ++c) {
        const TextId id = texts_[Index(c, row)];
        if (id == 0 || (printsWithText && (id < 0 || cells_[Index(c, row)].ch == ' '))) continue;
        if (std::find(found.begin(), found.end(), id) == found.end()) found.push_back(id);
    }
    return found;
}

// Goes by number, not by character, so a text of which just a space is left still counts as
// showing.
bool Screen::Shows(int row, TextId id) const {
    for (int c = 0; c < cols_; ++c) {
        if (texts_[Index(c, row)] == id) return true;
    }
    return false;
}

// Cells that a later text has taken over carry that text's number and are left alone.
void Screen::Remove(int row, TextId id) {
    for (int c = 0; c < cols_; ++c) {
        if (texts_[Index(c, row)] != id) continue;
        cells_[Index(c, row)] = Cell{};
        texts_[Index(c, row)] = 0;
    }
    std::erase_if(cut_[static_cast<std::size_t>(row)], [&](const auto& column) { return column.second == id; });
}

// What a text holds past the edge is marked only while some of it shows on the row: once
// others cover all of it, its mark goes with it.
void Screen::DropCutOfHidden(int row, const std::vector<TextId>& texts) {
    std::map<long, TextId>& beyond = cut_[static_cast<std::size_t>(row)];
    for (const TextId id : texts) {
        if (!Shows(row, id)) std::erase_if(beyond, [&](const auto& column) { return column.second == id; });
    }
}

void Screen::MarkWidget(int row, int owner, int from, int col) {
    if (row < 0 || row >= rows_ || col < 0 || col >= cols_) return;
    // One mark per widget and row: marking the same owner again replaces its earlier mark.
    marks_[static_cast<std::size_t>(row)].insert_or_assign(owner, WidgetMark{from, col});
}

void Screen::UnmarkWidget(int row, int owner) {
    if (row >= 0 && row < rows_) marks_[static_cast<std::size_t>(row)].erase(owner);
}

bool Screen::Cut(int row) const {
    if (row < 0 || row >= rows_) return false;
    const auto r = static_cast<std::size_t>(row);
    return !cut_[r].empty() || !marks_[r].empty();
}

// Indexes the row unchecked, so the caller must have tested the position with Contains, as At
// does.
bool Screen::MarkedAt(int col, int row) const {
    const auto r = static_cast<std::size_t>(row);
    if (col == cols_ - 1 && !cut_[r].empty()) return true;
    return std::any_of(marks_[r].begin(), marks_[r].end(), [&](const auto& mark) { return mark.second.col == col; });
}

const Cell& Screen::At(int col, int row) const {
    // The blank and the mark are static because At returns a reference, which has to outlive the
    // call.
    static const Cell kOutside;
    static const Cell kMark{kCutMark, Style::Cut};
    if (!Contains(col, row)) return kOutside;
    if (MarkedAt(col, row)) return kMark;
    return cells_[static_cast<std::size_t>(row * cols_ + col)];
}

std::string Screen::Row(int row) const {
    std::string text;
    text.reserve(static_cast<std::size_t>(cols_));
    for (int c = 0; c < cols_; ++c) text += At(c, row).ch;
    return text;
}

std::vector<std::string> Screen::Rows() const {
    std::vector<std::string> rows;
    for (int r = 0; r < rows_; ++r) rows.push_back(Row(r));
    return rows;
}

PrintEffect PrintEffectOf(int attribute) {
    PrintEffect effect;
    effect.end_of_update = (attribute & kPrintEndUpdate) != 0;
    effect.clear_screen = (attribute & kPrintClearScreen) != 0;
    effect.clear_row = (attribute & kPrintClearRow) != 0;
    // Highlight wins over the title style: clear-screen with text gives Bold, the same with
    // highlight gives Reverse, and text alone stays Plain.
    if ((attribute & kPrintHighlight) != 0) {
        effect.style = Style::Reverse;
    } else if (effect.clear_screen && (attribute & kPrintText) != 0) {
        effect.style = Style::Bold;  // a screen's title, which opens the screen
    }
    return effect;
}

// Compares through At, marks included. The defaulted == also compares text numbers, so printing
// the same words twice makes two screens unequal there but the same here.
bool Screen::ShowsSameAs(const Screen& other) const {
    if (cols_ != other.cols_ || rows_ != other.rows_) return false;
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < cols_; ++c)
            if (!(At(c, r) == other.At(c, r))) return false;
    return true;
}

}  // namespace ostrel::rfterm
