/*
 * Asks for a line label, scanned or typed, and returns the matching line, or nothing when the
 * operator cancels or the terminal is lost. A pass of the loop draws the menu, waits for one event
 * and handles it; a typed code is written into the shared toolkit input, so it goes through the
 * same look-up as a scan. A label that is refused or not on file leaves the result empty, and the
 * loop asks again.
 */
#include "domain/barcode.h"
#include "domain/line_number.h"
#include "foundation/session/error_box.h"
#include "foundation/values/report.h"
#include "platform/rfterm/codes.h"
#include "platform/rfterm/terminal.h"
#include "stations/intake/screens.h"
#include "stations/intake/station_input.h"
#include "terminal/text/rfw_global.h"

namespace ostrel::intake {

namespace {

using rfterm::kPrintRow;
using rfterm::kPrintRowEndUpdate;
using rfterm::kPrintText;
using rfterm::kPrintTextEndUpdate;

void PrintLineNumberScreen(rfterm::TerminalIO& terminal) {
    terminal.PrintAt(0, 0, "[Scan Line Number]", rfterm::kPrintTitle);
    terminal.PrintAt(0, 2, "Scan the line number...", kPrintText);
    terminal.PrintAt(0, 4, "1 - Manual Entry", kPrintText);
    terminal.PrintAt(0, 5, ". - Cancel", kPrintTextEndUpdate);
}

// The typed code stands for a line-code label: its prefix letter goes in front. False when
// the terminal was lost while the operator typed.
bool TypeLineNumber(rfterm::TerminalIO& terminal, clRFW_Global& rfw) {
    for (int16_t row = 4; row <= 6; ++row) terminal.PrintAt(0, row, "", kPrintRow);
    if (!ReadTypedScan(2)) return false;
    // With 12 typed, LastInput becomes "L12", which LookUpScanned parses as it would a scanned
    // label. When no barcode counts as read, nothing is prefixed and the caller's loop simply goes
    // round.
    if (BarcodeWasRead()) rfw.LastInput = "L" + rfw.LastInput;
    return true;
}

void ShowRefusal(rfterm::TerminalIO& terminal, const char* text) {
    terminal.PrintAt(0, 8, text, kPrintText);
    PressAnyKeyRefused(9, kPrintTextEndUpdate);
}

// Line-code labels, and the preprinted pallet and bin labels that carry their line.
bool CarriesLineNumber(const clsBarcode& barcode) {
    return barcode.IsValid && (barcode.BarcodeCategory == kBcCatPackedLineCode ||
                               barcode.BarcodeCategory == kBcCatPreprintPackedPalletBin);
}

std::optional<clsLineNumber> LookUpScanned(rfterm::TerminalIO& terminal, const std::string& scanned) {
    clsBarcode barcode;
    barcode.ParseBarcode(scanned);
    if (!CarriesLineNumber(barcode)) {
        ShowRefusal(terminal, "Invalid barcode");
        return std::nullopt;
    }
    terminal.PrintAt(0, 4, "", kPrintRow);
    clsLineNumber line;
    // A line that could not be looked up (reported) is not said to be missing.
    if (!line.LoadLineNumber(barcode.GetPartValue("LineNumber", ""))) return std::nullopt;
    // Only a line on file is handed back; the other ways out give nullopt, which keeps the
    // caller's loop running.
    if (line.DoesExist) return line;
    terminal.PrintAt(0, 5, "", rfterm::kPrintClearRow);
    ShowRefusal(terminal, "Line number not found!");
    return std::nullopt;
}

}  // namespace

std::optional<clsLineNumber> frmScanLineNumber() {
    return Trapped("frmScanLineNumber", std::optional<clsLineNumber>(), [] {
        clRFW_Global& rfw = clRFW_Global::Instance();
        rfterm::TerminalIO terminal;
        std::optional<clsLineNumber> result;
        while (!result) {
            PrintLineNumberScreen(terminal);
            if (!rfw.GetEventDetails("", 0, 0, 0, "", 0)) break;
            RefuseUnoffered("1.");
            if (KeyWas(".")) break;
            // False here means a lost terminal and ends the screen without a line. Otherwise the
            // typed code is looked up in this same pass, by the test below.
            if (KeyWas("1") && !TypeLineNumber(terminal, rfw)) break;
            if (BarcodeWasRead()) result = LookUpScanned(terminal, rfw.LastInput);
            ClearRows(4, 15);
        }
        return result;
    });
}

}  // namespace ostrel::intake
