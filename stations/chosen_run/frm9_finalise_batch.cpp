/*
 * Changes the active batch. A batch that is already active is first offered for finalising, then
 * the operator picks from the owner's open batches. The answer goes into ActiveBatchXID and
 * ActiveBatchRef together, which the menu and the packing code read. If the loop ends without an
 * answer from the list, both keep their earlier values.
 */
#include <string>

#include "foundation/db/gen2_sql_runners.h"
#include "foundation/db/sql_literal.h"
#include "foundation/session/refused_tone.h"
#include "foundation/session/startup.h"
#include "foundation/values/helpers.h"
#include "foundation/values/report.h"
#include "platform/rfterm/terminal.h"
#include "stations/chosen_run/chosen_run.h"
#include "stations/chosen_run/chosen_state.h"
#include "stations/packer/packer_state.h"
#include "terminal/text/drop_list.h"
#include "terminal/text/event_decoding.h"
#include "terminal/text/gen2_rfw_global.h"

namespace ostrel::chosen_run {

namespace {

// Finalising sets the pack status only; the batch's figures are worked out elsewhere.
void OfferToFinalise(rfterm::TerminalIO& terminal) {
    terminal.PrintAt(0, 0, "Finalise Batch", 5);
    terminal.PrintAt(0, 2, "1 - Finalise Batch " + ActiveBatchRef + " ?", 9);
    terminal.PrintAt(0, 3, "2 - Don't Finalise", 25);
    const std::string answer = terminal.PromptInput("", 1, 0, 4, "", 0, 1);
    // Only "1" writes. Any other answer goes on to the list with the status unchanged.
    if (TextEquals(answer, "1", TextCompare::IgnoreCase))
        gen2::ODBC_RunSQL("UPDATE tblBatches SET BatchPackStatusStr='F'  WHERE BatchXID=" +
                          sql::Number(Variant(ActiveBatchXID)));
}

// The column order matters: the id comes first and the reference is column 1, as the list's set-up
// and GetListVal(1) expect. DISTINCT works on all four columns, so a batch with rows for two
// varieties would appear twice.
std::string OpenBatchesQuery() {
    return "SELECT DISTINCT BatchXID  ,BatchRef  ,GrowerEntityRef  , VarietyRef  FROM v_Batch_VitalData vB  WHERE "
           "OwnerEntityID=" +
           sql::Number(GetOwnerEntityID()) + " AND BatchPackStatusStr IN ('E','P')  ORDER BY BatchRef";
}

// The batch's reference names the row: it is shown whole.
constexpr int16_t kBatchRefColumn = 1;

clRFW_TxtMultiDropList& BatchList() {
    static clRFW_TxtMultiDropList list;
    return list;
}

}  // namespace

void frm9_FinaliseBatch() {
    Trapped("frm9_FinaliseBatch", [] {
        rfterm::TerminalIO terminal;
        if (!ActiveBatchXID.empty()) OfferToFinalise(terminal);

        terminal.PrintAt(0, 0, "Select Batch", 5);
        clRFW_TxtMultiDropList& list = BatchList();
        // Filled again on each visit, and after the finalise question: the query asks only for
        // status E or P, which a batch just set to F no longer has.
        list.Setup(OpenBatchesQuery(), "", false, 0, 1, 12, false, "KEY:.", true, true,
                   {Variant(0), Variant(5), Variant(10), Variant(8)}, {kBatchRefColumn});
        gen2::clRFW_Global& rfw = gen2::clRFW_Global::Instance();
        bool chosen = false;
        while (packer::RFSessionOK && !chosen) {
            packer::RFSessionOK = rfw.GetEventDetails();
            // The list must handle the event before its type is tested below, as only the
            // multi-list marker counts as an answer.
            list.ProcessInput();
            if (!TextEquals(rfw.LastInputTypeStr, kMarkerMultiList, TextCompare::IgnoreCase)) {
                // The list's arrows are its own: it sounds where there is no row to go to.
                if (packer::RFSessionOK && !IsListArrow(rfw.LastInputTypeStr, rfw.LastInput)) PlayRefusedTone();
                continue;
            }
            chosen = true;
            // "." leaves the list with -1: no batch is active afterwards.
            if (list.ListContents.GetTotalCount() == 0 || Variant(rfw.LastInput).ToLong() < 0) {
                ActiveBatchXID.clear();
                ActiveBatchRef.clear();
            } else {
                ActiveBatchXID = list.GetListIDVal();
                ActiveBatchRef = list.GetListVal(1);
            }
        }
    });
}

}  // namespace ostrel::chosen_run
