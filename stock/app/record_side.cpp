#include "stock/app/record_side.h"

#include "foundation/values/variant.h"
#include "stock/app/membership.h"
#include "stock/app/screens.h"
#include "stock/app/stock_lookups.h"
#include "terminal/widgets/message_boxes.h"

namespace ostrel::stock {
namespace {

const std::string& CurrentSale() { return CurrentSaleXID; }
const std::string& CurrentTransfer() { return CurrentTransferXID; }

bool ConfirmTransfer(const std::string&, const std::string& itemXID) { return ConfirmTransferPallet(itemXID); }
bool UnconfirmTransfer(const std::string&, const std::string& itemXID) { return UnconfirmTransferPallet(itemXID); }

void RefreshSale() {
    MaintainSaleProduceDNColumns(CurrentSaleXID);
    CurrentSaleVarietyID = GetSaleVarietyID(CurrentSaleXID, CurrentSaleMode);
}

void RefreshTransfer() { MaintainStockTransferProduceDNColumns(CurrentTransferXID); }

}  // namespace

const RecordSide& SaleSide() {
    static const RecordSide side{"consignment",      CurrentSale,           GetSaleXIDFromItemXID,
                                 GetSaleDescription, IsSalePalletConfirmed, RemovePalletFromSale,
                                 ConfirmSalePallet,  UnconfirmSalePallet,   RefreshSale};
    return side;
}

const RecordSide& TransferSide() {
    static const RecordSide side{"transfer",
                                 CurrentTransfer,
                                 GetStockTransferXIDFromItemXID,
                                 GetTransferDescription,
                                 IsTransferPalletConfirmed,
                                 RemovePalletFromStockTransfer,
                                 ConfirmTransfer,
                                 UnconfirmTransfer,
                                 RefreshTransfer};
    return side;
}

void ShowPalletInOther(const RecordSide& side, const std::string& holder, bool removeWording) {
    const std::string word = side.word;
    const std::string description = side.description(holder) + " !";
    if (removeWording)
        widgets::ShowMessage(2, false, {Variant("Pallet in"), Variant("other " + word + " : "), Variant(description)});
    else
        widgets::ShowMessage(2, false, {Variant("Pallet in other"), Variant(word + " : "), Variant(description)});
}

void ShowRefusedAdd(const RecordSide& side, const std::string& itemXID) {
    const std::string holder = side.holderOf(itemXID);
    if (!holder.empty() && holder != "-1" && holder != side.current()) ShowPalletInOther(side, holder, false);
}

}  // namespace ostrel::stock
