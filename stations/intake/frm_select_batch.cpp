#include "domain/batch.h"
#include "domain/pack_number.h"
#include "domain/raw_bin.h"
#include "domain/raw_receival.h"
#include "domain/record_writes.h"
#include "foundation/db/failure_watch.h"
#include "foundation/values/report.h"
#include "platform/rfterm/terminal.h"
#include "stations/intake/bin_added_to_open.h"
#include "stations/intake/raw_bin_scan.h"
#include "stations/intake/screens.h"
#include "stations/intake/station_input.h"
#include "stations/intake/station_state.h"
#include "terminal/text/drop_list.h"
#include "terminal/text/rfw_global.h"

namespace ostrel::intake {

namespace {

using OptionalBatch = std::optional<clsBatch>;

// Batches offered for packing, newest reference first; the start date shows as day/month.
constexpr const char* kBatchListQuery =
    "SELECT BatchXID, BatchRef, tblEntities.EntityRef AS GrowerRef, BlockNum, "
    "CAST(CAST(date_part('day', tblBatches.BatchPackStartDate) AS integer) AS varchar(2)) "
    "|| '/' || CAST(CAST(date_part('month', tblBatches.BatchPackStartDate) AS integer) AS varchar(2)) "
    "AS BatchPackStartDate, EntityListName "
    "FROM tblBatches "
    "INNER JOIN tblEntities ON tblBatches.GrowerEntityID = tblEntities.EntityID "
    "WHERE tblBatches.OwnerEntityID <> 0 "
    "AND BatchPackStatusStr IN ('P', 'R', 'E') "
    "AND tblBatches.GrowerEntityID<>6 "
    "ORDER BY BatchRef DESC";

// The batch's reference names the row: it is shown whole.
constexpr int16_t kBatchRefColumn = 1;

void SetUpBatchList(clRFW_TxtMultiDropList& list) {
    list.Setup(kBatchListQuery, "", false, 0, 1, 10, false, "KEY:.", true, true,
               {Variant(0), Variant(5), Variant(6), Variant(3), Variant(7)}, {kBatchRefColumn});
}

// A message on row 12 that waits for any key: the manual-entry caption above it is not
// offered meanwhile, so it goes first.
void ShowBelowEntry(const char* text, int textAttribute, int pressAttribute) {
    rfterm::TerminalIO terminal;
    terminal.PrintAt(0, 11, "", 9);
    terminal.PrintAt(0, 12, text, textAttribute);
    PressAnyKeyRefused(13, pressAttribute);
}

// A warning only: the batch is taken all the same.
void WarnWhenFullyPacked(const clsBatch& batch, int textAttribute, int pressAttribute) {
    if (batch.FractionFinished() < 0.98f) return;
    ShowBelowEntry("Batch fully packed!", textAttribute, pressAttribute);
}

// None when the batch could not be read (reported).
OptionalBatch LoadedBatch(double batchID) {
    clsBatch batch;
    if (!batch.LoadBatch(batchID)) return std::nullopt;
    return batch;
}

// The batch of the picked row; none for Enter on an empty list, which names no row, and for
// a batch that could not be read.
OptionalBatch PickedBatch(clRFW_TxtMultiDropList& list) {
    const std::string id = list.GetListIDVal();
    if (id.empty()) return std::nullopt;
    OptionalBatch batch = LoadedBatch(Variant(id).ToDouble());
    if (batch) WarnWhenFullyPacked(*batch, 9, 25);
    return batch;
}

void ShowRefusal(int16_t row, const char* text, int attribute) {
    rfterm::TerminalIO().PrintAt(0, row, text, attribute);
    PressAnyKeyRefused(static_cast<int16_t>(row + 1), 17);
}

// A refusal of this station's own over the manual-entry row, which it clears.
void ShowOwnRefusal(const char* text) {
    rfterm::TerminalIO().PrintAt(0, 11, text, 9);
    PressAnyKeyRefused(12, 25);
}

// A new batch for the bin's receival, holding the bin. A creation that failed has been
// reported by the batch: the operator is told and nothing is handed on.
OptionalBatch CreateBatchForBin(const clsRawReceival& receival, clsRawBin& bin) {
    rfterm::TerminalIO terminal;
    clsBatch batch;
    batch.SetReceivalInfo(receival);
    if (!batch.CreateBatch(&receival, &bin)) {
        ShowOwnRefusal("error creating batch");
        return std::nullopt;
    }
    terminal.PrintAt(0, 11, "Created batch " + batch.BatchRef, 17);
    terminal.PrintAt(0, 12, "and added bin", 17);
    PressAnyKey(13, 17);
    return batch;
}

enum class OpenBatchChoice { AddToOpen, CreateNew, None };

// Offers the receival's open batch for the bin: "1" adds the bin to it, "2" asks for a new
// batch, anything else (or a lost terminal) gives neither.
OpenBatchChoice AskAboutOpenBatch(const clsRawReceival& receival, clsBatch& openBatch, clsRawBin& bin) {
    rfterm::TerminalIO terminal;
    terminal.PrintAt(0, 11, "Bin receival " + receival.ReceivalNumber, 9);
    terminal.PrintAt(0, 12, "has open batch " + openBatch.BatchRef, 1);
    terminal.PrintAt(0, 13, "1 - Add bin to " + openBatch.BatchRef, 1);
    terminal.PrintAt(0, 14, "2 - Create new batch", 17);
    RFSessionOK = clRFW_Global::Instance().GetEventDetails("", 0, 0, 0, "", 0);
    // The question is answered: its keys are no longer offered while a message that follows
    // waits for any key.
    terminal.PrintAt(0, 14, "", 25);
    OpenBatchChoice choice = OpenBatchChoice::None;
    // A bin that could not be added (the failure has been shown) gives no batch.
    if (RFSessionOK && KeyWas("1") && openBatch.AddRawBin(bin)) {
        ShowBinAddedToOpen(openBatch, 11);
        choice = OpenBatchChoice::AddToOpen;
    } else if (RFSessionOK && KeyWas("2")) {
        choice = OpenBatchChoice::CreateNew;
    }
    return choice;
}

// What one scan (or typed bin) gives: the screen's result, whatever it is, unless a look-up
// failed (reported), which says nothing of the bin: the screen then waits for a scan again.
struct ScanOutcome {
    OptionalBatch batch;
    bool lookUpFailed = false;
};

ScanOutcome Decided(OptionalBatch batch) { return {std::move(batch), false}; }
ScanOutcome LookUpFailed() { return {std::nullopt, true}; }

// A bin in no batch: the open batch of its receival when the operator takes it, else a new
// batch. A bin of no receival has nothing to give a batch and is refused.
ScanOutcome BatchForFreeBin(clsRawBin& bin) {
    if (bin.ReceivalID <= 0) {
        ShowOwnRefusal("Bin not in a receival!");
        return Decided(std::nullopt);
    }
    const DbFailureWatch watch;
    clsRawReceival receival;
    receival.LoadReceival(bin.ReceivalID);
    const double openBatchID = QOR_SystemSubs::GetReceivalOpenBatchXID(SqlID(bin.ReceivalID));
    clsBatch openBatch;
    if (openBatchID > 0) openBatch.LoadBatch(openBatchID);
    if (watch.SawFailure()) return LookUpFailed();
    if (openBatchID > 0) {
        switch (AskAboutOpenBatch(receival, openBatch, bin)) {
            case OpenBatchChoice::AddToOpen: return Decided(openBatch);
            case OpenBatchChoice::None: return Decided(std::nullopt);
            case OpenBatchChoice::CreateNew: break;
        }
    }
    return Decided(CreateBatchForBin(receival, bin));
}

ScanOutcome BatchOfScannedBin(const std::string& scanned) {
    const std::optional<std::string> binNumber = RawBinNumberOf(scanned);
    if (!binNumber) {
        ShowRefusal(11, "Invalid barcode", 1);
        return Decided(std::nullopt);
    }
    clsRawBin bin;
    if (!bin.LoadBin(*binNumber)) return LookUpFailed();
    if (!bin.DoesExist) {
        ShowRefusal(11, "Bin not found", 17);
        return Decided(std::nullopt);
    }
    if (bin.BatchID <= 0) return BatchForFreeBin(bin);

    OptionalBatch batch = LoadedBatch(bin.BatchID);
    if (!batch) return LookUpFailed();
    if (batch->IsFinalised) {
        ShowBelowEntry("Bin in finalised batch!", 1, 17);
        return Decided(std::nullopt);
    }
    WarnWhenFullyPacked(*batch, 1, 17);
    return Decided(std::move(batch));
}

}  // namespace

std::optional<clsBatch> frmSelectBatch() {
    return Trapped("frmSelectBatch", OptionalBatch(), [] {
        clRFW_Global& rfw = clRFW_Global::Instance();
        rfterm::TerminalIO terminal;
        RFSessionOK = true;
        terminal.PrintAt(0, 0, "[Select or Scan Batch]", 5);
        clRFW_TxtMultiDropList list;
        // A list that could not be read (reported) is not offered: the menu comes back.
        const DbFailureWatch watch;
        SetUpBatchList(list);
        if (watch.SawFailure()) return OptionalBatch();
        while (RFSessionOK) {
            terminal.PrintAt(0, 11, "1 - manual barcode entry", 25);
            RFSessionOK = rfw.GetEventDetails("", 0, 0, 0, "", 0);
            if (!RFSessionOK) break;
            list.ProcessInput();
            RefuseUnoffered("1", true);
            if (ListTookEvent()) {
                if (Variant(rfw.LastInput).ToDouble() < 0) return OptionalBatch();
                if (OptionalBatch picked = PickedBatch(list)) return picked;
                continue;  // Enter on an empty list, or a batch that could not be read
            }
            if (KeyWas("1")) {
                rfw.InputBuffer.clear();  // the screen's key: no text keyed for the list
                RFSessionOK = ReadTypedScan(11);
                if (!RFSessionOK) break;
            }
            if (BarcodeWasRead()) {
                ScanOutcome outcome = BatchOfScannedBin(rfw.LastInput);
                if (!outcome.lookUpFailed) return std::move(outcome.batch);
            }
        }
        return OptionalBatch();
    });
}

}  // namespace ostrel::intake
