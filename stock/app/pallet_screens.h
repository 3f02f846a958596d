#pragma once
// The pallet work of a consignment or transfer: the action screens and their rules, the
// buyer-order line selection, and the pallet lists.

#include <string>

#include "foundation/tables/cl_list.h"

namespace ostrel::stock {

// Scan or type pallets one after another and act on each with the code ("ADD", "ADDCONF",
// "REMOVE", "CONFIRM", "UNCONFIRM"; "FIND" only shows the pallet).
void frmConsPalletAction(const std::string& actionCode, const std::string& title);
void frmTransferPalletAction(const std::string& actionCode, const std::string& title);

// One action on the pallet with that reference for the current consignment or transfer.
void DoConsPalletAction(const std::string& actionCode, const std::string& palletRef, const std::string& title);
void DoTransferPalletAction(const std::string& actionCode, const std::string& palletRef);

// Adds a free pallet to the consignment, through the buyer order line the operator picks when
// the consignment serves a buyer order; confirms it too for "ADDCONF". True when the pallet
// was added.
bool frmSelectBuyerOrderLine(const std::string& saleXID, const std::string& itemXID, const std::string& palletRef,
                             const std::string& actionCode);

// The pallets of the list (ItemXIDs joined with ", ", not empty) by brand and size, with the
// mode's action on the picked pallet: "LISTPALLETS" remove, "LISTUNCONF" confirm,
// "LISTUNCONS" add, "LISTSUMM" the produce summed over all of them.
void frmConsPalletList(const std::string& mode, const std::string& title, const std::string& palletList,
                       const std::string& actionCaption);
void frmTransferPalletList(const std::string& mode, const std::string& title, const std::string& palletList,
                           const std::string& actionCaption);

// The consignment and transfer menus' pallet entries (the action screens and the lists) for
// the chosen code; false when the code is none of them.
bool ConsignmentPalletWork(const std::string& code);
bool TransferPalletWork(const std::string& code);

// Takes every row whose field 0 is the value (case ignored) out of the list.
void RemoveListRowsByValue(clList& list, const std::string& value);

}  // namespace ostrel::stock
