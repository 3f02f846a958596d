// Adding a free pallet to a consignment. When the consignment serves a buyer order through its
// supplier order, the order must take the pallet's produce type and the operator picks the
// line the pallet fills; the line link and the consignment link are kept together or not at
// all.

#include "foundation/db/failure_watch.h"
#include "foundation/db/gen2_sql_runners.h"
#include "foundation/db/transaction.h"
#include "foundation/values/helpers.h"
#include "stock/app/buyer_order_lines.h"
#include "stock/app/lookup_values.h"
#include "stock/app/membership.h"
#include "stock/app/pallet_screens.h"
#include "stock/app/record_side.h"
#include "stock/app/screens.h"
#include "stock/app/stock_lookups.h"
#include "stock/legacy/owner_flags.h"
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

// A pallet without produce rows counts as this produce type.
constexpr const char* kNoProduceType = "4";

widgets::clRFW_Screen LineSelectScreen;

struct OrderPath {
    std::string suppOrderXID;
    std::string buyerOrderXID;
    std::string produceTypeRef;
};

void Refuse(const char* first, const char* second, const char* third) {
    widgets::ShowMessage(2, false, {Variant(first), Variant(second), Variant(third)});
}

// The supplier and buyer orders and the pallet's produce type; false (after saying why) when
// the order cannot take the pallet. A look-up that failed (reported) says nothing of the
// orders: false, and nothing more is said.
bool OrderTakesPallet(const std::string& saleXID, const std::string& itemXID, OrderPath& path) {
    const DbFailureWatch watch;
    path.suppOrderXID = GetOrderXIDFromSaleXID(saleXID);
    if (watch.SawFailure()) return false;
    if (path.suppOrderXID.empty()) {
        Refuse("Consignment not", "linked to", "supplier order !");
        return false;
    }
    path.buyerOrderXID = GetBuyerOrderXIDFromOrderXID(path.suppOrderXID);
    if (watch.SawFailure()) return false;
    if (path.buyerOrderXID.empty()) {
        Refuse("Supplier order", "not linked to", "buyer order !");
        return false;
    }
    const std::string type =
        nz(gen2::ReturnRec(std::string("SELECT ProduceTypeID ") + " FROM tblProduce, tblSummProduce, tblSummItems " +
                           " WHERE tblProduce.ProduceXID=tblSummProduce.ProduceXID " +
                           " AND tblSummProduce.SummaryXID=tblSummItems.SummaryXID " +
                           " AND tblSummItems.ItemXID=" + IdSql(itemXID) + " ORDER BY tblSummItems.SummaryXID"),
           Variant(kNoProduceType))
            .ToText();
    path.produceTypeRef = TextOr("SELECT ProduceTypeRef  FROM tblProduceTypes  WHERE ProduceTypeID=" + IdSql(type), "");
    const Variant fits =
        gen2::ReturnRec(std::string("SELECT -1 ") + " FROM vfm_OrderProduceUnalloc_JAZ " +
                        " WHERE BuyerOrderXID=" + IdSql(path.buyerOrderXID) + " AND ProduceTypeID=" + IdSql(type));
    if (watch.SawFailure()) return false;
    if (fits.IsNull()) {
        widgets::ShowMessage(2, false, {Variant(path.produceTypeRef), Variant("not in"), Variant("buyer order !")});
        return false;
    }
    return true;
}

void BuildLineSelection(const OrderPath& path, const std::string& palletRef, widgets::clRFW_ButtonMenu& back,
                        widgets::clRFW_MultiDropList& lines) {
    rfterm::WidgetCollection& w = *CurrentWidgets;
    const int16_t cols = widgets::TermCols;
    CreateLabel(0, 0, cols, 0, "[Select Buyer Order Line]", w, kJustifyOwn);
    CreateLabel(0, 2, cols, 0, "Produce: " + path.produceTypeRef, w, kJustifyOwn);
    CreateLabel(0, 3, cols, 0, "Pallet: " + palletRef, w, kJustifyOwn);
    BuildBuyerOrderLines(path.buyerOrderXID, "Variety", true, back, lines);
}

// The line the operator picks; empty after Back or when the terminal is lost.
std::string ChooseLine(const OrderPath& path, const std::string& palletRef) {
    const OverlayScreen overlay(LineSelectScreen, "WScrAct");
    widgets::clRFW_ButtonMenu back;
    widgets::clRFW_MultiDropList lines;
    // Lines that could not be read (reported) are not offered as none.
    const DbFailureWatch watch;
    BuildLineSelection(path, palletRef, back, lines);
    if (watch.SawFailure()) return "";

    const widgets::clRFW_Global& rfw = widgets::clRFW_Global::Instance();
    std::string chosen;
    // The wait ends on a line, on Back, or when the terminal is lost.
    while (TermSessionOK) {
        ReadScreenEvent();
        if (!TermSessionOK) break;
        lines.ProcessInput(*CurrentWidgets);
        back.ProcessInput();
        if (TextEquals(rfw.LastInputTypeStr, widgets::kMarkerMultiList)) {
            chosen = lines.GetListIDVal();
            break;
        }
        if (TextEquals(rfw.LastInputTypeStr, widgets::kMarkerButtonMenu) && TextEquals(rfw.LastInput, "BACK")) break;
    }
    return chosen;
}

}  // namespace

bool frmSelectBuyerOrderLine(const std::string& saleXID, const std::string& itemXID, const std::string& palletRef,
                             const std::string& actionCode) {
    const bool orderPath = CurrentSaleMode.empty() && stockgen::QORLinked_SM_PK();
    OrderPath path;
    std::string line;
    if (orderPath) {
        if (!OrderTakesPallet(saleXID, itemXID, path)) return false;
        line = ChooseLine(path, palletRef);
        if (line.empty()) return false;
    }
    const bool confirm = TextEquals(actionCode, "ADDCONF");
    const bool added = RunInTransaction([&] {
        // The consignment link first: it waits for another terminal adding the same pallet.
        return AddPalletToSale(saleXID, itemXID) &&
               (!orderPath || AddPalletToBuyerOrder(path.buyerOrderXID, line, path.suppOrderXID, itemXID)) &&
               (!confirm || ConfirmSalePallet(saleXID, itemXID));
    });
    if (!added) {
        ShowRefusedWrite(SaleSide(), itemXID);
        return false;
    }
    MaintainSaleProduceDNColumns(saleXID);
    CurrentSaleVarietyID = GetSaleVarietyID(saleXID, CurrentSaleMode);
    return true;
}

}  // namespace ostrel::stock
