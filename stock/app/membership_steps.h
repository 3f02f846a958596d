#pragma once
// The steps the membership writes share, run inside their transaction.

#include <string>

namespace ostrel::stock {

// The two kinds of record that hold pallets.
enum class RecordKind { Sale, Transfer };

// Locks the record's row against a send until the transaction ends, and tells whether it is
// still being loaded: a sent record is read, never changed. False when the statement failed
// as well.
bool RecordOpenForWork(RecordKind kind, const std::string& recordXID);

// "S" when the record was sent, "-" otherwise (a record not on file included), empty when
// the read failed.
std::string RecordSentState(RecordKind kind, const std::string& recordXID);
// "S" when a record of the kind with this reference (in any letter case) was sent, "-"
// otherwise, empty when the read failed.
std::string RecordOfRefSentState(RecordKind kind, const std::string& ref);

// Locks the unsent record and the pallet's item row, so that a second terminal adding the
// same pallet (to a record of either kind) waits until the first has committed or rolled
// back, then tells whether no record but this one holds the pallet. A pallet is in one record
// at most: what one record writes to its flags is never undone by another. False when a lock
// or a statement failed as well.
bool ClaimPallet(RecordKind kind, const std::string& recordXID, const std::string& itemXID);

// Locks the unsent record and the pallet's item row, then tells whether the record holds the
// pallet: a pallet is removed, confirmed and unconfirmed only by the record that holds it.
bool PalletHeldBy(RecordKind kind, const std::string& recordXID, const std::string& itemXID);

// Sets the flags (a SET list of tblSummProduce) on every summary of the pallet.
bool MarkPalletSummaries(const std::string& itemXID, const std::string& flags);

// Clears the flags of the pallet's summaries once no record holds it any more; a pallet that
// another record still holds keeps what that record wrote.
bool ClearPalletFlagsIfFree(const std::string& itemXID);

// Takes the pallet, sold now, out of the packers' open-pallet marker (ForgetClosedPallet in
// db/49_open_pallets.sql), so that the marker does not grow with every pallet ever sold. The
// last step of the transaction that sold it: the look waits for no other terminal (a pallet
// one is working on stays, for a later look), and the transaction then writes only rows it
// holds already, so it adds no wait that could deadlock. False only when the statement failed.
bool ForgetPalletIfClosed(const std::string& itemXID);

}  // namespace ostrel::stock
