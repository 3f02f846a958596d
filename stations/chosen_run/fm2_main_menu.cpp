/*
 * Ties the menu's keys to the packer's screens: the shared menu loop gets the key rows, the action
 * function and the batch line, and calls back here with the chosen code. Data passes between
 * screens in the packer's module state. A pallet list leaves its choice in the Selected variables,
 * and the code here copies it to the Current or Source ones before the next screen opens. An empty
 * pallet id means that nothing was chosen, and the action then ends early.
 */
#include <string>

#include "foundation/session/error_box.h"
#include "foundation/values/helpers.h"
#include "platform/rfterm/terminal.h"
#include "stations/chosen_run/chosen_packing.h"
#include "stations/chosen_run/chosen_run.h"
#include "stations/chosen_run/chosen_state.h"
#include "stations/packer/gen2_packer.h"
#include "stations/packer/packer_generation.h"
#include "stations/packer/packer_screens.h"
#include "stations/packer/packer_state.h"

namespace ostrel::chosen_run {

namespace {

// The third field of a row is the code that fm2__MainMenuAction compares, so the two must change
// together. A code without a branch there does nothing.
constexpr const char* kMenuRows =
    "KEY,   1,       BATCH,        Select Batch,"
    "KEY,   2,       NEW,          New Pallet,"
    "KEY,   3,       ADD,          Add To Pallet,"
    "KEY,   4,       RESCAN,       Rescan Pallet,"
    "KEY,   5,       MERGE,        Move Boxes,"
    "KEY,   6,       QC,           Query Box,"
    "KEY,   7,       PRINT,        Print Card,"
    "KEY,   .,       EXIT,         Exit";

bool Is(const std::string& code, const char* name) { return TextEquals(code, name, TextCompare::IgnoreCase); }

// The line under the menu, printed again before every event: it is not part of the saved menu.
void PrintActiveBatch() {
    rfterm::TerminalIO().PrintAt(
        0, 10, " Active Batch: " + packer::nze(Variant(ActiveBatchRef), Variant("(None)")).ToText(), 25);
}

// Creating, filling and rescanning a pallet write into the active batch.
bool NeedsBatch(const std::string& code) { return Is(code, "NEW") || Is(code, "ADD") || Is(code, "RESCAN"); }

// An empty choice is copied too: it clears the current pallet, and callers test CurrentPalletXID
// to see whether to go on.
void SelectCurrent(const char* title) {
    frm4_SelectPallet(title, "");
    packer::CurrentPalletXID = packer::SelectedPalletXID;
    packer::CurrentPalletCode = packer::SelectedPalletCode;
    packer::CurrentPalletItemTypeID = packer::SelectedPalletItemTypeID;
}

// The source pallet, then the destination (never the source); true when both were chosen.
bool ChooseMovePallets() {
    frm4_SelectPallet("[Move FROM Pallet]", "");
    // Saved before the second list opens, because that list puts its own choice into the same
    // Selected variables.
    packer::SourcePalletXID = packer::SelectedPalletXID;
    packer::SourcePalletCode = packer::SelectedPalletCode;
    if (packer::SourcePalletXID.empty()) return false;
    frm4_SelectPallet("[Move TO Pallet]", packer::SourcePalletXID);
    packer::CurrentPalletXID = packer::SelectedPalletXID;
    packer::CurrentPalletCode = packer::SelectedPalletCode;
    return !packer::CurrentPalletXID.empty();
}

}  // namespace

bool fm2__MainMenuAction(const std::string& code) {
    // Tested before any branch, so NEW cannot create a pallet without a batch. MERGE, QC and PRINT
    // need none.
    if (NeedsBatch(code) && ActiveBatchXID.empty()) {
        ShowErrorBox(2, {Variant("Select a Batch !")});
        return false;
    }
    if (Is(code, "BATCH")) {
        frm9_FinaliseBatch();
    } else if (Is(code, "NEW")) {
        packer::frm3_NewPallet();
        if (!packer::CurrentPalletXID.empty()) frm5_AddToPallet();
    } else if (Is(code, "ADD")) {
        SelectCurrent("[Select Pallet]");
        if (!packer::CurrentPalletXID.empty()) frm5_AddToPallet();
    } else if (Is(code, "RESCAN")) {
        SelectCurrent("[Rescan Pallet]");
        if (!packer::CurrentPalletXID.empty()) frm6_RescanPallet();
    } else if (Is(code, "MERGE")) {
        if (ChooseMovePallets()) frm7_MergePallet();
    } else if (Is(code, "QC")) {
        packer::frm8_QueryCarton(kQueryCarton);
    } else if (Is(code, "PRINT")) {
        frm4_SelectPallet("[Print Card]", "");
        // Reads the Selected pallet directly, so printing a card does not replace the current
        // pallet.
        if (!packer::SelectedPalletXID.empty())
            packer::QueuePalletCard(packer::SelectedPalletXID, GetPalletOrBinSiteID);
    } else if (Is(code, "EXIT")) {
        return true;
    }
    // False keeps the menu running, also after an unknown code.
    return false;
}

void fm2__MainMenu() { packer::RunSavedMenu({kMenuRows, fm2__MainMenuAction, PrintActiveBatch}); }

}  // namespace ostrel::chosen_run
