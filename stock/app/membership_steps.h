#pragma once
// The steps the membership writes share, run inside their transaction.

#include <string>

namespace ostrel::stock {

// Locks the pallet's item row, so that a second terminal adding the same pallet waits until
// the first has committed or rolled back, then tells whether holderSql (a statement naming
// another record that holds the pallet) finds nothing. False when the lock or the statement
// failed as well.
bool ClaimPallet(const std::string& itemXID, const std::string& holderSql);

// Sets the flags (a SET list of tblSummProduce) on every summary of the pallet.
bool MarkPalletSummaries(const std::string& itemXID, const std::string& flags);

// Takes the pallet, sold now, out of the packers' open-pallet marker (ForgetClosedPallet in
// db/49_open_pallets.sql), so that the marker does not grow with every pallet ever sold. The
// last step of the transaction that sold it: the look waits for no other terminal (a pallet
// one is working on stays, for a later look), and the transaction then writes only rows it
// holds already, so it adds no wait that could deadlock. False only when the statement failed.
bool ForgetPalletIfClosed(const std::string& itemXID);

}  // namespace ostrel::stock
