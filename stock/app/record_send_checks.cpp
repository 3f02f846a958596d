// The menus' Send entry: a consignment is sent only when it holds pallets, is not a repack
// consignment and all its pallets are confirmed as loaded; a transfer likewise, without the
// repack test.

#include <vector>

#include "foundation/db/failure_watch.h"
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

// Each check reads its list first: a list that could not be read (reported) is neither empty
// nor without unconfirmed pallets, and the menu stays.
bool ConsignmentSendChosen() {
    const DbFailureWatch watch;
    const std::string pallets = GetSalePalletList(CurrentSaleXID);
    if (watch.SawFailure()) return true;
    if (mt(Variant(pallets))) return Refused({Variant("Consignment is empty !")});
    if (!CurrentSaleMode.empty()) return Refused({Variant("Cannot send"), Variant("repack consignment !")});
    const std::string unconfirmed = GetSaleUnconfirmedPalletList(CurrentSaleXID);
    if (watch.SawFailure()) return true;
    if (!mt(Variant(unconfirmed))) return Refused({Variant("Consignment still has"), Variant("unconfirmed pallets !")});
    return !frmSendConsignment();
}

bool TransferSendChosen() {
    const DbFailureWatch watch;
    const std::string pallets = GetStockTransferPalletList(CurrentTransferXID);
    if (watch.SawFailure()) return true;
    if (mt(Variant(pallets))) return Refused({Variant("Transfer is empty !")});
    const std::string unconfirmed = GetStockTransferUnconfirmedPalletList(CurrentTransferXID);
    if (watch.SawFailure()) return true;
    if (!mt(Variant(unconfirmed))) return Refused({Variant("Transfer still has"), Variant("unconfirmed pallets !")});
    return !frmSendTransfer();
}

}  // namespace ostrel::stock
