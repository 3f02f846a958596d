#include "domain/batch.h"
#include "domain/raw_bin.h"
#include "domain/raw_receival.h"
#include "foundation/session/error_box.h"
#include "foundation/values/report.h"
#include "platform/rfterm/terminal.h"
#include "stations/intake/raw_bin_scan.h"
#include "stations/intake/screens.h"
#include "stations/intake/station_input.h"
#include "terminal/text/rfw_global.h"

namespace ostrel::intake {

namespace {

using OptionalBatch = std::optional<clsBatch>;

// What one scan did: the screen goes on, ends with the batch it made, or ends without one.
struct ScanOutcome {
    bool ends = false;
    OptionalBatch batch;
};

void PrintPassLines(rfterm::TerminalIO& terminal) {
    terminal.PrintAt(0, 2, "Scan raw bin", 1);
    terminal.PrintAt(0, 4, "1 - Manual Entry", 1);
    terminal.PrintAt(0, 5, ". - Finish", 17);
}

// The four refusals of a bin share their rows: the text on row 7, the key on row 9.
void ShowBinRefusal(const std::string& first, const std::string& second = "") {
    rfterm::TerminalIO terminal;
    terminal.PrintAt(0, 7, first, 9);
    if (!second.empty()) terminal.PrintAt(0, 8, second, 9);
    PressAnyKeyRefused(9, 25);
}

void ShowCreated(const clsRawReceival& receival, const clsBatch& batch) {
    rfterm::TerminalIO terminal;
    terminal.PrintAt(0, 0, "[Create New Batch]", 5);
    terminal.PrintAt(0, 2, "New Batch Created!", 1);
    terminal.PrintAt(0, 3, "Receival:" + receival.ReceivalNumber, 1);
    terminal.PrintAt(0, 4, "New Batch: " + batch.BatchRef, 1);
    PressAnyKey(6, 17);
}

// A new batch for the bin's receival with the bin in it. A receival or batch that fails
// ends the screen with no batch: a batch that was not written is never handed on.
ScanOutcome CreateBatchForBin(clsRawBin& bin) {
    clsRawReceival receival;
    if (!receival.LoadReceival(bin.ReceivalID) || !receival.DoesExist) {
        ShowBinRefusal("error loading receival");
        return {true, std::nullopt};
    }
    clsBatch batch;
    batch.SetReceivalInfo(receival);
    if (!batch.CreateBatch(&receival, &bin)) {
        ShowBinRefusal("error creating batch");
        return {true, std::nullopt};
    }
    ShowCreated(receival, batch);
    return {true, batch};
}

ScanOutcome HandleScan(const std::string& scanned) {
    rfterm::TerminalIO terminal;
    const std::optional<std::string> binNumber = RawBinNumberOf(scanned);
    if (!binNumber) {
        // The screen's keys are not offered while the message waits for any key.
        ClearRows(4, 5);
        terminal.PrintAt(0, 8, "Invalid barcode", 1);
        PressAnyKeyRefused(9, 17);
        return {};
    }
    terminal.PrintAt(0, 4, "", 9);
    terminal.PrintAt(0, 5, "Bin Number: " + *binNumber, 25);
    clsRawBin bin;
    // A bin that could not be looked up (reported) is neither found nor missing.
    if (!bin.LoadBin(*binNumber)) return {};
    if (!bin.DoesExist) {
        terminal.PrintAt(0, 7, "Bin not found", 17);
        PressAnyKeyRefused(8, 17);
        return {};
    }
    if (bin.BatchID > 0) {
        ShowBinRefusal("Bin already in ", "batch " + bin.BatchRef);
        return {};
    }
    if (bin.ReceivalID <= 0) {
        ShowBinRefusal("Bin not in a receival!");
        return {};
    }
    return CreateBatchForBin(bin);
}

}  // namespace

std::optional<clsBatch> frmNewBatch() {
    return Trapped("frmNewBatch", OptionalBatch(), [] {
        clRFW_Global& rfw = clRFW_Global::Instance();
        rfterm::TerminalIO terminal;
        terminal.PrintAt(0, 0, "[New Batch]", 5);
        // The screen's own flag: a lost terminal ends it, whatever the station's flag says.
        bool ok = true;
        bool keepGoing = true;
        OptionalBatch result;
        while (ok && keepGoing) {
            PrintPassLines(terminal);
            ok = rfw.GetEventDetails("", 0, 0, 0, "", 0);
            if (!ok) break;
            RefuseUnoffered("1.");
            if (KeyWas("1")) {
                terminal.PrintAt(0, 5, "", 9);
                ok = ReadTypedScan(4);
                if (!ok) break;
            }
            if (BarcodeWasRead()) {
                ScanOutcome outcome = HandleScan(rfw.LastInput);
                keepGoing = !outcome.ends;
                result = std::move(outcome.batch);
            }
            if (KeyWas(".")) keepGoing = false;
            ClearRows(2, 15);
        }
        return result;
    });
}

}  // namespace ostrel::intake
