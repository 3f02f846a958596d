#pragma once
// Stock control's line number, its failures posted to the event log.

#include "domain/line_number.h"

namespace ostrel::stockgen {

class clsLineNumber : public ostrel::clsLineNumber {
public:
    clsLineNumber() : ostrel::clsLineNumber(RecordGeneration::StockControl) {}
};

}  // namespace ostrel::stockgen
