#pragma once
// Stock control's grower: found by identifier or anonymous reference like any other, its
// failures posted to the event log.

#include "domain/grower.h"

namespace ostrel::stockgen {

class clsGrower : public ostrel::clsGrower {
public:
    clsGrower() : ostrel::clsGrower(RecordGeneration::StockControl) {}
};

}  // namespace ostrel::stockgen
