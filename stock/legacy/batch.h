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
    // The batch row, its calculation row and its link to the receival: all of them or none.
    bool CreateBatch(clsRawReceival& objReceival);
    // Reads the row but not its status: a loaded batch shows "P" and is not finalised.
    bool LoadBatchFromRecordset(const RecordSet& rsBatch) override;
    bool ValidateBatch() override { return true; }
    // Finalising and reopening here change the batch row only; the receivals keep their state.
    bool ChangeReceivalPackStatus(bool /*FinaliseReceival*/) override { return true; }
    bool FinaliseBatchCalculations() override;
};

}  // namespace ostrel::stockgen
