#include <optional>

#include "domain/batch.h"
#include "domain/raw_bin.h"
#include "domain/record_writes.h"
#include "foundation/session/error_box.h"
#include "foundation/values/report.h"
#include "foundation/values/variant.h"
#include "platform/rfterm/terminal.h"
#include "stations/intake/bin_added_to_open.h"
#include "stations/intake/raw_bin_scan.h"
#include "stations/intake/screens.h"
#include "stations/intake/station_input.h"
#include "stations/intake/station_state.h"
#include "terminal/text/rfw_global.h"

namespace ostrel::intake {

namespace {

// A batch takes only bins of its own grower, variety and block (the block in any letter case).
bool AdmitsBin(const clsBatch& batch, const clsRawBin& bin) {
    return bin.GrowerEntityID == batch.GrowerEntityID && bin.VarietyID == batch.VarietyID &&
           TextEquals(bin.BlockRef, batch.BlockNumber);
}

// A message waits for any key: the screen's captions above it ("1 - Manual Entry",
// ". - Finish") are not offered meanwhile, so they go first.
void ClearCaptions() { ClearRows(2, 3); }

void ShowRefusal(const std::string& first, const std::string& second) {
    rfterm::TerminalIO terminal;
    ClearCaptions();
    terminal.PrintAt(0, 5, first, 9);
    terminal.PrintAt(0, 6, second, 9);
    PressAnyKeyRefused(7, 17);
}

void ShowNotTaken(const char* text, int attribute) {
    ClearCaptions();
    rfterm::TerminalIO().PrintAt(0, 5, text, attribute);
    PressAnyKeyRefused(6, 17);
}

// Adds the scanned bin to the batch when it is free and admitted; a bin of this batch is
// passed over, a bin of another batch is never moved. A bin that could not be looked up
// (reported) is neither found nor missing; one that could not be added (reported) stays out
// of the batch.
void TakeScannedBin(clsBatch& batch, const std::string& scanned) {
    rfterm::TerminalIO terminal;
    const std::optional<std::string> binNumber = RawBinNumberOf(scanned);
    if (!binNumber) {
        ShowNotTaken("Invalid barcode", 1);
        return;
    }
    terminal.PrintAt(0, 4, "", 8);
    terminal.PrintAt(0, 5, "Bin Number: " + *binNumber, 17);
    clsRawBin bin;
    if (!bin.LoadBin(*binNumber)) return;
    if (!bin.DoesExist) {
        ShowNotTaken("Bin not found", 17);
    } else if (bin.BatchID <= 0) {
        if (AdmitsBin(batch, bin)) {
            // Admitted without a word, the screen as it was: taken all the same, no refusal.
            // A batch packed in full takes the bin too: it is still open for bins.
            if (!batch.AddRawBin(bin)) return;
            terminal.InputTaken();
            if (FullyPackedButOpen(batch)) {
                ClearCaptions();
                ShowBinAddedToOpen(batch, 6);
            }
        } else
            ShowRefusal("Can only add bins to batch", "same grower/variety/block");
    } else if (!TextEquals(SqlID(bin.BatchID), batch.BatchID)) {
        ShowRefusal("Bin already in ", "batch " + bin.BatchRef);
    }
}

enum class FinishAnswer { Leave, Stay, Lost };

// After ".": validate the batch and leave, or go back to the menu, or scan on.
FinishAnswer AskOnFinish(clsBatch& batch) {
    rfterm::TerminalIO terminal;
    terminal.PrintAt(0, 12, "1 - Validate Batch", 17);
    terminal.PrintAt(0, 13, ". - Main Menu", 17);
    const std::string answer = terminal.PromptInput("", 1, 20, 15, "", 0, 17);
    if (terminal.ReadLastError() != 0) return FinishAnswer::Lost;
    if (answer == ".") return FinishAnswer::Leave;
    if (answer == "1" && frmValidateBatch(batch)) return FinishAnswer::Leave;
    return FinishAnswer::Stay;
}

void ScanBins(clsBatch& batch) {
    clRFW_Global& rfw = clRFW_Global::Instance();
    rfterm::TerminalIO terminal;
    terminal.PrintAt(0, 0, "[Scan Bins - Batch " + batch.BatchRef + "]", 5);
    bool keepGoing = true;
    while (RFSessionOK && keepGoing) {
        terminal.PrintAt(0, 2, "1 - Manual Entry", 1);
        terminal.PrintAt(0, 3, ". - Finish", 17);
        RFSessionOK = rfw.GetEventDetails("", 0, 0, 0, "", 0);
        if (!RFSessionOK) break;
        RefuseUnoffered("1.");
        if (KeyWas("1")) {
            terminal.PrintAt(0, 3, "", 9);
            RFSessionOK = ReadTypedScan(2);
            if (!RFSessionOK) break;
        }
        if (BarcodeWasRead()) TakeScannedBin(batch, rfw.LastInput);
        if (KeyWas(".")) {
            const FinishAnswer answer = AskOnFinish(batch);
            if (answer == FinishAnswer::Lost) RFSessionOK = false;
            keepGoing = answer == FinishAnswer::Stay;
        }
        ClearRows(2, 15);
    }
}

}  // namespace

void frmScanBatchBin(clsBatch& objBatch) {
    Trapped("frmScanBatchBin", [&] { ScanBins(objBatch); });
    // Bins added before an error stay added, so the weight follows them on every way out.
    Trapped("frmScanBatchBin", [&] { objBatch.UpdateBatchWeightFromBins(); });
}

}  // namespace ostrel::intake
