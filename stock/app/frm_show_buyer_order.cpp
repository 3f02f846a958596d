// The buyer order a consignment's supplier order is tied to, shown read-only over the
// consignment menu: its reference, the buyer, and its lines with what stock is to give and
// what remains.

#include "foundation/db/gen2_sql_runners.h"
#include "platform/rfterm/terminal.h"
#include "stock/app/lookup_values.h"
#include "stock/app/screens.h"
#include "stock/app/stock_lookups.h"
#include "terminal/widgets/button_menu.h"
#include "terminal/widgets/display_settings.h"
#include "terminal/widgets/factory_wrappers.h"
#include "terminal/widgets/item_lists.h"
#include "terminal/widgets/message_boxes.h"
#include "terminal/widgets/rfw_global.h"

namespace ostrel::stock {
namespace {

using widgets::CreateLabel;
using widgets::kJustifyOwn;

widgets::clRFW_Screen BuyerOrderScreen;

std::string TextOf(const std::string& sql) {
    const Variant value = gen2::ReturnRec(sql);
    return value.IsNull() ? "" : value.ToText();
}

void BuildBuyerOrder(const std::string& orderRef, const std::string& buyerRef, widgets::clRFW_ButtonMenu& back,
                     widgets::clRFW_MultiDropList& lines, const std::string& buyerOrderXID) {
    rfterm::WidgetCollection& w = *CurrentWidgets;
    const int16_t cols = widgets::TermCols;
    CreateLabel(0, 0, cols, 0, "[Show Buyer Order Lines]", w, kJustifyOwn);
    CreateLabel(0, 2, cols, 0, "Order: " + orderRef, w, kJustifyOwn);
    CreateLabel(0, 3, cols, 0, "Buyer: " + buyerRef, w, kJustifyOwn);
    CreateLabel(0, 4, 6, 0, "Var", w, kJustifyOwn);
    CreateLabel(8, 4, 6, 0, "Pack", w, kJustifyOwn);
    CreateLabel(14, 4, 6, 0, "Grade", w, kJustifyOwn);
    CreateLabel(20, 4, 6, 0, "Tot", w, kJustifyOwn);
    CreateLabel(24, 4, 6, 0, "Rem", w, kJustifyOwn);
    back.Setup("KEY,   .,    BACK,    Back", w, 1, 13, 10, 2, 0, 1, 1, ",", "C", " - ");
    lines.Setup(std::string("SELECT  ") +
                    " OrderProduceXID, SUBSTRING(VarietyRef, 1, 8), SUBSTRING(ItemTypeRef, 1, 6), "
                    "SUBSTRING(GradeRef, 1, 6), BuyerQty - isnull(OutsourceQty,0) as StockSourceQty, " +
                    " BuyerQty - isnull(OutsourceQty,0) - isnull(StockQty,0) as RemainQty " +
                    " FROM vfm_OrderProduceUnalloc_JAZ " + " WHERE BuyerOrderXID=" + IdSql(buyerOrderXID) +
                    " ORDER BY OrderProduceXID",
                "", true, w, 0, 5, 8, false, true,
                {Variant(short{8}), Variant(short{6}), Variant(short{6}), Variant(short{4}), Variant(short{4})});
    lines.DisplayVals(w);
}

}  // namespace

void frmShowBuyerOrder(const std::string& saleXID) {
    const std::string orderXID = GetOrderXIDFromSaleXID(saleXID);
    if (orderXID.empty()) {
        widgets::ShowMessage(2, false, {Variant("Consignment not"), Variant("linked to"), Variant("supplier order !")});
        return;
    }
    const std::string buyerOrderXID = GetBuyerOrderXIDFromOrderXID(orderXID);
    if (buyerOrderXID.empty()) {
        widgets::ShowMessage(2, false, {Variant("Supplier order"), Variant("not linked to"), Variant("buyer order !")});
        return;
    }
    const std::string orderRef = TextOf("SELECT OrderRef FROM tblOrders WHERE OrderXID=" + IdSql(buyerOrderXID));
    const std::string buyerRef =
        TextOf("SELECT ToEntityRef FROM v_Order_VitalData WHERE OrderXID=" + IdSql(buyerOrderXID));

    CurrentWidgets->Draw();
    widgets::clRFW_Screen* caller = widgets::CurrentScreen;
    rfterm::WidgetCollection* callerWidgets = CurrentWidgets;
    rfterm::TerminalIO terminal;
    BuyerOrderScreen.SetScrUniqueName("WScrSBO");
    widgets::CurrentScreen = &BuyerOrderScreen;
    CurrentWidgets = &BuyerOrderScreen.WidgetColl;
    terminal.RestoreScreen("TITLE");
    CurrentWidgets->RemoveAll();
    CurrentWidgets->Clear();
    widgets::clRFW_ButtonMenu back;
    widgets::clRFW_MultiDropList lines;
    BuildBuyerOrder(orderRef, buyerRef, back, lines, buyerOrderXID);

    widgets::clRFW_Global& rfw = widgets::clRFW_Global::Instance();
    bool running = true;
    while (running && TermSessionOK) {
        ReadScreenEvent();
        if (!TermSessionOK) break;
        lines.ProcessInput(*CurrentWidgets);
        back.ProcessInput();
        if (TextEquals(rfw.LastInputTypeStr, widgets::kMarkerButtonMenu) && TextEquals(rfw.LastInput, "BACK"))
            running = false;
    }
    terminal.RestoreScreen("TITLE");
    widgets::CurrentScreen = caller;
    if (caller != nullptr) terminal.RestoreScreen(caller->ScrUniqueName());
    CurrentWidgets = callerWidgets;
}

}  // namespace ostrel::stock
