#pragma once
// What the consignment and the transfer twins of the pallet screens and rules differ in: the
// current record, its word in the messages, and the routines that read and write its
// pallets. One table for each side; the screens and rules take the side they serve.

#include <string>

namespace ostrel::stock {

struct RecordSide {
    const char* word;  // "consignment" or "transfer"
    const std::string& (*current)();
    std::string (*holderOf)(const std::string& itemXID);  // "-1" when none, "" when the read failed
    std::string (*description)(const std::string& recordXID);
    bool (*isConfirmed)(const std::string& recordXID, const std::string& itemXID);
    bool (*remove)(const std::string& recordXID, const std::string& itemXID);
    bool (*confirm)(const std::string& recordXID, const std::string& itemXID);
    bool (*unconfirm)(const std::string& recordXID, const std::string& itemXID);
    // Refreshes the record's description columns (and the consignment's variety).
    void (*refresh)();
};

const RecordSide& SaleSide();
const RecordSide& TransferSide();

// The three lines naming the other record that holds the pallet; REMOVE words them
// differently ("Pallet in" / "other consignment : ").
void ShowPalletInOther(const RecordSide& side, const std::string& holder, bool removeWording);
// After an addition that was not kept: when another record now holds the pallet (another
// terminal added it first), says so; any other failure has been reported already.
void ShowRefusedAdd(const RecordSide& side, const std::string& itemXID);

}  // namespace ostrel::stock
