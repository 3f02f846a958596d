#include "terminal/text/button_menu.h"

#include <algorithm>
#include <vector>

#include "foundation/values/helpers.h"
#include "foundation/values/process_values.h"
#include "foundation/values/report.h"
#include "platform/os/trim.h"
#include "platform/rfterm/terminal.h"
#include "terminal/text/cell_text.h"
#include "terminal/text/rfw_global.h"

namespace ostrel {

namespace {
constexpr int16_t kFieldsPerOption = 4;

// The text cut after its last row that holds anything, rounded up to whole rows: the empty
// fields a trailing delimiter leaves beyond that would make a phantom row, while an empty
// label of the last row belongs to it.
std::string WithoutPhantomFields(const std::string& text, const std::string& delim) {
    if (delim.empty()) return text;
    std::vector<size_t> starts{0};
    for (size_t found = FindNoCase(text, delim); found != std::string::npos;
         found = FindNoCase(text, delim, found + delim.size()))
        starts.push_back(found + delim.size());
    auto field = [&](size_t i) {
        const size_t end = i + 1 < starts.size() ? starts[i + 1] - delim.size() : text.size();
        return std::string_view(text).substr(starts[i], end - starts[i]);
    };
    size_t filled = starts.size();
    while (filled > 0 && os::Trim(field(filled - 1)).empty()) --filled;
    const size_t kept = (filled + kFieldsPerOption - 1) / kFieldsPerOption * kFieldsPerOption;
    if (kept >= starts.size()) return text;
    return kept == 0 ? std::string() : text.substr(0, starts[kept] - delim.size());
}

}  // namespace

int16_t ReadMenuDefinition(clList& rows, const std::string& DelimStr, const std::string& DelimChar) {
    const std::string text = WithoutPhantomFields(DelimStr, DelimChar);
    rows.AddDelimList(text, kFieldsPerOption, true, DelimChar);
    // A menu's options are written in the program, a screenful: 16 bits hold them.
    const auto fields = static_cast<int16_t>(DelimStrCount(Variant(text), DelimChar));
    if (fields % kFieldsPerOption != 0) LogError("Incorrect menu formatting string - check commas");
    return static_cast<int16_t>((fields - 1) / kFieldsPerOption);
}

void clRFW_TxtButtonMenu::Setup(const std::string& DelimStr, int16_t TopLeftCol, int16_t TopLeftRow,
                                int16_t ButtonWidth, int16_t RowSpacing, int16_t ColBreakCount, int16_t ColSpacing,
                                bool NavModeOn, const std::string& DelimChar, const std::string& KeyTextSeparator) {
    ListRows = ReadMenuDefinition(options_, DelimStr, DelimChar);

    selected_ = 0;
    navMode_ = NavModeOn;
    topLeftCol_ = TopLeftCol;
    topLeftRow_ = TopLeftRow;
    buttonWidth_ = ButtonWidth;
    rowSpacing_ = RowSpacing;
    colBreakCount_ = ColBreakCount;
    colSpacing_ = ColSpacing;
    delimChar_ = DelimChar;
    keyTextSeparator_ = KeyTextSeparator;
    RenderMenu();
}

std::string clRFW_TxtButtonMenu::OptionText(int16_t option, OptionField field) const {
    return CellText(options_.ReadVal(option, field));
}

void clRFW_TxtButtonMenu::RenderMenu() {
    rfterm::TerminalIO terminal;
    int x = topLeftCol_;
    int y = topLeftRow_;
    // An empty definition holds no option to draw.
    for (int16_t i = 0; i <= ListRows && i < options_.GetTotalCount(); ++i) {
        const std::string text = OptionText(i, kKey) + keyTextSeparator_ + OptionText(i, kLabel);
        const int attribute = (navMode_ && i == selected_) ? rfterm::kPrintRowHighlight : rfterm::kPrintRow;
        terminal.PrintAt(x, y, text, attribute);
        y += 1 + rowSpacing_;
        if (colBreakCount_ != 0 && (i + 1) % colBreakCount_ == 0) {
            y = topLeftRow_;
            x += buttonWidth_ + colSpacing_;
        }
    }
    terminal.PrintAt(ScreenColCount + 1, 0, "", rfterm::kPrintEndUpdate);
}

int16_t clRFW_TxtButtonMenu::ProcessInput() {
    clRFW_Global& g = clRFW_Global::Instance();
    const int16_t options =
        static_cast<int16_t>(std::min<int32_t>(ListRows + 1, options_.GetTotalCount()));  // a screenful at most
    int16_t chosen = -1;

    if (navMode_) {
        if (IsFunctionKey(g, "UP")) {
            if (selected_ > 0) {
                --selected_;
                RenderMenu();
            }
        } else if (IsFunctionKey(g, "DOWN")) {
            if (selected_ < ListRows) {
                ++selected_;
                RenderMenu();
            }
        } else if (IsFunctionKey(g, "ENTER") && selected_ < options) {
            chosen = selected_;
        }
    }

    if (chosen < 0) {
        for (int16_t i = 0; i < options; ++i) {
            if (TextEquals(OptionText(i, kInputType), g.LastInputTypeStr) &&
                TextEquals(OptionText(i, kKey), g.LastInput)) {
                chosen = i;
                selected_ = i;
                break;
            }
        }
    }

    if (chosen >= 0) {
        const std::string code = OptionText(chosen, kCode);
        g.MarkEventTaken(kMarkerButtonMenu, false);  // the keyed text stays for the screen
        g.LastInput = code;
        // A key the menu took is a choice, not text typed on the screen: no Enter goes ahead
        // of the next function key or scan for it.
        rfterm::TerminalIO().EndTypedText();
    }
    return 0;
}

Variant clRFW_TxtButtonMenu::ResetSelectedItem() {
    selected_ = 0;
    return Variant();
}

}  // namespace ostrel
