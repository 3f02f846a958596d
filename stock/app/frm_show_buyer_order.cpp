// The buyer order a consignment's supplier order is tied to, shown read-only over the
// consignment menu: its reference, the buyer, and its lines with what stock is to give and
// what remains.

#include "foundation/db/failure_watch.h"
#include "foundation/db/gen2_sql_runners.h"
#include "stock/app/buyer_order_lines.h"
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

// Follows a consignment to its supplier order and on to the buyer order, reads the two heading
// texts, then lays the lines over the current screen until Back or a lost terminal. One failure
// watch spans the whole run, so each check also covers the reads before it. Nothing is written to
// the database.
widgets::clRFW_Screen BuyerOrderScreen;

// A null result becomes empty text, so a heading may show just its label; the caller asks its
// watch whether a read failed.
std::string TextOf(const std::string& sql) {
    const Variant value = gen2::ReturnRec(sql);
    return value.IsNull() ? "" : value.ToText();
}

// Draws into whatever CurrentWidgets points to at the call, so the overlay has to be set up first.
void BuildBuyerOrder(const std::string& orderRef, const std::string& buyerRef, widgets::clRFW_ButtonMenu& back,
                     widgets::clRFW_MultiDropList& lines, const std::string& buyerOrderXID) {
    rfterm::WidgetCollection& w = *CurrentWidgets;
    const int16_t cols = widgets::TermCols;
    CreateLabel(0, 0, cols, 0, "[Show Buyer Order Lines]", w, kJustifyOwn);
    CreateLabel(0, 2, cols, 0, "Order: " + orderRef, w, kJustifyOwn);
    CreateLabel(0, 3, cols, 0, "Buyer: " + buyerRef, w, kJustifyOwn);
    BuildBuyerOrderLines(buyerOrderXID, "Var", false, back, lines);
}

}  // namespace

// A look-up that failed (reported) says nothing of the orders, and shows no empty order: the
// menu comes back.
void frmShowBuyerOrder(const std::string& saleXID) {
    const DbFailureWatch watch;
    const std::string orderXID = GetOrderXIDFromSaleXID(saleXID);
    if (watch.SawFailure()) return;
    if (orderXID.empty()) {
        widgets::ShowMessage(2, false, {Variant("Consignment not"), Variant("linked to"), Variant("supplier order !")});
        return;
    }
    const std::string buyerOrderXID = GetBuyerOrderXIDFromOrderXID(orderXID);
    if (watch.SawFailure()) return;
    if (buyerOrderXID.empty()) {
        widgets::ShowMessage(2, false, {Variant("Supplier order"), Variant("not linked to"), Variant("buyer order !")});
        return;
    }
    // The buyer order is itself a row of tblOrders, so its id is matched against OrderXID.
    const std::string orderRef = TextOf("SELECT OrderRef FROM tblOrders WHERE OrderXID=" + IdSql(buyerOrderXID));
    const std::string buyerRef =
        TextOf("SELECT ToEntityRef FROM v_Order_VitalData WHERE OrderXID=" + IdSql(buyerOrderXID));
    if (watch.SawFailure()) return;

    // Declared before the widgets, so it is destroyed after them on every way out, the early
    // return below included.
    const OverlayScreen overlay(BuyerOrderScreen, "WScrSBO");
    widgets::clRFW_ButtonMenu back;
    widgets::clRFW_MultiDropList lines;
    BuildBuyerOrder(orderRef, buyerRef, back, lines, buyerOrderXID);
    if (watch.SawFailure()) return;

    widgets::clRFW_Global& rfw = widgets::clRFW_Global::Instance();
    bool running = true;
    // A local flag ends the wait; ScreenActive is not touched here.
    while (running && TermSessionOK) {
        ReadScreenEvent();
        if (!TermSessionOK) break;
        // The list takes its input, but no picked row is tested for, so only Back closes the
        // screen.
        lines.ProcessInput(*CurrentWidgets);
        back.ProcessInput();
        if (TextEquals(rfw.LastInputTypeStr, widgets::kMarkerButtonMenu) && TextEquals(rfw.LastInput, "BACK"))
            running = false;
    }
}

}  // namespace ostrel::stock
