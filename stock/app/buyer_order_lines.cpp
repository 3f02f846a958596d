/*
 * Opens a screen over the caller's by switching the shared CurrentScreen and CurrentWidgets for
 * the life of one object, and fills it with a buyer order's lines. The builder writes into
 * whatever CurrentWidgets points to, so the overlay object has to exist first. Overlays must end
 * in the reverse order of their opening, as each puts back the pointers it found.
 */
#include "stock/app/buyer_order_lines.h"

#include "platform/rfterm/terminal.h"
#include "stock/app/lookup_values.h"
#include "stock/app/screens.h"
#include "terminal/widgets/factory_wrappers.h"

namespace ostrel::stock {

OverlayScreen::OverlayScreen(widgets::clRFW_Screen& screen, const char* uniqueName)
    : caller_(widgets::CurrentScreen), callerWidgets_(CurrentWidgets) {
    // Still the caller's collection, which must not be null; after the switch below this would
    // draw the new screen's.
    CurrentWidgets->Draw();
    screen.SetScrUniqueName(uniqueName);
    widgets::CurrentScreen = &screen;
    CurrentWidgets = &screen.WidgetColl;
    rfterm::TerminalIO().RestoreScreen("TITLE");
    CurrentWidgets->RemoveAll();
    CurrentWidgets->Clear();
}

OverlayScreen::~OverlayScreen() {
    rfterm::TerminalIO terminal;
    terminal.RestoreScreen("TITLE");
    widgets::CurrentScreen = caller_;
    // Without a screen before this one, only the title is restored.
    if (caller_ != nullptr) terminal.RestoreScreen(caller_->ScrUniqueName());
    CurrentWidgets = callerWidgets_;
}

// A line with BuyerQty 100, OutsourceQty 20 and StockQty 30 shows Tot 80 and Rem 50; a null
// outsourced or stock quantity counts as 0.
void BuildBuyerOrderLines(const std::string& buyerOrderXID, const char* varietyHeading, bool pickable,
                          widgets::clRFW_ButtonMenu& back, widgets::clRFW_MultiDropList& lines) {
    rfterm::WidgetCollection& w = *CurrentWidgets;
    const char* headings[] = {varietyHeading, "Pack", "Grade", "Tot", "Rem"};
    const int16_t columns[] = {0, 8, 14, 20, 24};
    // Each column is the sum of the list widths before it (8, 8+6=14, 14+6=20, 20+4=24), so
    // columns and widths change together.
    for (size_t i = 0; i < 5; ++i) widgets::CreateLabel(columns[i], 4, 6, 0, headings[i], w, widgets::kJustifyOwn);
    back.Setup("KEY,   .,    BACK,    Back", w, 1, 13, 10, 2, 0, 1, 1, ",", "C", " - ");
    // The references come whole: the list's columns cut them, and mark where they do.
    lines.Setup(std::string("SELECT  ") +
                    " OrderProduceXID, VarietyRef, ItemTypeRef, "
                    "GradeRef, BuyerQty - isnull(OutsourceQty,0) as StockSourceQty, " +
                    " BuyerQty - isnull(OutsourceQty,0) - isnull(StockQty,0) as RemainQty " +
                    " FROM vfm_OrderProduceUnalloc_JAZ " + " WHERE BuyerOrderXID=" + IdSql(buyerOrderXID) +
                    " ORDER BY OrderProduceXID",
                "", !pickable, w, 0, 5, 8, false, true,
                {Variant(short{8}), Variant(short{6}), Variant(short{6}), Variant(short{4}), Variant(short{4})});
    lines.DisplayVals(w);
}

}  // namespace ostrel::stock
