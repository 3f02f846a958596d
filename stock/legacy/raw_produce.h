#pragma once
// Stock control's raw produce: the pack-house raw produce line, whose bins are stock
// control's raw bins ("PCB" items), each under "B" and its BinID.

#include "domain/keyed_records.h"
#include "domain/raw_produce.h"
#include "stock/legacy/raw_bin.h"

namespace ostrel::stockgen {

class clsRawProduce : public ostrel::clsRawProduce {
public:
    KeyedRecords<clsRawBin> ProduceBins;

    // ProduceBins becomes the produce's "PCB" bins. True unless an error occurred (reported
    // as "LoadProduceBins()"; the bins read before it stay).
    bool LoadProduceBins();
};

}  // namespace ostrel::stockgen
