// The menus' Send entry: a consignment is sent only when it holds pallets, is not a repack
// consignment and all its pallets are confirmed as loaded; a transfer likewise, without the
// repack test.

#include <vector>

#include "foundation/values/helpers.h"
#include "stock/app/membership.h"
#include "stock/app/screens.h"
#include "terminal/widgets/message_boxes.h"

namespace ostrel::stock {
namespace {

bool Refused(const std::vector<Variant>& lines) {
    widgets::ShowMessage(2, false, lines);
    return true;
}

}  // namespace

bool ConsignmentSendChosen() {
    if (mt(Variant(GetSalePalletList(CurrentSaleXID)))) return Refused({Variant("Consignment is empty !")});
    if (!CurrentSaleMode.empty()) return Refused({Variant("Cannot send"), Variant("repack consignment !")});
    if (!mt(Variant(GetSaleUnconfirmedPalletList(CurrentSaleXID))))
        return Refused({Variant("Consignment still has"), Variant("unconfirmed pallets !")});
    return !frmSendConsignment();
}

bool TransferSendChosen() {
    if (mt(Variant(GetStockTransferPalletList(CurrentTransferXID)))) return Refused({Variant("Transfer is empty !")});
    if (!mt(Variant(GetStockTransferUnconfirmedPalletList(CurrentTransferXID))))
        return Refused({Variant("Transfer still has"), Variant("unconfirmed pallets !")});
    return !frmSendTransfer();
}

}  // namespace ostrel::stock
