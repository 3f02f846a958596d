/*
 * Fills, stores and runs a terminal menu, and turns the chosen number back into an item's text or
 * identifier. The rows of items_ and the entries of MenuObject are kept in the same order, since
 * the item number is the one link between them. Fill the menu, then configure and store it, then
 * run it. The choice goes into the shared LastInput, where the value getters find it.
 */
#include "terminal/text/popup_menu.h"

#include "foundation/values/helpers.h"
#include "terminal/text/cell_text.h"
#include "terminal/text/rfw_global.h"

namespace ostrel {

void clRFW_TxtPopupMenu::ResetAndFillMenuFromSQL(const std::string& SQLSelect, bool ShowNumericIndex) {
    MenuObject.ResetMenu();
    items_.AddRecordSet(false, SQLSelect);
    FillMenu(ShowNumericIndex);
}

void clRFW_TxtPopupMenu::ResetAndFillMenuFromDelimList(const std::string& DelimList, bool ShowNumericIndex,
                                                       const std::string& DelimChar) {
    MenuObject.ResetMenu();
    items_.AddDelimList(DelimList, 1, true, DelimChar);
    // One text a row: the text is shown from column 1 and is its own identifier in column 0.
    items_.CopyListCols(items_, {Variant(short{kId}), Variant(short{kId})});
    FillMenu(ShowNumericIndex);
}

void clRFW_TxtPopupMenu::FillMenu(bool ShowNumericIndex) {
    const int32_t count = items_.GetTotalCount();
    // 12 items give a width of 2 and prefixes "01-" to "12-"; 9 items give "1-" to "9-". Without
    // numbering the width is 0 and no prefix is added.
    NumericIndexWidth = ShowNumericIndex ? static_cast<int16_t>(std::to_string(count).size()) : int16_t{0};
    for (int32_t r = 0; r < count; ++r) {
        const std::string prefix = NumericIndexWidth != 0 ? ZeroPadNumber(r + 1, NumericIndexWidth) + "-" : "";
        MenuObject.AddMenuItem(prefix + CellText(items_.ReadVal(r, kText)));
    }
}

void clRFW_TxtPopupMenu::ConfigureAndStoreMenu(const std::string& MenuName, int16_t Col, int16_t Row, int16_t Width,
                                               int16_t Height) {
    MenuUniqueName = MenuName;
    MenuObject.SetMenuGeometry(Col, Row, Width, Height);
    MenuObject.StoreMenu(MenuUniqueName);
}

// Uses the name kept by ConfigureAndStoreMenu, so that must have run before.
void clRFW_TxtPopupMenu::RefreshMenu() { MenuObject.StoreMenu(MenuUniqueName); }

int32_t clRFW_TxtPopupMenu::DoMenu() {
    clRFW_Global& g = clRFW_Global::Instance();
    g.LastInputTypeStr = kMarkerPopupMenu;
    const int32_t choice = MenuObject.RunMenu(MenuUniqueName);
    g.MarkEventTaken(kMarkerPopupMenu, true);
    // MarkEventTaken leaves LastInput alone, so the choice is put there separately, for a later
    // lookup with index -1.
    g.LastInput = std::to_string(choice);
    return choice;
}

std::string clRFW_TxtPopupMenu::ItemValue(int32_t index, ItemField field) const {
    // Index -1 stands for the choice only until another event or widget overwrites the shared
    // LastInput.
    return PopupItemValue(items_, index, field, clRFW_Global::Instance().LastInput);
}

std::string PopupItemValue(const clList& items, int32_t index, int16_t column, const std::string& lastInput) {
    // The number read here still passes the range test below, so a lastInput of "0" or "-1" yields
    // the empty text.
    if (index == -1) index = SafeCLng(lastInput);
    // Item numbers count from 1; 0 is no choice.
    if (index < 1 || index > items.GetTotalCount() || column >= items.FieldCount()) return {};
    // Items count from 1 and rows from 0: item 3 is row 2.
    return CellText(items.ReadVal(index - 1, column));
}

std::string clRFW_TxtPopupMenu::GetMenuVal(int32_t index) { return ItemValue(index, kText); }

std::string clRFW_TxtPopupMenu::GetIDVal(int32_t index) { return ItemValue(index, kId); }

}  // namespace ostrel
