#pragma once
// A popup menu on the terminal: filled from a query (identifier and text a row) or from a
// delimited list of texts, stored on the terminal under a name with a position and size,
// and run; the choice reaches the screen through the shared event state, with the marker
// "RFW_POPUPMENU" and the chosen item's number (from 1; 0 when none was chosen).

#include <cstdint>
#include <string>

#include "foundation/tables/cl_list.h"
#include "platform/rfterm/terminal.h"

namespace ostrel {

class clRFW_TxtPopupMenu {
public:
    // The terminal's menu object.
    rfterm::MenuObject MenuObject;
    // 0, or the number of digits of the item count when items are numbered.
    int16_t NumericIndexWidth = 0;
    // The name under which the menu is stored on the terminal.
    std::string MenuUniqueName;
    // Kept for callers; not used here.
    int32_t SelectedIndex = 0;

    // Items from a query: column 0 the identifier, column 1 the text shown.
    void ResetAndFillMenuFromSQL(const std::string& SQLSelect, bool ShowNumericIndex = false);
    // Items from a delimited list of texts (spaces trimmed); each text is also its identifier.
    void ResetAndFillMenuFromDelimList(const std::string& DelimList, bool ShowNumericIndex = false,
                                       const std::string& DelimChar = ",");
    void ConfigureAndStoreMenu(const std::string& MenuName, int16_t Col, int16_t Row, int16_t Width, int16_t Height);
    // Stores the menu again after a refill.
    void RefreshMenu();
    // Runs the menu and returns the chosen item's number (from 1), 0 when the operator left
    // it without a choice or the session is lost.
    int32_t DoMenu();
    // The text, or the identifier, of item `index` (from 1; -1: the last choice); empty for
    // no item.
    std::string GetMenuVal(int32_t index = -1);
    std::string GetIDVal(int32_t index = -1);

private:
    enum ItemField : int16_t { kId = 0, kText = 1 };
    void FillMenu(bool ShowNumericIndex);
    std::string ItemValue(int32_t index, ItemField field) const;

    clList items_;
};

// Field `column` of item `index` (items numbered from 1) of a popup's item list; -1 stands
// for the item chosen last, whose number is `lastInput`. The empty text for a number that
// names no item: 0 or less (no choice; never the list's heading rows), beyond the items, or a
// lastInput that is no number. The readers of every generation of the popup menus.
std::string PopupItemValue(const clList& items, int32_t index, int16_t column, const std::string& lastInput);

}  // namespace ostrel
