#pragma once
// A menu written as one delimited text (four fields a row: "KEY" or "FKEY", the key, the
// row's code, the label) drawn as a grid of buttons. A row is chosen by touching its button
// or by its key; the choice reaches the screen through the event state: the mark
// "RFW_BUTTONMENU" and the row's code in LastInput.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/tables/cl_list.h"
#include "platform/rfterm/widgets.h"

namespace ostrel::widgets {

class clRFW_ButtonMenu {
public:
    // The index of the last row.
    int16_t ListRows = 0;
    // A row given for a function key answers to the plain key of its caption too: for a
    // screen that takes no typed references, whose function key may be one the terminal
    // keeps for itself (the tty's F2 types a barcode).
    bool KeysChooseFunctionRows = false;

    // Builds one button a row in WidgetCollection, filling a column downwards from
    // (TopLeftCol, TopLeftRow) and starting a new column after every ColBreakCount buttons
    // (0: one column). ButtonJust "C", "L" or "R" (any case) justifies the captions; a caption
    // is the key, KeyTextSeparator and the label.
    void Setup(const std::string& DelimStr, const rfterm::WidgetCollection& WidgetCollection, int16_t TopLeftCol,
               int16_t TopLeftRow, int16_t ButtonWidth, int16_t ButtonRowHeight, int16_t RowSpacing,
               int16_t ColBreakCount, int16_t ColSpacing, const std::string& DelimChar, const std::string& ButtonJust,
               const std::string& KeyTextSeparator);
    // Relabels every row with that code (the caption as given, not capitalised).
    void UpdateButtonLabel(const std::string& OptionIDStr, const std::string& NewLabel);
    // Takes the event just read when it chooses a row; the first matching row wins.
    void ProcessInput();

    const std::vector<rfterm::Widget>& Buttons() const { return buttons_; }

private:
    std::string Field(int16_t row, int16_t field) const;

    clList rows_;
    std::vector<rfterm::Widget> buttons_;
    std::string separator_;
};

}  // namespace ostrel::widgets
