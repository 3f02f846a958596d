#pragma once
// Stock control's batch: created for a receival with its calculation row and its link to the
// receival, loaded as an open batch whatever its stored status, finalised without checks and
// without touching its receivals, and reconciled by the owner's mode exactly as set ("N" when
// none is, "R" recorded then), where a figure with nothing to divide by stops the finalising.

#include "domain/batch.h"

namespace ostrel {
class clsRawReceival;
}

namespace ostrel::stockgen {

class clsBatch : public ostrel::clsBatch {
public:
    clsBatch() : ostrel::clsBatch(RecordGeneration::StockControl) {}
    // The batch row, its calculation row and its link to the receival: all of them or none.
    bool CreateBatch(clsRawReceival& objReceival);
    bool FinaliseBatchCalculations() override;
};

}  // namespace ostrel::stockgen
