#include <string>

#include "foundation/values/helpers.h"
#include "foundation/values/report.h"
#include "platform/rfterm/terminal.h"
#include "stations/packer/packer_screens.h"
#include "stations/packer/packer_state.h"
#include "terminal/text/button_menu.h"
#include "terminal/text/rfw_global.h"

namespace ostrel::packer {

namespace {

// Under the pallet list of ADD, which stays on the screen.
constexpr int kAddCodeRow = 11;

bool Is(const std::string& code, const char* name) { return TextEquals(code, name, TextCompare::IgnoreCase); }

// The screen opens once the program is ready to pack (its codes given, say). The readiness
// rows open under ADD's pallet list, which stays above them past an empty row; from the top,
// nothing of the screen before stays (a pick list, whose figures are those of its highlighted
// pallet, not the chosen one's).
void Open(void (*screen)(), const PackingScreens& screens, int startRow = 0) {
    if (screens.ReadyToPack) {
        rfterm::TerminalIO terminal;
        if (startRow > 0)
            terminal.PrintAt(0, startRow - 1, "", 25);
        else
            terminal.PrintAt(0, 0, "", rfterm::kPrintClear);
        if (!screens.ReadyToPack(startRow)) return;
    }
    if (screen) screen();
}

// The selection becomes the current pallet; the screen opens for it when one was chosen.
void SelectAndOpen(const char* title, bool includeFinished, void (*screen)(), const PackingScreens& screens,
                   int startRow = 0) {
    frm4_SelectPallet(title, "", includeFinished, screens.palletPick);
    CurrentPalletXID = SelectedPalletXID;
    CurrentPalletCode = SelectedPalletCode;
    CurrentPalletItemTypeID = SelectedPalletItemTypeID;
    if (CurrentPalletXID.empty()) return;
    Open(screen, screens, startRow);
}

void MergePallets(const PackingScreens& screens) {
    frm4_SelectPallet("[Move FROM Pallet]", "", false, screens.palletPick);
    SourcePalletXID = SelectedPalletXID;
    SourcePalletCode = SelectedPalletCode;
    if (SourcePalletXID.empty()) return;
    frm4_SelectPallet("[Move TO Pallet]", SourcePalletXID, false, screens.palletPick);
    CurrentPalletXID = SelectedPalletXID;
    CurrentPalletCode = SelectedPalletCode;
    if (!CurrentPalletXID.empty()) Open(screens.MergePallet, screens);
}

}  // namespace

bool fm2__MainMenuAction(const std::string& code, const PackingScreens& screens) {
    if (Is(code, "NEW")) {
        frm3_NewPallet();
        if (!CurrentPalletXID.empty()) Open(screens.AddToPallet, screens);
    } else if (Is(code, "ADD")) {
        SelectAndOpen("[Select Pallet]", false, screens.AddToPallet, screens, kAddCodeRow);
    } else if (Is(code, "RESCAN")) {
        SelectAndOpen("[Rescan Pallet]", true, screens.RescanPallet, screens);
    } else if (Is(code, "PRINT")) {
        frm4_SelectPallet("[Print Card]", "", true, screens.palletPick);
        if (!SelectedPalletXID.empty()) QueuePalletCard(SelectedPalletXID);
    } else if (Is(code, "MERGE")) {
        MergePallets(screens);
    } else if (Is(code, "QC")) {
        frm8_QueryCarton(screens.cartonQuery);
    } else if (Is(code, "EXIT")) {
        return true;
    }
    return false;
}

namespace {

clRFW_TxtScreen& Scr2() {
    static clRFW_TxtScreen screen;
    return screen;
}

clRFW_TxtButtonMenu& Menu() {
    static clRFW_TxtButtonMenu menu;
    return menu;
}

}  // namespace

void fm2__MainMenu(const PackerProgram& program) {
    Trapped("fm2__MainMenu", [&] {
        clRFW_Global& rfw = clRFW_Global::Instance();
        clRFW_TxtScreen& scr = Scr2();
        clRFW_TxtButtonMenu& menu = Menu();
        scr.ScrUniqueName = "Scr2";
        scr.ScreenActive = true;
        while (scr.ScreenActive && RFSessionOK) {
            const PackerMenu& layout = program.menu;
            rfterm::TerminalIO().PrintAt(0, 0, layout.title, 5);
            if (layout.DrawHeader) layout.DrawHeader();
            menu.Setup(layout.rows, 0, layout.firstRow, 20, 0, 0, 0, true, ",", " - ");
            scr.ScrRefresh = false;
            while (!scr.ScrRefresh && scr.ScreenActive && RFSessionOK) {
                RFSessionOK = rfw.GetEventDetails_NoScan();
                menu.ProcessInput();
                if (rfw.LastInputTypeStr != kMarkerButtonMenu) continue;
                const bool own = layout.OwnAction && layout.OwnAction(rfw.LastInput);
                if (!own && fm2__MainMenuAction(rfw.LastInput, program.screens)) scr.ScreenActive = false;
                scr.ScrRefresh = true;
                menu.ResetSelectedItem();
            }
        }
    });
}

}  // namespace ostrel::packer
