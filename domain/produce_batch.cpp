/*
 * Reads the few columns of a batch that packed produce needs and works out where its produce is
 * stored. LoadBatch fetches the row by its key and, only when there is one, asks
 * BatchStoreLocationID for the location. That function tries up to three queries in turn and stops
 * at the first usable answer.
 */
#include "domain/produce_batch.h"

#include "foundation/db/gendb.h"
#include "foundation/db/record_set.h"
#include "foundation/db/sql_literal.h"
#include "foundation/values/helpers.h"
#include "foundation/values/report.h"

namespace ostrel {
namespace {

// The location read, or 0 when it is null, 1 or missing: the next source is asked then.
int32_t LocationOrNone(const std::string& sql) {
    const Variant v = ReturnRec(sql);
    if (v.IsNull() || v.IsEmpty()) return 0;
    const int32_t location = v.ToLong();
    return location == 1 ? 0 : location;
}

}  // namespace

int32_t BatchStoreLocationID(const std::string& batchID) {
    const std::string id = sql::Number(Variant(batchID));
    int32_t location = LocationOrNone(
        "SELECT LocationID  FROM tblSummLocation, tblSummBatch  WHERE "
        "tblSummLocation.SummaryXID = tblSummBatch.SummaryXID  AND BatchXID=" +
        id);
    // A location of 1 counts as no answer here: summaries that give 1 and a receival bound for
    // store 42 end in 42, because LocationOrNone turns the 1 into 0 and this query then runs.
    if (location == 0)
        location = LocationOrNone(
            "SELECT tblReceivals.ToStoreLocationID  FROM tblReceivals, tblSummReceivals, tblSummBatch  WHERE "
            "tblSummReceivals.SummaryXID = tblSummBatch.SummaryXID  AND tblReceivals.ReceivalXID = "
            "tblSummReceivals.ReceivalXID  AND BatchXID=" +
            id);
    if (location == 0)
        location = LocationOrNone(
            "SELECT tblReceivals.ToStoreLocationID  FROM tblReceivals, tblBatchesReceivals  WHERE "
            "tblReceivals.ReceivalXID = tblBatchesReceivals.ReceivalXID  AND BatchXID=" +
            id);
    return location == 0 ? 1 : location;
}

bool ProduceBatch::LoadBatch(double loadBatchID) {
    return Trapped("LoadBatch()", false, [&] {
        // Set ahead of the query, so BatchID names the batch asked for even when no row is found.
        BatchID = Variant(loadBatchID).ToText();
        RecordSet rs;
        rs.Open("SELECT BatchXID, BatchRef, GrowerEntityID FROM tblBatches WHERE BatchXID = " + sql::Number(BatchID),
                ODBC_Connection());
        if (rs.RecordCount() > 0) {
            rs.MoveFirst();
            BatchRef = nz(rs.Field("BatchRef"), Variant("")).ToText();
            GrowerEntityID = rs.Field("GrowerEntityID").ToLong();
            StoreLocationID = BatchStoreLocationID(BatchID);
            DoesExist = true;
        }
        return true;
    });
}

}  // namespace ostrel
