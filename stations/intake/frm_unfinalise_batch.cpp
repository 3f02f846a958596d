#include "domain/batch.h"
#include "foundation/db/failure_watch.h"
#include "foundation/values/report.h"
#include "foundation/values/variant.h"
#include "platform/rfterm/terminal.h"
#include "stations/intake/screens.h"
#include "stations/intake/station_input.h"
#include "stations/intake/station_state.h"
#include "terminal/text/drop_list.h"
#include "terminal/text/rfw_global.h"

namespace ostrel::intake {

namespace {

// Finalised batches whose packing started or ended today by the server's date; only dates
// stored without a time of day match.
constexpr const char* kFinalisedTodayQuery =
    "SELECT BatchXID, BatchRef, EntityAnonRef, BlockNum, "
    "CAST(CAST(date_part('day', tblBatches.BatchPackStartDate) AS integer) AS varchar(2)) "
    "|| '/' || CAST(CAST(date_part('month', tblBatches.BatchPackStartDate) AS integer) AS varchar(2)) "
    "AS BatchPackStartDate, EntityListName "
    "FROM tblBatches INNER JOIN tblEntities ON tblBatches.GrowerEntityID = tblEntities.EntityID "
    "WHERE tblBatches.OwnerEntityID <> 0 "
    "AND (BatchPackStartDate = current_date OR BatchPackEndDate = current_date) "
    "AND BatchPackStatusStr = 'F' "
    "ORDER BY BatchRef";

// The batch's reference names the row: it is shown whole.
constexpr int16_t kBatchRefColumn = 1;

// Reopens the picked batch at once. The batch reports its own failures to the event log; a
// batch that could not be read (reported) is not touched.
void Unfinalise(const std::string& batchID) {
    clsBatch batch;
    if (!batch.LoadBatch(Variant(batchID).ToDouble())) return;
    batch.UnfinaliseBatch();
}

}  // namespace

void frmUnfinaliseBatch() {
    Trapped("frmUnfinaliseBatch", [] {
        clRFW_Global& rfw = clRFW_Global::Instance();
        RFSessionOK = true;
        rfterm::TerminalIO().PrintAt(0, 0, "[Unfinalise Batch]", 5);
        clRFW_TxtMultiDropList list;
        // A list that could not be read (reported) is not offered as empty: the menu comes back.
        const DbFailureWatch watch;
        list.Setup(kFinalisedTodayQuery, "", false, 0, 1, 13, false, "KEY:.", true, true,
                   {Variant(0), Variant(5), Variant(4), Variant(3), Variant(7), Variant(10)}, {kBatchRefColumn});
        if (watch.SawFailure()) return;
        while (RFSessionOK) {
            RFSessionOK = rfw.GetEventDetails_NoScan("", 0, 0, 0, "", 0);
            if (!RFSessionOK) break;
            list.ProcessInput();
            if (!ListTookEvent()) continue;
            if (Variant(rfw.LastInput).ToDouble() < 0) break;
            const std::string batchID = list.GetListIDVal();
            // Enter on an empty list names no batch: "." stays the way out.
            if (batchID.empty()) continue;
            Unfinalise(batchID);
            break;
        }
    });
}

}  // namespace ostrel::intake
