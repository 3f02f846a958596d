/*
 * Takes pallet and bin labels one after another, scanned or typed, and opens the summary that fits
 * the label. The label's category and type choose between packed pallet, packed bin and raw bin,
 * and the record must exist before its summary opens. The loop ends on "." or when RFSessionOK
 * turns false; that flag is shared station state, so a summary screen that clears it ends this
 * loop too.
 */
#include "domain/barcode.h"
#include "domain/pack_number.h"
#include "domain/packed_bin.h"
#include "domain/packed_pallet.h"
#include "domain/raw_bin.h"
#include "foundation/db/failure_watch.h"
#include "foundation/session/error_box.h"
#include "foundation/session/refused_tone.h"
#include "foundation/values/report.h"
#include "platform/rfterm/terminal.h"
#include "stations/intake/screens.h"
#include "stations/intake/station_state.h"
#include "terminal/text/rfw_global.h"
#include "terminal/text/wait_for_any_key_press.h"

namespace ostrel::intake {

namespace {

std::string Upper(std::string s) {
    // The cast to unsigned char matters: std::toupper is undefined for negative values other than
    // EOF, which a plain char above 127 can give.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

void PrintScanScreen(rfterm::TerminalIO& terminal) {
    terminal.PrintAt(0, 0, "[Scan Pallet/Bin]", 5);
    terminal.PrintAt(0, 2, "Scan the barcode...", 1);
    terminal.PrintAt(0, 4, "1 - Manual Entry", 1);
    terminal.PrintAt(0, 5, ". - Cancel", 17);
}

// The typed line stands for a scan of the same text, unless it is Enter alone.
void ManualEntry(rfterm::TerminalIO& terminal, clRFW_Global& rfw) {
    ClearRows(4, 6);
    terminal.PrintAt(0, 2, "->", 25);
    rfw.LastInput = terminal.PromptInput("", 18, 3, 2, "", 0, 17);
    if (rfw.LastInput != "\r") rfw.LastInputTypeStr = "BARCODE";
}

void ShowMessage(rfterm::TerminalIO& terminal, int row, const char* text) {
    terminal.PrintAt(0, row, text, 1);
    terminal.PrintAt(0, row + 1, "Press any key to continue...", 17);
    PlayRefusedTone();
    WaitForAnyKeyPress();
}

void ShowNotFound(rfterm::TerminalIO& terminal, const char* text) {
    terminal.PrintAt(0, 6, "", 8);
    ShowMessage(terminal, 9, text);
}

// A pallet or bin that could not be looked up (reported) is neither shown nor said to be
// missing: the screen waits for a scan again.
void SummariseBarcode(rfterm::TerminalIO& terminal, const std::string& scanned) {
    clsBarcode barcode;
    barcode.ParseBarcode(scanned);
    const int32_t type = barcode.BarcodeType;
    // Must exist before the packed look-ups, whose own results are not tested here: it tells a
    // failed read from a record that is not on file.
    const DbFailureWatch watch;
    if (barcode.IsValid && barcode.BarcodeCategory == 1) {
        // Within category 1, types 1 and 3 are pallets; any other type is looked up as a packed
        // bin.
        if (type == 1 || type == 3) {
            clsPackedPallet pallet;
            pallet.LoadPallet(QOR_SystemSubs::FormatPackNum(barcode), false);
            if (watch.SawFailure()) return;
            if (pallet.DoesExist) return frmPalletSummary(pallet);
        } else {
            clsPackedBin bin;
            bin.LoadBin(QOR_SystemSubs::FormatPackNum(barcode));
            if (watch.SawFailure()) return;
            if (bin.DoesExist) return frmBinSummary(bin);
        }
        return ShowNotFound(terminal, "Pallet/bin details not found!");
    }
    // Reached only by labels outside category 1, since the branch above always returns. The raw
    // bin's number is the label's PackNumber part as it stands, not passed through FormatPackNum.
    if (barcode.IsValid && (type == 5 || type == 6)) {
        clsRawBin bin;
        if (!bin.LoadBin(barcode.GetPartValue("PackNumber", ""))) return;
        if (bin.DoesExist) return frmRawBinSummary(bin);
        return ShowNotFound(terminal, "Raw pallet/bin not found!");
    }
    ShowMessage(terminal, 8, "Invalid barcode");
}

}  // namespace

void frmScanSummary() {
    Trapped("frmScanSummary", [] {
        clRFW_Global& rfw = clRFW_Global::Instance();
        rfterm::TerminalIO terminal;
        bool left = false;
        // RFSessionOK is not set here, so a session already lost on entry skips the screen
        // altogether.
        while (RFSessionOK && !left) {
            PrintScanScreen(terminal);
            RFSessionOK = rfw.GetEventDetails("", 0, 0, 0, "", 0);
            if (!RFSessionOK) break;
            if (Upper(rfw.LastInputTypeStr) == "KEY") {
                if (rfw.LastInput == "1")
                    ManualEntry(terminal, rfw);
                else if (rfw.LastInput == ".")
                    left = true;
            }
            // Has to follow the key handling: ManualEntry turns the event into a BARCODE, and this
            // test picks it up before the next event is awaited.
            if (Upper(rfw.LastInputTypeStr) == "BARCODE") SummariseBarcode(terminal, rfw.LastInput);
            ClearRows(4, 15);
        }
    });
}

}  // namespace ostrel::intake
