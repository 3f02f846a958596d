#pragma once
// Stock control's packed pallet: the pack-house pallet found by its code exactly as scanned,
// its produce keyed by ProduceXID with quantities from PackCount, failures posted to the
// event log.

#include "domain/packed_pallet.h"

namespace ostrel::stockgen {

class clsPackedPallet : public ostrel::clsPackedPallet {
public:
    clsPackedPallet() : ostrel::clsPackedPallet(RecordGeneration::StockControl) {}
};

}  // namespace ostrel::stockgen
