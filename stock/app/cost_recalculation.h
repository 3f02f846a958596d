#pragma once
// Working out a sent consignment's or transfer's costs again: the cost rows an earlier
// calculation left are deleted and this session's charge procedures are run over the
// cost-calculation views to write new ones. A consignment gets levies, packing and freight; a
// transfer gets freight only. What each charge comes to is the procedures' business.
//
// Calc points are the prefix followed by "O" and by "I" (the send passes "P": 'PO', 'PI').
// Each routine traps its own errors: the rest of that routine is skipped, its caller goes on.
// A statement the database refuses is reported by the runner and the next step runs.

#include <string>

#include "foundation/values/variant.h"

namespace ostrel::stock {

// Both give the empty text. Nothing happens for a record without a sent date.
std::string RecalcSaleCostsAndCharges(const std::string& saleXID, const std::string& calcPointPrefix);
std::string RecalcTransferCostsAndCharges(const std::string& stockTransferXID, const std::string& calcPointPrefix);

// Freight of the consignment or transfer and of its carrier trip, under the freight lock.
void SaleCarrierTripChargeCalcs(const std::string& saleXID, const std::string& calcPointPrefix,
                                const DateValue& sendDate);
void TransferCarrierTripChargeCalcs(const std::string& stockTransferXID, const std::string& calcPointPrefix,
                                    const DateValue& sendDate);
// The trip's flat and container freight at one calc point; kind "S" (any case) for a
// consignment's trip, anything else for a transfer's.
void CarrierTripChargeCalcs(const std::string& carrierTripXID, const std::string& calcPoint, const DateValue& sendDate,
                            const std::string& kind);

// The price group of the consignment's split '1'; "0" when it has none.
std::string GetSalePriceGroupXIDFromSaleXID(const std::string& saleXID);

// Named locks ("LEVY", "PACKING", "FREIGHT") over a cost calculation: always granted at once,
// nothing is held between calls.
bool ApplyCostLock(const std::string& lockName);
bool ReleaseCostLock();

}  // namespace ostrel::stock
