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

}  // namespace ostrel::stock
