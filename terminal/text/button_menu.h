#pragma once
// A menu of options drawn as text buttons in a grid of character cells. Each option is
// chosen by its input type and key ("KEY,1" or "FKEY,UP"), or, in navigation mode, by
// moving the highlight with the up and down keys and pressing enter. The chosen option's
// code reaches the screen through the shared event state.

#include <cstdint>
#include <string>

#include "foundation/tables/cl_list.h"
#include "foundation/values/variant.h"

namespace ostrel {

class clRFW_TxtButtonMenu {
public:
    // A name the screen may give the menu; not used here.
    std::string ListUniqueName;
    // The 0-based index of the last option.
    int16_t ListRows = 0;

    // DelimStr: four fields an option (input type, key, code, label), spaces around fields
    // trimmed, e.g. "KEY, 1, NEW, New Pallet,KEY, ., EXIT, Exit". Draws the menu.
    void Setup(const std::string& DelimStr, int16_t TopLeftCol, int16_t TopLeftRow, int16_t ButtonWidth,
               int16_t RowSpacing, int16_t ColBreakCount, int16_t ColSpacing, bool NavModeOn = false,
               const std::string& DelimChar = ",", const std::string& KeyTextSeparator = " - ");
    // Draws every option as key, separator and label; the highlight in navigation mode.
    void RenderMenu();
    // Handles the event in the shared event state. When an option is chosen, LastInputTypeStr
    // becomes "RFW_BUTTONMENU" and LastInput its code. Always 0.
    int16_t ProcessInput();
    // The highlight returns to the first option. Always Empty.
    Variant ResetSelectedItem();

private:
    enum OptionField : int16_t { kInputType = 0, kKey = 1, kCode = 2, kLabel = 3 };
    std::string OptionText(int16_t option, OptionField field) const;

    clList options_;
    int16_t selected_ = 0;
    bool navMode_ = false;
    int16_t topLeftCol_ = 0;
    int16_t topLeftRow_ = 0;
    int16_t buttonWidth_ = 0;
    int16_t rowSpacing_ = 0;
    int16_t colBreakCount_ = 0;
    int16_t colSpacing_ = 0;
    std::string delimChar_ = ",";
    std::string keyTextSeparator_ = " - ";
};

// Fills `rows` from a menu text of four fields a row (input type, key, code, label), split at
// DelimChar with the spaces around fields trimmed, and returns the index of the last row.
// Empty fields after the last row that has anything in it are dropped when they would only
// make a row of their own (a comma after the last row), so they make no phantom button; a
// last row whose label is empty keeps it. A field count that is still not a multiple of
// four is reported as
// "Incorrect menu formatting string - check commas" and the rows are kept as parsed. The
// reader of every generation of the button menus.
int16_t ReadMenuDefinition(clList& rows, const std::string& DelimStr, const std::string& DelimChar);

// The state of a text screen that the packers' menus keep beside their button menu.
struct clRFW_TxtScreen {
    bool ScrSaved = false;
    bool ScrJustSaved = false;
    std::string ScrUniqueName;
    bool ScreenActive = false;
    bool ScrRefresh = false;
};

}  // namespace ostrel
