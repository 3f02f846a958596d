#pragma once
// Pallets with their lines, and the writes that open and close them as the packers and stock
// control send them: for the tests and the benchmark of the open-pallet marker
// (db/49_open_pallets.sql), which set these writes against each other in real sessions.

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/pg_connection.h"

namespace ostrel::testsupport {

// A line of a pallet: its summary, holding one produce row of a product type, sold or not.
struct PalletLine {
    int64_t summary;
    int64_t produce;
    std::string type;  // "PMU", "PMF", "RWU" ...
    bool sold;
};

// The rows of a pallet (an item of the status) with its lines.
std::string PalletRowsSql(int64_t pallet, const std::string& status, const std::vector<PalletLine>& lines);
// A packer's commit putting a new line onto a pallet: produce, summary and their links.
std::string NewLineSql(int64_t pallet, const PalletLine& line);

namespace palletwrites {

// Stock control adding the pallet to a consignment: the pallet claimed, its lines marked sold.
std::string Sell(int64_t pallet);
// Stock control taking it off again (RemovePalletFromSale): its lines unsold.
std::string TakeBackSale(int64_t pallet);
// One line's sale mark.
std::string SellLine(int64_t summary);
std::string TakeBackLine(int64_t summary);
// The packers' whole-pallet move: both pallets locked, every line of the source onto the
// destination.
std::string MoveWholePallet(int64_t destination, int64_t source);
// A line moved onto another pallet.
std::string MoveLine(int64_t summary, int64_t destination);
std::string SetProduceType(int64_t produce, const std::string& type);
std::string SetItemStatus(int64_t item, const std::string& status);
// The look that takes a closed pallet out of the marker: true when it did.
std::string Forget(int64_t pallet);

}  // namespace palletwrites

// Turns the marker's triggers off or on again (a figure without them, or rows written behind
// their back).
void SetOpenPalletTriggers(const PgConnection& db, bool on);

}  // namespace ostrel::testsupport
