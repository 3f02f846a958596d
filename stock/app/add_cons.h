#pragma once
// Creating a consignment: its sale row, its one split and price group, and a carrier trip
// with its link to the consignment, all written together or not at all.

#include <cstdint>
#include <string>

#include "foundation/values/variant.h"

namespace ostrel::stock {

// A new consignment's SaleXID, drawn on its own before the transaction that writes the
// consignment: a draw inside it would be taken back with it, and another terminal would draw
// the same SaleXID, so that a look for this attempt's consignment by it could find that
// terminal's. Empty when none could be drawn (reported).
std::string NewSaleXID();

// What became of a consignment's rows.
enum class ConsWrite { Written, NumberInUse, NotWritten };

// Writes consignment saleXID. NumberInUse (not reported): another consignment holds the
// number, also one written meanwhile by another terminal. NotWritten: anything else stopped
// it (reported). Unless Written nothing of it is kept (nor the trip number drawn for it). The
// consignment number and its stream are the caller's, to commit with the consignment.
ConsWrite AddCons(const std::string& saleXID, int32_t toEntityID, int32_t carrierEntityID, int32_t deliverLocationID,
                  const std::string& saleRef, const DateValue& sentDate, int32_t saleRefStreamID);

// The owner's one trip number stream for the carrier; -1 when it has none, -2 when several.
int32_t GetSingleCarrierTripStreamID(int32_t carrierEntityID);

}  // namespace ostrel::stock
