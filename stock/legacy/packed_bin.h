#pragma once
// Stock control's packed bin: found by its number formatted with the bin stream, its total
// weight the weight of one produce line, counts started afresh, failures posted to the event
// log.

#include "domain/packed_bin.h"

namespace ostrel::stockgen {

class clsPackedBin : public ostrel::clsPackedBin {
public:
    clsPackedBin() : ostrel::clsPackedBin(RecordGeneration::StockControl) {}
};

}  // namespace ostrel::stockgen
