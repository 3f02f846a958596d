/*
 * Turns a menu code into a pallet or carton screen and tells the menu whether to end. The pallet
 * picker leaves its choice in the packer's shared Selected fields; helpers here copy it to the
 * Current or Source fields before another pick can replace it.
 */
#include <string>

#include "foundation/values/helpers.h"
#include "stations/packer/packer_screens.h"
#include "stations/packer/packer_state.h"
#include "stations/precoded/precoded_packing.h"
#include "stations/precoded/precoded_screens.h"

namespace ostrel::precoded {

namespace {

bool Is(const std::string& code, const char* name) { return TextEquals(code, name, TextCompare::IgnoreCase); }

void Pick(const char* title, const std::string& excludeXID, bool includeFinalised, bool allowUnlisted) {
    packer::frm4_SelectPallet(title, excludeXID, includeFinalised, PalletPick(allowUnlisted));
}

void SelectCurrent(const char* title) {
    Pick(title, "", false, false);
    packer::CurrentPalletXID = packer::SelectedPalletXID;
    packer::CurrentPalletCode = packer::SelectedPalletCode;
    packer::CurrentPalletItemTypeID = packer::SelectedPalletItemTypeID;
}

// Two picks share the same Selected fields, so the source is saved before the destination is asked
// for.
void MovePallets() {
    Pick("[Move FROM Pallet]", "", true, false);
    packer::SourcePalletXID = packer::SelectedPalletXID;
    packer::SourcePalletCode = packer::SelectedPalletCode;
    // Without a source the current pallet stays as it was.
    if (packer::SourcePalletXID.empty()) return;
    // The source is excluded, so a pallet cannot be picked as its own destination.
    Pick("[Move TO Pallet]", packer::SourcePalletXID, false, true);
    packer::CurrentPalletXID = packer::SelectedPalletXID;
    packer::CurrentPalletCode = packer::SelectedPalletCode;
}

}  // namespace

bool fm2__MainMenuAction(const std::string& code) {
    if (Is(code, "NEW")) {
        packer::frm3_NewPallet(kNewPallet);
        if (!packer::CurrentPalletXID.empty()) frm5_AddToPallet();
    } else if (Is(code, "ADD")) {
        SelectCurrent("[Select Pallet]");
        if (!packer::CurrentPalletXID.empty()) frm5_AddToPallet();
    } else if (Is(code, "RESCAN")) {
        SelectCurrent("[Rescan Pallet]");
    } else if (Is(code, "MERGE")) {
        MovePallets();
    } else if (Is(code, "QC")) {
        packer::frm8_QueryCarton(kQueryCarton);
    } else if (Is(code, "QP")) {
        Pick("[Query Pallet]", "", true, true);
        // No test for an empty choice is needed: the summary returns at once on one.
        PrintPalletSummary(packer::SelectedPalletXID);
    } else if (Is(code, "PRINT")) {
        Pick("[Print Card]", "", false, false);
        if (!packer::SelectedPalletXID.empty()) packer::QueuePalletCard(packer::SelectedPalletXID);
    } else if (Is(code, "EXIT")) {
        return true;
    }
    // An unknown code also lands here and keeps the menu running.
    return false;
}

}  // namespace ostrel::precoded
