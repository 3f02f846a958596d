#pragma once
// A choice from a list of items on a widget terminal: the items, filled from a query
// (identifier and text a row), go into the terminal's menu object and are stored on the
// terminal under a short unique name; a popup widget shows that stored menu and the operator
// chooses on the terminal. The class tells whether an event came from its popup and reads the
// chosen item's text or identifier.

#include <cstdint>
#include <string>

#include "foundation/tables/cl_list.h"
#include "platform/rfterm/terminal.h"
#include "platform/rfterm/widgets.h"

namespace ostrel::widgets {

// At most this many items reach the terminal's menu; the rest stay readable by number.
inline constexpr int16_t kMaxPopupItems = 251;

class clRFW_PopupMenu {
public:
    rfterm::MenuObject MenuObject;
    rfterm::Widget PopupObject;
    // A one-cell button right of the popup when the items are numbered; nothing reads it here.
    rfterm::Widget KbdButton;
    // Digits of the item numbers; 0 when the items are not numbered.
    int16_t NumericIndexWidth = 0;
    std::string MenuUniqueName;

    void ResetAndFillMenuFromSQL(const std::string& SQLSelect, bool ShowNumericIndex = false);
    // One item a field of DelimList (spaces trimmed); each text is its own identifier.
    void ResetAndFillMenuFromDelimList(const std::string& DelimList, bool ShowNumericIndex = false,
                                       const std::string& DelimChar = ",");
    // Stores the menu under MenuName. A name over eight characters is a design error: it is
    // reported to the event log and refused (the menu is not stored under it).
    void ConfigureAndStoreMenu(const std::string& MenuName);
    // Stores the menu again under its name, after a refill.
    void RefreshMenu();
    void CreateMenuPopup(int16_t Col, int16_t Row, int16_t Width, int16_t Height,
                         const rfterm::WidgetCollection& WidgetCollection, int16_t InitialItem);
    // The text, or identifier, of item `index` (from 1; -1: the chosen item, whose number is
    // LastInput); "" for a number that names no item (0 or less, beyond the items, or a
    // LastInput that is no number).
    std::string GetMenuVal(int32_t index);
    std::string GetIDVal(int32_t index);
    // The number of the first item with the chosen item's identifier; 0 when none.
    int32_t GetSelectedIndex();
    // The event just read is this popup's choice.
    bool InputMatch() const;

private:
    void FillMenu(bool ShowNumericIndex, int32_t limit);
    clList items_;
};

}  // namespace ostrel::widgets
