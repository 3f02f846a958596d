/*
 * Fills a list of identifier and text rows, copies the texts into the terminal's menu object and
 * reads the operator's choice back from the shared event state. The calls build on each other: a
 * fill sets the items and the number width, ConfigureAndStoreMenu stores the menu under a name,
 * and CreateMenuPopup shows the menu of that name. After an event, InputMatch tells whether the
 * choice is this popup's, and only then do the getters with -1 refer to it.
 */
#include "terminal/widgets/popup_menu.h"

#include <algorithm>

#include "foundation/values/helpers.h"
#include "terminal/text/cell_text.h"
#include "terminal/text/popup_menu.h"
#include "terminal/widgets/factory_wrappers.h"
#include "terminal/widgets/rfw_global.h"
#include "terminal/widgets/rfw_screen.h"

namespace ostrel::widgets {

namespace {
// Column numbers within a row of items_.
enum ItemField : int16_t { kId = 0, kText = 1 };
}  // namespace

void clRFW_PopupMenu::ResetAndFillMenuFromSQL(const std::string& SQLSelect, bool ShowNumericIndex) {
    MenuObject.ResetMenu();
    NumericIndexWidth = 0;
    items_.AddRecordSet(false, SQLSelect);
    FillMenu(ShowNumericIndex, kMaxPopupItems);
}

void clRFW_PopupMenu::ResetAndFillMenuFromDelimList(const std::string& DelimList, bool ShowNumericIndex,
                                                    const std::string& DelimChar) {
    MenuObject.ResetMenu();
    NumericIndexWidth = 0;
    items_.AddDelimList(DelimList, 1, true, DelimChar);
    // One text a row: shown from column 1 and its own identifier in column 0.
    items_.CopyListCols(items_, {Variant(short{kId}), Variant(short{kId})});
    // No limit applies here; only the items of a query stop at kMaxPopupItems.
    FillMenu(ShowNumericIndex, INT32_MAX);
}

void clRFW_PopupMenu::FillMenu(bool ShowNumericIndex, int32_t limit) {
    const int32_t count = items_.GetTotalCount();
    // The width comes from the full count, not the limited one, so all numbers are equally long:
    // 12 items start with "01-", and 300 query rows run from "001-" to "251-".
    if (ShowNumericIndex) NumericIndexWidth = static_cast<int16_t>(std::to_string(count).size());
    for (int32_t r = 0; r < std::min(count, limit); ++r) {
        const std::string number = NumericIndexWidth != 0 ? ZeroPadNumber(r + 1, NumericIndexWidth) + "-" : "";
        const Variant* text = items_.PeekVal(r, kText);
        MenuObject.AddMenuItem(number + (text == nullptr ? std::string() : CellText(*text)));
    }
}

void clRFW_PopupMenu::ConfigureAndStoreMenu(const std::string& MenuName) {
    // The report does not stop the store: a longer name is kept and used whole.
    ReportLongTerminalName(MenuName, "Design Error: Please use a unique Menu Name of 8 characters or less !");
    MenuUniqueName = MenuName;
    MenuObject.StoreMenu(MenuUniqueName);
}

void clRFW_PopupMenu::RefreshMenu() {
    // Before ConfigureAndStoreMenu there is no name, and nothing is stored.
    if (!MenuUniqueName.empty()) MenuObject.StoreMenu(MenuUniqueName);
}

void clRFW_PopupMenu::CreateMenuPopup(int16_t Col, int16_t Row, int16_t Width, int16_t Height,
                                      const rfterm::WidgetCollection& WidgetCollection, int16_t InitialItem) {
    PopupObject = CreatePopup(Col, Row, Width, Height, MenuUniqueName, InitialItem, WidgetCollection);
    if (NumericIndexWidth != 0) {
        // One cell stays free between the two: a popup at column 2 with width 10 ends at column
        // 11, and the button stands at 13.
        KbdButton = CreateButton(Checked16(Col + Width + 1), Row, 1, 1, " ", WidgetCollection, kJustifyOwn);
    }
}

std::string clRFW_PopupMenu::GetMenuVal(int32_t index) {
    return PopupItemValue(items_, index, kText, clRFW_Global::Instance().LastInput);
}

std::string clRFW_PopupMenu::GetIDVal(int32_t index) {
    return PopupItemValue(items_, index, kId, clRFW_Global::Instance().LastInput);
}

int32_t clRFW_PopupMenu::GetSelectedIndex() {
    const int32_t found = items_.LocateVal({Variant(GetIDVal(-1)), Variant(short{kId})});
    // Turns the row, counted from 0, into an item number counted from 1, which leaves 0 free to
    // mean none.
    return found < 0 ? 0 : found + 1;
}

bool clRFW_PopupMenu::InputMatch() const {
    // The popup is tested first, so the answer is false before CreateMenuPopup. An event that a
    // widget has marked as taken fails too, since its type name is then the mark.
    const clRFW_Global& g = clRFW_Global::Instance();
    return PopupObject && TextEquals(g.LastInputTypeStr, "POPUP") && g.LastWidgetID == PopupObject.WidgetID();
}

}  // namespace ostrel::widgets
