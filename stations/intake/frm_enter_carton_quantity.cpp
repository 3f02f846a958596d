/*
 * Lets the operator type a line's new carton total for a pallet and stores the active batch's part
 * of it. Each pass loads the batch's entry and the current total afresh, works out the new share,
 * writes it and then validates the pallet. A refused figure, a failed write or an unfinished
 * validation starts another pass; Enter alone or a lost terminal ends the screen.
 */
#include "domain/batch.h"
#include "domain/packed_pallet.h"
#include "domain/packed_produce.h"
#include "foundation/values/report.h"
#include "foundation/values/variant.h"
#include "platform/rfterm/codes.h"
#include "platform/rfterm/terminal.h"
#include "stations/intake/batch_quantity.h"
#include "stations/intake/screens.h"
#include "foundation/session/refused_tone.h"
#include "terminal/text/rfw_global.h"

namespace ostrel::intake {

namespace {

using rfterm::kPrintText;

// Numbers as plain decimal text.
std::string Plain(double n) { return Variant(n).ToText(); }

void PrintEntryScreen(rfterm::TerminalIO& terminal, const clsPackedPallet& pallet, const clsBatch& batch) {
    terminal.PrintAt(0, 0, "[Enter Carton Quantity]", rfterm::kPrintTitle);
    terminal.PrintAt(0, 2, "Pallet Number: " + pallet.PalletNumber, kPrintText);
    terminal.PrintAt(0, 3, "Batch Number:  " + batch.BatchRef, kPrintText);
    terminal.PrintAt(0, 4, "Line Number:   " + pallet.LineNumberDetails.LineNumber, kPrintText);
}

// The refusal of the last entry, shown under the redrawn title (which clears the screen).
void PrintRefusal(rfterm::TerminalIO& terminal, EntryRefusal refusal) {
    if (refusal == EntryRefusal::None) return;
    PlayRefusedTone();
    terminal.PrintAt(0, 7, "Invalid entry! Try again.", kPrintText);
    // Only this refusal has a reason row; text that is no count gets just the general line above.
    if (refusal == EntryRefusal::BatchBelowZero)
        terminal.PrintAt(0, 8, "Batch Qty must be > 0.", rfterm::kPrintTextEndUpdate);
}

// Stores the batch's share of the line: none left removes the entry. Each write keeps the
// produce, its summary and links together; false when it failed (reported).
bool StoreBatchQuantity(clsPackedProduce& entry, clsPackedPallet& pallet, const clsBatch& batch) {
    // The zero test comes first, so an entry whose cartons are all gone is removed and never saved
    // with a quantity of 0.
    if (entry.ProduceQuantity == 0) return entry.DestroyProduce();
    if (entry.DoesExist) return entry.SaveProduce();
    // A new entry has no line number of its own yet, so it takes the pallet's before it is
    // created.
    entry.SetLineNumberInfo(pallet.LineNumberDetails);
    return entry.CreateProduce(pallet, batch, kContainerPallet);
}

}  // namespace

void frmEnterCartonQuantity(clsPackedPallet& objPallet, clsBatch& objBatch) {
    Trapped("frmEnterCartonQuantity", [&] {
        clRFW_Global::Instance().ClearScreen();
        rfterm::TerminalIO terminal;
        // Declared outside the loop because the refusal is shown by the pass after the one that
        // set it.
        EntryRefusal refusal = EntryRefusal::None;
        while (true) {
            PrintEntryScreen(terminal, objPallet, objBatch);
            PrintRefusal(terminal, refusal);
            // A fresh object for each pass, so a quantity set before a failed write is not carried
            // into the next attempt.
            clsPackedProduce entry;
            entry.LoadProduce(objPallet, objBatch, objPallet.LineNumberDetails, kContainerPallet);
            terminal.PrintAt(0, 6, entry.DoesExist ? "Updating existing entry..." : "Adding new entry...", kPrintText);
            const int32_t current = objPallet.GetLineProduceCount(objPallet.LineNumberDetails);
            terminal.PrintAt(0, 10, "Current Carton Quantity: " + Plain(current), kPrintText);
            terminal.PrintAt(0, 11, "New Carton Quantity: ", rfterm::kPrintTextEndUpdate);
            const std::string typed = terminal.PromptInput("", 6, 21, 11, "", 0, 289 | rfterm::kPromptNoScan);
            // A lost terminal answers with nothing: that is no count to write.
            if (terminal.ReadLastError() != rfterm::kNoError || typed == "\r") return;
            // With 40 cartons on the line, 15 of them this batch's, typing 50 gives 50 - 40 + 15 =
            // 25. Typing 25 gives 0 and removes the entry; typing 20 gives -5 and is refused, as
            // the other batches hold 25.
            const CartonEntry counted = BatchQuantity(typed, current, entry.DoesExist ? entry.ProduceQuantity : 0);
            refusal = counted.refusal;
            if (refusal != EntryRefusal::None) continue;
            entry.ProduceQuantity = counted.batchQuantity;
            // The refusal is None by now, so after a failed write the screen comes back without
            // the "Invalid entry!" rows.
            if (!StoreBatchQuantity(entry, objPallet, objBatch)) continue;
            // The pallet's counts were loaded before this write, so they are renewed before
            // validation is given the pallet.
            objPallet.LoadPackedProduceCount();
            const bool done = frmValidatePallet(objPallet, objBatch);
            // Done before the result is tested, so both the next pass and the screen returned to
            // start from a cleared display.
            clRFW_Global::Instance().ClearScreen();
            if (done) return;
        }
    });
}

}  // namespace ostrel::intake
