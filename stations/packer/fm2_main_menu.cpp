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

// The menu's rows: key, code and label; MERGE and QC have none in this menu.
constexpr const char* kMenuRows =
    "KEY,   1,       NEW,          New Pallet,"
    "KEY,   2,       ADD,          Add To Pallet,"
    "KEY,   3,       RESCAN,       Rescan Pallet,"
    "KEY,   4,       PRINT,        Print Card,"
    "KEY,   .,       EXIT,         Exit";

bool Is(const std::string& code, const char* name) { return TextEquals(code, name, TextCompare::IgnoreCase); }

void Open(void (*screen)()) {
    if (screen) screen();
}

// The selection becomes the current pallet; the screen opens for it when one was chosen.
void SelectAndOpen(const char* title, bool includeFinished, void (*screen)()) {
    frm4_SelectPallet(title, "", includeFinished);
    CurrentPalletXID = SelectedPalletXID;
    CurrentPalletCode = SelectedPalletCode;
    if (!CurrentPalletXID.empty()) Open(screen);
}

void MergePallets(const PackingScreens& screens) {
    frm4_SelectPallet("[Move FROM Pallet]", "", false);
    SourcePalletXID = SelectedPalletXID;
    SourcePalletCode = SelectedPalletCode;
    if (SourcePalletXID.empty()) return;
    frm4_SelectPallet("[Move TO Pallet]", SourcePalletXID, false);
    CurrentPalletXID = SelectedPalletXID;
    CurrentPalletCode = SelectedPalletCode;
    if (!CurrentPalletXID.empty()) Open(screens.MergePallet);
}

}  // namespace

bool fm2__MainMenuAction(const std::string& code, const PackingScreens& screens) {
    if (Is(code, "NEW")) {
        frm3_NewPallet();
        if (!CurrentPalletXID.empty()) Open(screens.AddToPallet);
    } else if (Is(code, "ADD")) {
        SelectAndOpen("[Select Pallet]", false, screens.AddToPallet);
    } else if (Is(code, "RESCAN")) {
        SelectAndOpen("[Rescan Pallet]", true, screens.RescanPallet);
    } else if (Is(code, "PRINT")) {
        frm4_SelectPallet("[Print Card]", "", true);
        if (!SelectedPalletXID.empty()) QueuePalletCard(SelectedPalletXID);
    } else if (Is(code, "MERGE")) {
        MergePallets(screens);
    } else if (Is(code, "QC")) {
        frm8_QueryCarton();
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

void fm2__MainMenu(const PackingScreens& screens) {
    Trapped("fm2__MainMenu", [&] {
        clRFW_Global& rfw = clRFW_Global::Instance();
        clRFW_TxtScreen& scr = Scr2();
        clRFW_TxtButtonMenu& menu = Menu();
        scr.ScrUniqueName = "Scr2";
        scr.ScreenActive = true;
        while (scr.ScreenActive && RFSessionOK) {
            rfterm::TerminalIO().PrintAt(0, 0, "[QOR Ostrel Unit]", 5);
            menu.Setup(kMenuRows, 0, 1, 20, 0, 0, 0, true, ",", " - ");
            scr.ScrRefresh = false;
            while (!scr.ScrRefresh && scr.ScreenActive && RFSessionOK) {
                RFSessionOK = rfw.GetEventDetails_NoScan();
                menu.ProcessInput();
                if (rfw.LastInputTypeStr != kMarkerButtonMenu) continue;
                if (fm2__MainMenuAction(rfw.LastInput, screens)) scr.ScreenActive = false;
                scr.ScrRefresh = true;
                menu.ResetSelectedItem();
            }
        }
    });
}

}  // namespace ostrel::packer
