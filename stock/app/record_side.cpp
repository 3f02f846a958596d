/*
 * Lets pallet code treat consignments and transfers alike: each kind is a table of words and
 * functions, and the shared checks take one as their side. A holder is a record ID, "-1" when no
 * record of that kind has the pallet, or empty, which is handled as unknown. The checks show their
 * own messages, and those that return a bool mean "stop" by true, also when the state is unknown.
 */
#include "stock/app/record_side.h"

#include "foundation/db/failure_watch.h"
#include "foundation/values/variant.h"
#include "stock/app/membership.h"
#include "stock/app/membership_steps.h"
#include "stock/app/screens.h"
#include "stock/app/stock_lookups.h"
#include "terminal/widgets/message_boxes.h"

namespace ostrel::stock {
namespace {

// The sides store these functions and not the IDs, so a side built once still follows whichever
// record is current.
const std::string& CurrentSale() { return CurrentSaleXID; }
const std::string& CurrentTransfer() { return CurrentTransferXID; }

std::string SaleSent(const std::string& saleXID) { return RecordSentState(RecordKind::Sale, saleXID); }
std::string TransferSent(const std::string& stockTransferXID) {
    return RecordSentState(RecordKind::Transfer, stockTransferXID);
}

// Pallets added or removed can change the variety, so the stored one is read again along with the
// columns.
void RefreshSale() {
    MaintainSaleProduceDNColumns(CurrentSaleXID);
    CurrentSaleVarietyID = GetSaleVarietyID(CurrentSaleXID, CurrentSaleMode);
}

void RefreshTransfer() { MaintainStockTransferProduceDNColumns(CurrentTransferXID); }

}  // namespace

// The other side is stored as a function and not called here; calling it would make the two
// statics wait on each other's initialisation. Values are matched by position, so their order must
// follow the fields of RecordSide.
const RecordSide& SaleSide() {
    static const RecordSide side{"consignment",         "Consignment",        CurrentSale,
                                 GetSaleXIDFromItemXID, GetSaleDescription,   SaleSent,
                                 IsSalePalletConfirmed, RemovePalletFromSale, ConfirmSalePallet,
                                 UnconfirmSalePallet,   RefreshSale,          TransferSide};
    return side;
}

const RecordSide& TransferSide() {
    static const RecordSide side{"transfer",
                                 "Transfer",
                                 CurrentTransfer,
                                 GetStockTransferXIDFromItemXID,
                                 GetTransferDescription,
                                 TransferSent,
                                 IsTransferPalletConfirmed,
                                 RemovePalletFromStockTransfer,
                                 ConfirmPalletInTransfer,
                                 UnconfirmPalletInTransfer,
                                 RefreshTransfer,
                                 SaleSide};
    return side;
}

// The holder must be a real record ID, not "-1" or empty. removeWording only moves "other" to the
// second line.
void ShowPalletInOther(const RecordSide& side, const std::string& holder, bool removeWording) {
    const std::string word = side.word;
    const std::string description = side.description(holder) + " !";
    if (removeWording)
        widgets::ShowMessage(2, false, {Variant("Pallet in"), Variant("other " + word + " : "), Variant(description)});
    else
        widgets::ShowMessage(2, false, {Variant("Pallet in other"), Variant(word + " : "), Variant(description)});
}

// "S" is refused with a message, an empty state without one, and any other state is let through.
bool RefuseIfSent(const RecordSide& side) {
    const std::string state = side.sentState(side.current());
    if (state != "S") return state.empty();
    widgets::ShowMessage(2, false, {Variant(side.name), Variant("was sent !")});
    return true;
}

bool HeldByOtherKind(const RecordSide& side, const std::string& itemXID) {
    const RecordSide& other = side.other();
    const std::string holder = other.holderOf(itemXID);
    if (holder == "-1") return false;
    if (!holder.empty()) ShowPalletInOther(other, holder, false);
    return true;
}

// Looks for the reason in order: record sent, pallet in another record of this kind, then pallet
// in the other kind. If none applies, nothing is shown.
void ShowRefusedWrite(const RecordSide& side, const std::string& itemXID) {
    const DbFailureWatch watch;
    if (RefuseIfSent(side) || watch.SawFailure()) return;
    const std::string holder = side.holderOf(itemXID);
    if (holder.empty()) return;
    if (holder != "-1" && holder != side.current())
        ShowPalletInOther(side, holder, false);
    else
        HeldByOtherKind(side, itemXID);
}

}  // namespace ostrel::stock
