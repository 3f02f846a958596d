#include "stock/legacy/batch.h"

#include "domain/raw_receival.h"
#include "domain/record_writes.h"
#include "foundation/db/sql_literal.h"
#include "foundation/db/transaction.h"
#include "foundation/values/error.h"
#include "foundation/values/report.h"

namespace ostrel::stockgen {

bool clsBatch::CreateBatch(clsRawReceival& objReceival) {
    return Trapped("CreateBatch()", false, [&] {
        DbTransaction work;
        if (!work.IsOpen()) throw AppError(kErrConnection, "No transaction could be begun");
        if (!ostrel::clsBatch::CreateBatch(&objReceival, nullptr)) return false;
        const std::string id = sql::Number(Variant(BatchID));
        // Stock control's batches take part in reconciliation.
        WriteRecord("UPDATE tblBatches SET IsExcludedRecon = 0 WHERE BatchXID = " + id);
        const bool linked = CreateLinkToReceival(objReceival);
        StoreLocationID = SetStoreLocationID();
        // The link failure was reported where it happened: the batch goes with it.
        if (!linked || !work.Commit()) {
            DoesExist = false;
            return false;
        }
        return true;
    });
}

bool clsBatch::LoadBatchFromRecordset(const RecordSet& rsBatch) {
    const std::string status = BatchPackStatus;
    const bool finalised = IsFinalised;
    ostrel::clsBatch::LoadBatchFromRecordset(rsBatch);
    BatchPackStatus = status;
    IsFinalised = finalised;
    return false;
}

}  // namespace ostrel::stockgen
