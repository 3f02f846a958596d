#pragma once
// Creating a consignment: its sale row, its one split and price group, and a carrier trip
// with its link to the consignment, all written together or not at all.

#include <cstdint>
#include <string>

#include "foundation/values/variant.h"

namespace ostrel::stock {

// The new consignment's SaleXID; empty when anything stopped it, and then nothing of it is
// kept (nor the trip number drawn for it). The consignment number and its stream are the
// caller's, already committed.
std::string AddCons(int32_t toEntityID, int32_t carrierEntityID, int32_t deliverLocationID, const std::string& saleRef,
                    const DateValue& sentDate, int32_t saleRefStreamID);

// The owner's one trip number stream for the carrier; -1 when it has none, -2 when several.
int32_t GetSingleCarrierTripStreamID(int32_t carrierEntityID);

}  // namespace ostrel::stock
