#pragma once
// Stock control's packed produce: the quantity is the produce's PackCount, finalising dates
// the pack, failures are posted to the event log.

#include "domain/packed_produce.h"

namespace ostrel::stockgen {

class clsPackedProduce : public ostrel::clsPackedProduce {
public:
    clsPackedProduce() : ostrel::clsPackedProduce(RecordGeneration::StockControl) {}
};

}  // namespace ostrel::stockgen
