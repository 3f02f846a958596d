#include <optional>
#include <string>
#include <utility>

#include "domain/batch.h"
#include "domain/location.h"
#include "domain/raw_receival.h"
#include "foundation/db/transaction.h"
#include "foundation/session/refused_tone.h"
#include "foundation/values/report.h"
#include "foundation/values/variant.h"
#include "platform/rfterm/terminal.h"
#include "stations/intake/screens.h"
#include "stations/intake/station_input.h"
#include "stations/intake/station_state.h"
#include "terminal/text/rfw_global.h"
#include "terminal/text/wait_for_any_key_press.h"

namespace ostrel::intake {

namespace {

void PrintCreated(rfterm::TerminalIO& terminal, const clsRawReceival& receival) {
    terminal.PrintAt(0, 0, "[Create New Receival]", 5);
    terminal.PrintAt(0, 2, "New Receival Created!", 1);
    terminal.PrintAt(0, 3, "Receival number is: " + receival.ReceivalNumber, 1);
    terminal.PrintAt(0, 5, "Options:", 1);
    terminal.PrintAt(0, 6, "1 - Create a new batch", 1);
    terminal.PrintAt(0, 7, "2 - Add to existing batch", 1);
    terminal.PrintAt(0, 8, "3 - Batch later", 1);
    terminal.PrintAt(0, 9, ". - Return to main menu", 1);
}

// The receival joins the batch: the link, then the receival with the batch in its list. True
// when every statement of it ran.
bool LinkReceivalToBatch(clsRawReceival& receival, clsBatch& batch) {
    if (!batch.CreateLinkToReceival(receival)) return false;
    receival.SetBatchInfo(batch);
    if (!receival.SaveReceival()) return false;
    receival.FlagUpdateDenormalisedData();
    return true;
}

// The link and the receival's lists in one transaction, and with them the batch when one is
// created (CreateBatch then becomes part of it): all kept, or none. A batch on file without its
// receival would take no bin.
WorkOutcome WriteLink(clsRawReceival& receival, clsBatch& batch, bool createBatch) {
    DbTransaction work(DbTransaction::StatementFailure::EndsTheWork);
    if (!work.IsOpen()) return WorkOutcome::NotKept;
    if (createBatch && !batch.CreateBatch(&receival, nullptr)) return WorkOutcome::NotKept;
    if (!LinkReceivalToBatch(receival, batch) || !work.NoneFailed()) return WorkOutcome::NotKept;
    work.Commit();
    return work.Outcome();
}

// The batch of a write whose outcome was not known, loaded when it is on file (Kept); NotKnown
// while that cannot be read (reported).
WorkOutcome LookForBatch(const std::string& batchID, clsBatch& batch) {
    if (!batch.LoadBatch(Variant(batchID).ToDouble())) return WorkOutcome::NotKnown;
    return batch.DoesExist ? WorkOutcome::Kept : WorkOutcome::NotKept;
}

// Option 1's batch: looked for first when an earlier try's outcome was not known (batchNotKnown
// names it), so that confirming again never makes a second; else created with its link. What
// became of it, found on file where the COMMIT's answer was lost and the file can be read.
WorkOutcome NewLinkedBatch(clsRawReceival& receival, clsBatch& batch, std::string& batchNotKnown) {
    if (!batchNotKnown.empty()) {
        const WorkOutcome earlier = LookForBatch(batchNotKnown, batch);
        if (earlier != WorkOutcome::NotKept) return earlier;
        batchNotKnown.clear();
        batch = clsBatch();
    }
    batch.SetReceivalInfo(receival);
    const WorkOutcome written = WriteLink(receival, batch, true);
    if (written != WorkOutcome::NotKnown) return written;
    batchNotKnown = batch.BatchID;
    clsBatch found;
    const WorkOutcome onFile = LookForBatch(batchNotKnown, found);
    if (onFile != WorkOutcome::NotKnown) batchNotKnown.clear();
    if (onFile == WorkOutcome::Kept) batch = found;
    return onFile;
}

// Option 1; true when the batch was created and the option is taken. A batch that was not
// kept (its cause is logged), or whose outcome is not known yet, leaves the options open.
bool CreateBatchForReceival(rfterm::TerminalIO& terminal, clsRawReceival& receival, std::string& batchNotKnown) {
    clsBatch batch;
    if (NewLinkedBatch(receival, batch, batchNotKnown) != WorkOutcome::Kept) {
        terminal.PrintAt(0, 11, "error creating batch", 17);
        PressAnyKeyRefused(12, 17);
        terminal.PrintAt(0, 11, "", 9);
        terminal.PrintAt(0, 12, "", 25);
        return false;
    }
    terminal.PrintAt(0, 0, "New Batch Created!", 5);
    terminal.PrintAt(0, 3, "Receival:" + receival.ReceivalNumber, 1);
    terminal.PrintAt(0, 4, "New Batch: " + batch.BatchRef, 1);
    PressAnyKey(6, 17);
    return true;
}

// Option 2: taken whether or not a batch was chosen, and whether or not the link was kept (a
// failure shows the error box); the link and the receival's lists stand or fall together, and
// writing them again changes nothing.
void AddReceivalToChosenBatch(clsRawReceival& receival) {
    std::optional<clsBatch> batch = frmSelectBatch();
    if (batch) WriteLink(receival, *batch, false);
}

// A new receival whose write's outcome was not known: the next new receival looks for it on
// file before it books another.
std::optional<clsRawReceival>& ReceivalNotKnown() {
    static std::optional<clsRawReceival> receival;
    return receival;
}

}  // namespace

std::optional<clsRawReceival> frmNewReceival(clsLocation& objSite) {
    return Trapped("frmNewReceival", std::optional<clsRawReceival>{}, [&] {
        rfterm::TerminalIO terminal;
        clsRawReceival receival;
        if (ReceivalNotKnown()) receival = *std::exchange(ReceivalNotKnown(), std::nullopt);
        receival.ToStoreLocationID = objSite.SiteID;
        receival.ToStoreOnSiteLocationID = objSite.SiteID;
        if (!receival.CreateReceival()) {
            if (receival.OutcomeNotKnown) ReceivalNotKnown() = receival;
            terminal.PrintAt(0, 0, "[Create New Receival]", 5);
            terminal.PrintAt(0, 2, "Error creating receival!", 17);
            PlayRefusedTone();
            WaitForAnyKeyPress();
            return std::optional<clsRawReceival>{};
        }
        PrintCreated(terminal, receival);
        clRFW_Global& rfw = clRFW_Global::Instance();
        std::optional<clsRawReceival> result;
        bool done = false;
        std::string batchNotKnown;  // option 1's batch whose outcome was not known
        while (!done && RFSessionOK) {
            RFSessionOK = rfw.GetEventDetails_NoScan("", 0, 0, 0, "", 0);
            if (!RFSessionOK) break;
            const std::string& key = rfw.LastInput;
            if (key == "1") {
                // Set before the batch is tried, so that "." after a failure still returns it.
                result = receival;
                done = CreateBatchForReceival(terminal, receival, batchNotKnown);
                if (done) result = receival;
            } else if (key == "2") {
                AddReceivalToChosenBatch(receival);
                result = receival;
                done = true;
            } else if (key == "3") {
                result = receival;
                done = true;
            } else if (key == ".") {
                done = true;
            }
        }
        return result;
    });
}

}  // namespace ostrel::intake
