/*
 * Creates a batch through the base class and links it to its receival in one transaction,
 * committed only when both steps succeed.
 */
#include "stock/legacy/batch.h"

#include "domain/raw_receival.h"
#include "foundation/db/transaction.h"
#include "foundation/values/error.h"
#include "foundation/values/report.h"

namespace ostrel::stockgen {

bool clsBatch::CreateBatch(clsRawReceival& objReceival) {
    return Trapped("CreateBatch()", false, [&] {
        DbTransaction work;
        if (!work.IsOpen()) throw AppError(kErrConnection, "No transaction could be begun");
        if (!ostrel::clsBatch::CreateBatch(&objReceival, nullptr)) return false;
        const bool linked = CreateLinkToReceival(objReceival);
        StoreLocationID = SetStoreLocationID();
        // The link failure was reported where it happened: the batch goes with it.
        if (!linked || !work.Commit()) {
            // The object may already count as existing after the base creation; with nothing
            // committed, no row stands behind it.
            DoesExist = false;
            return false;
        }
        return true;
    });
}

}  // namespace ostrel::stockgen
