/*
 * Holds the steps from which a bin entry screen is built. RunBinEntry repeats a pass; within it
 * the heading is printed first, then any earlier refusal, then the entry is loaded and a value
 * read. A pass returns true to be run again, and false ends the screen.
 */
#include "stations/intake/bin_entry.h"

#include "foundation/values/report.h"
#include "foundation/values/variant.h"
#include "platform/rfterm/codes.h"
#include "platform/rfterm/terminal.h"
#include "foundation/session/refused_tone.h"
#include "terminal/text/rfw_global.h"

namespace ostrel::intake {

void RunBinEntry(const char* source, const std::function<bool(BinRefusal& refusal)>& pass) {
    Trapped(source, [&] {
        clRFW_Global::Instance().ClearScreen();
        // Kept outside the loop so that a reason set by one pass survives into the next, which has
        // to reset it after showing it or it would appear again.
        BinRefusal refusal = nullptr;
        while (pass(refusal)) {}
    });
}

bool AgainAfterValidation(bool doneWithBin) {
    clRFW_Global::Instance().ClearScreen();
    // Turned round because the loop in RunBinEntry goes on while it gets true, whereas validation
    // reports true for finished.
    return !doneWithBin;
}

bool TerminalLost() { return rfterm::TerminalIO().ReadLastError() != 0; }

void PrintBinEntryHeading(const char* title, const clsPackedBin& objBin, const clsBatch& objBatch) {
    rfterm::TerminalIO terminal;
    terminal.PrintAt(0, 0, title, 5);
    terminal.PrintAt(0, 2, "Bin Number:    " + objBin.BinNumber, 1);
    terminal.PrintAt(0, 3, "Batch Number:  " + objBatch.BatchRef, 1);
    terminal.PrintAt(0, 4, "Line Number:   " + objBin.LineNumberDetails.LineNumber, 1);
}

bool LoadBinEntry(clsPackedBin& objBin, const clsBatch& objBatch, clsPackedProduce& objEntry) {
    if (!objEntry.LoadProduce(objBin, objBatch, objBin.LineNumberDetails, kContainerBin)) return false;
    rfterm::TerminalIO().PrintAt(0, 6, objEntry.DoesExist ? "Updating existing entry..." : "Adding new entry...", 1);
    return true;
}

std::optional<std::string> ReadBinValue(int col, int row) {
    std::string typed = rfterm::TerminalIO().PromptInput("", 6, col, row, "", 0, 289 | rfterm::kPromptNoScan);
    // Tested after the prompt, since the session can drop while it waits; the text returned then
    // must not pass for an entry.
    if (TerminalLost()) return std::nullopt;
    return typed;
}

void PrintBinRefusal(BinRefusal reason) {
    if (!reason) return;
    PlayRefusedTone();
    rfterm::TerminalIO terminal;
    terminal.PrintAt(0, 7, "Invalid entry! Try again.", 1);
    terminal.PrintAt(0, 8, reason, 17);
}

}  // namespace ostrel::intake
