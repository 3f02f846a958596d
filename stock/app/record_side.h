#pragma once
// What the consignment and the transfer twins of the pallet screens and rules differ in: the
// current record, its word in the messages, and the routines that read and write its
// pallets. One table for each side; the screens and rules take the side they serve.

#include <string>

namespace ostrel::stock {

struct RecordSide {
    const char* word;  // "consignment" or "transfer"
    const char* name;  // "Consignment" or "Transfer", first in a line
    const std::string& (*current)();
    std::string (*holderOf)(const std::string& itemXID);  // "-1" when none, "" when the read failed
    std::string (*description)(const std::string& recordXID);
    // Whether the record was sent; "" when the read failed.
    std::string (*sentState)(const std::string& recordXID);
    bool (*isConfirmed)(const std::string& recordXID, const std::string& itemXID);
    bool (*remove)(const std::string& recordXID, const std::string& itemXID);
    bool (*confirm)(const std::string& recordXID, const std::string& itemXID);
    bool (*unconfirm)(const std::string& recordXID, const std::string& itemXID);
    // Refreshes the record's description columns (and the consignment's variety).
    void (*refresh)();
    // The side of the other kind of record, which may hold a pallet instead.
    const RecordSide& (*other)();
};

const RecordSide& SaleSide();
const RecordSide& TransferSide();

// The three lines naming the other record that holds the pallet; REMOVE words them
// differently ("Pallet in" / "other consignment : ").
void ShowPalletInOther(const RecordSide& side, const std::string& holder, bool removeWording);
// A sent record is read, never changed: when the current record was sent, says so with the
// refusal tone and answers true; true too when its state could not be read (reported).
bool RefuseIfSent(const RecordSide& side);
// Whether a record of the other kind holds the pallet: true (after naming it) when one does,
// and when the read failed (reported).
bool HeldByOtherKind(const RecordSide& side, const std::string& itemXID);
// After a write that was not kept: when the record has been sent or another record now holds
// the pallet (another terminal was first), says so; any other failure has been reported.
void ShowRefusedWrite(const RecordSide& side, const std::string& itemXID);

}  // namespace ostrel::stock
