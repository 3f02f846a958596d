/*
 * Turns a delimited text into a grid of buttons, and a touch or key press into the code of the
 * chosen row. Setup parses the text into rows_ and fills buttons_ in the same order, so one index
 * addresses a row and its button in the other methods. ProcessInput compares the event state
 * shared through clRFW_Global with the rows and writes the choice back into that state.
 */
#include "terminal/widgets/button_menu.h"

#include "foundation/values/variant.h"
#include "terminal/text/button_menu.h"
#include "terminal/text/cell_text.h"
#include "terminal/widgets/factory_wrappers.h"
#include "terminal/widgets/rfw_global.h"

namespace ostrel::widgets {

namespace {

// The values are field positions within a row of rows_, so their order has to follow the menu
// text.
enum RowField : int16_t { kInputType = 0, kKey = 1, kCode = 2, kLabel = 3 };

// Any other text, an empty one included, gives kJustifyOwn, and Setup then leaves the button's
// justification alone.
int16_t JustificationOf(const std::string& ButtonJust) {
    if (TextEquals(ButtonJust, "C")) return kJustifyCentre;
    if (TextEquals(ButtonJust, "L")) return kJustifyLeft;
    if (TextEquals(ButtonJust, "R")) return kJustifyRight;
    return kJustifyOwn;
}

}  // namespace

// A field the row does not have reads as empty text, so a short row still gets a button.
std::string clRFW_ButtonMenu::Field(int16_t row, int16_t field) const {
    const Variant* value = rows_.PeekVal(row, field);
    return value == nullptr ? std::string() : CellText(*value);
}

void clRFW_ButtonMenu::Setup(const std::string& DelimStr, const rfterm::WidgetCollection& WidgetCollection,
                             int16_t TopLeftCol, int16_t TopLeftRow, int16_t ButtonWidth, int16_t ButtonRowHeight,
                             int16_t RowSpacing, int16_t ColBreakCount, int16_t ColSpacing,
                             const std::string& DelimChar, const std::string& ButtonJust,
                             const std::string& KeyTextSeparator) {
    ListRows = ReadMenuDefinition(rows_, DelimStr, DelimChar);
    separator_ = KeyTextSeparator;
    buttons_.clear();
    const int16_t justification = JustificationOf(ButtonJust);
    int16_t col = TopLeftCol;
    int16_t row = TopLeftRow;
    // ListRows is an index, not a count, hence the <= here and in the other loops.
    for (int16_t i = 0; i <= ListRows; ++i) {
        const std::string caption = Field(i, kKey) + KeyTextSeparator + Field(i, kLabel);
        rfterm::Widget button = CreateButton(col, row, ButtonWidth, ButtonRowHeight, caption, WidgetCollection, -1);
        if (justification != kJustifyOwn) button.SetJustification(justification);
        buttons_.push_back(button);
        row = Checked16(row + ButtonRowHeight + RowSpacing);
        // With TopLeftRow 5, height 1, spacing 1 and ColBreakCount 3 the buttons stand at rows 5,
        // 7 and 9; the fourth starts the next column at row 5 again. The zero test also keeps the
        // remainder from dividing by 0.
        if (ColBreakCount != 0 && (i + 1) % ColBreakCount == 0) {
            col = Checked16(col + ButtonWidth + ColSpacing);
            row = TopLeftRow;
        }
    }
}

void clRFW_ButtonMenu::UpdateButtonLabel(const std::string& OptionIDStr, const std::string& NewLabel) {
    // The size test stops the loop when there are fewer buttons than rows, as before Setup, when
    // ListRows is 0 and buttons_ is empty.
    for (int16_t i = 0; i <= ListRows && i < static_cast<int16_t>(buttons_.size()); ++i) {
        if (TextEquals(Field(i, kCode), OptionIDStr)) {
            // Only the button changes: rows_ keeps the label it was read with.
            buttons_[static_cast<size_t>(i)].SetCaption(Field(i, kKey) + separator_ + NewLabel);
        }
    }
}

void clRFW_ButtonMenu::ProcessInput() {
    clRFW_Global& g = clRFW_Global::Instance();
    for (int16_t i = 0; i <= ListRows && i < static_cast<int16_t>(buttons_.size()); ++i) {
        const bool touched =
            TextEquals(g.LastInputTypeStr, "BUTTON") && g.LastWidgetID == buttons_[static_cast<size_t>(i)].WidgetID();
        const bool byCaption =
            KeysChooseFunctionRows && TextEquals(Field(i, kInputType), "FKEY") && TextEquals(g.LastInputTypeStr, "KEY");
        const bool keyed = (byCaption || TextEquals(g.LastInputTypeStr, Field(i, kInputType))) &&
                           TextEquals(g.LastInput, Field(i, kKey));
        if (touched || keyed) {
            // Copied first, because LastInput is about to change from the key or touch to the
            // row's code.
            const std::string code = Field(i, kCode);
            g.MarkEventTaken(kMarkerButtonMenu);
            g.LastInput = code;
            g.TakeTypedKeys();  // the key chose an entry: it is no typed text of this screen or the next
            return;
        }
    }
}

}  // namespace ostrel::widgets
