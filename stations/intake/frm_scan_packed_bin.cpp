#include <string>

#include "domain/barcode.h"
#include "domain/pack_number.h"
#include "foundation/db/failure_watch.h"
#include "foundation/db/gendb.h"
#include "foundation/db/sql_literal.h"
#include "foundation/session/error_box.h"
#include "foundation/values/helpers.h"
#include "foundation/values/process_values.h"
#include "foundation/values/report.h"
#include "platform/rfterm/terminal.h"
#include "stations/intake/batch_header.h"
#include "stations/intake/bin_entry.h"
#include "stations/intake/screens.h"
#include "stations/intake/station_input.h"
#include "terminal/text/rfw_global.h"

namespace ostrel::intake {

namespace {

// The screen's state for one call.
struct BinScan {
    explicit BinScan(clsBatch& objBatch) : batch(objBatch) {}
    clsBatch& batch;
    clsBarcode barcode;
    bool keepGoing = true;
    bool terminalOk = true;
    std::optional<clsPackedBin> bin;
};

void PrintPass(rfterm::TerminalIO& terminal, clsBatch& batch) {
    terminal.PrintAt(0, 0, "[Scan Bin]", 5);
    terminal.PrintAt(0, 2, "Scan the bin barcode...", 1);
    terminal.PrintAt(0, 4, "1 - Manual Entry", 1);
    terminal.PrintAt(0, 5, "2 - Finalise Batch Now", 1);
    PrintBatchHeader(terminal, batch, GrowerNamed::ByAnonymousReference);
    terminal.PrintAt(0, 6, ". - Cancel", 17);
}

void ShowMessage(rfterm::TerminalIO& terminal, int row, const char* text, int waitRow) {
    terminal.PrintAt(0, row, text, 1);
    PressAnyKeyRefused(static_cast<int16_t>(waitRow), 17);
}

// "1": the typed label stands for a scan of the same text, unless it is Enter alone.
void ManualEntry(rfterm::TerminalIO& terminal, BinScan& scan) {
    terminal.PrintAt(0, 4, "->", 9);
    terminal.PrintAt(0, 5, "", 9);
    terminal.PrintAt(0, 6, "", 25);
    if (!TakeTypedScan(4)) scan.terminalOk = false;
}

// "2": anything but Enter alone finalises the batch; the text itself is not kept.
void FinaliseBatchNow(rfterm::TerminalIO& terminal, BinScan& scan) {
    terminal.PrintAt(0, 4, "enter reject", 9);
    terminal.PrintAt(0, 5, "->", 9);
    terminal.PrintAt(0, 6, "", 25);
    const std::string typed = terminal.PromptInput("", 18, 3, 5, "", 0, 17);
    if (TerminalLost()) {
        scan.terminalOk = false;  // an empty answer, not a reject figure
        return;
    }
    if (typed != "\r" && scan.batch.FinaliseBatch()) scan.keepGoing = false;
}

// Offers another line number for the bin, then hands the bin over. A terminal lost here
// hands nothing over: the entry screens could not ask for anything.
void LinePrompt(rfterm::TerminalIO& terminal, BinScan& scan, clsPackedBin& bin, bool created) {
    terminal.PrintAt(0, created ? 8 : 7, "1 - Use alt. line number...", created ? 9 : 8);
    terminal.PrintAt(0, created ? 9 : 8, "ENTER - Continue", 8);
    clRFW_Global& rfw = clRFW_Global::Instance();
    if (!rfw.GetEventDetails_NoScan("", 0, 0, 0, "", 0)) {
        scan.terminalOk = false;
        return;
    }
    if (KeyWas("1")) {
        if (std::optional<clsLineNumber> line = frmScanLineNumber()) bin.LineNumberDetails = *line;
        if (TerminalLost()) {
            scan.terminalOk = false;
            return;
        }
    }
    scan.bin = std::move(bin);
    scan.keepGoing = false;
}

void RefuseBin(rfterm::TerminalIO& terminal) {
    terminal.PrintAt(0, 7, "You cannot alter", 1);
    terminal.PrintAt(0, 8, "a finalised bin!", 1);
    PressAnyKeyRefused(10, 17);
}

void HandleBinLabel(rfterm::TerminalIO& terminal, BinScan& scan, const std::string& number) {
    // A bin or line that could not be looked up (reported) is neither found nor new: nothing
    // is created for it, and the screen waits for a scan again.
    const DbFailureWatch watch;
    clsLineNumber line;
    line.LoadLineNumber(scan.barcode.GetPartValue("LineNumber", ""));
    clsPackedBin bin;
    bin.LoadBin(number);
    if (watch.SawFailure()) return;
    bin.LineNumberDetails = line;
    terminal.PrintAt(0, 4, "Bin Number:  " + number, 9);
    terminal.PrintAt(0, 5, "Line Number: " + line.LineNumber, 9);
    terminal.PrintAt(0, 6, "", 8);
    if (bin.DoesExist && bin.IsFinalised) return RefuseBin(terminal);
    // A line that is not on file has no produce attributes: the bin's produce would be
    // written under none, and a new bin would take no item type.
    if (!line.DoesExist) return ShowMessage(terminal, 7, "Line number not found!", 8);
    if (bin.DoesExist) return LinePrompt(terminal, scan, bin, false);
    bin.BinNumber = number;
    if (!bin.CreateBin(line)) {
        // Another terminal's bin took the number since the look-up: it is not this label's to
        // alter. Any other failure was reported; there is no bin to hand over either way.
        if (bin.NumberTaken) RefuseBin(terminal);
        return;
    }
    terminal.PrintAt(0, 6, "Bin has been created.", 17);
    LinePrompt(terminal, scan, bin, true);
}

void HandleBarcode(rfterm::TerminalIO& terminal, BinScan& scan, const std::string& scanned) {
    scan.barcode.ParseBarcode(scanned);
    const int32_t type = scan.barcode.BarcodeType;
    const std::string number =
        scan.barcode.IsValid && (type == 2 || type == 4) ? QOR_SystemSubs::FormatPackNum(scan.barcode) : "";
    if (number.empty()) {
        // The screen's keys are not offered while the message waits for any key.
        ClearRows(4, 6);
        return ShowMessage(terminal, 8, "Invalid barcode", 9);
    }
    HandleBinLabel(terminal, scan, number);
}

void RunPass(rfterm::TerminalIO& terminal, BinScan& scan) {
    clRFW_Global& rfw = clRFW_Global::Instance();
    PrintPass(terminal, scan.batch);
    scan.terminalOk = rfw.GetEventDetails("", 0, 0, 0, "", 0);
    if (!scan.terminalOk) return;
    RefuseUnoffered("12.");
    if (KeyWas("1"))
        ManualEntry(terminal, scan);
    else if (KeyWas("2"))
        FinaliseBatchNow(terminal, scan);
    else if (KeyWas("."))
        scan.keepGoing = false;
    if (scan.terminalOk && BarcodeWasRead()) HandleBarcode(terminal, scan, rfw.LastInput);
    ClearRows(4, 15);
}

}  // namespace

std::optional<clsPackedBin> frmScanPackedBin(clsBatch& objBatch) {
    return Trapped("frmScanPackedBin", std::optional<clsPackedBin>(), [&] {
        rfterm::TerminalIO terminal;
        BinScan scan(objBatch);
        while (scan.keepGoing && scan.terminalOk) RunPass(terminal, scan);
        return scan.terminalOk ? std::move(scan.bin) : std::nullopt;
    });
}

}  // namespace ostrel::intake
