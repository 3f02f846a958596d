#include <string>

#include "foundation/values/helpers.h"
#include "foundation/values/report.h"
#include "platform/rfterm/terminal.h"
#include "stations/packer/packer_state.h"
#include "stations/precoded/precoded_screens.h"
#include "terminal/text/button_menu.h"
#include "terminal/text/gen2_rfw_global.h"

namespace ostrel::precoded {

namespace {

constexpr const char* kMenuRows =
    "KEY,   1,       NEW,          New Pallet,"
    "KEY,   2,       ADD,          Add To Pallet,"
    "KEY,   3,       RESCAN,       Rescan Pallet,"
    "KEY,   4,       MERGE,        Move Boxes,"
    "KEY,   5,       QC,           Query Box,"
    "KEY,   6,       QP,           Query Pallet,"
    "KEY,   7,       PRINT,        Print Card,"
    "KEY,   .,       EXIT,         Exit";

clRFW_TxtScreen& MenuScreen() {
    static clRFW_TxtScreen screen;
    return screen;
}

clRFW_TxtButtonMenu& Menu() {
    static clRFW_TxtButtonMenu menu;
    return menu;
}

// The first pass draws the menu and keeps a copy on the terminal; every later pass puts that
// copy back, whatever the action left on the screen.
void DrawOrRestore(clRFW_TxtScreen& scr) {
    rfterm::TerminalIO terminal;
    scr.ScrJustSaved = false;
    if (!scr.ScrSaved) {
        terminal.PrintAt(0, 0, "[QOR Ostrel Unit]", 5);
        Menu().Setup(kMenuRows, 0, 1, 20, 0, 0, 0, true, ",", " - ");
        terminal.SaveScreen(scr.ScrUniqueName);
        scr.ScrJustSaved = true;
        scr.ScrSaved = true;
    }
    if (!scr.ScrJustSaved) terminal.RestoreScreen(scr.ScrUniqueName);
}

}  // namespace

void fm2__MainMenu() {
    Trapped("fm2__MainMenu", [] {
        gen2::clRFW_Global& rfw = gen2::clRFW_Global::Instance();
        clRFW_TxtScreen& scr = MenuScreen();
        clRFW_TxtButtonMenu& menu = Menu();
        scr.ScrUniqueName = "Scr2";
        scr.ScreenActive = true;
        while (scr.ScreenActive && packer::RFSessionOK) {
            DrawOrRestore(scr);
            scr.ScrRefresh = false;
            while (!scr.ScrRefresh && scr.ScreenActive && packer::RFSessionOK) {
                packer::RFSessionOK = rfw.GetEventDetails_NoScan();
                menu.ProcessInput();
                if (rfw.LastInputTypeStr != kMarkerButtonMenu) continue;
                if (fm2__MainMenuAction(rfw.LastInput)) scr.ScreenActive = false;
                scr.ScrRefresh = true;
                menu.ResetSelectedItem();
            }
        }
    });
}

}  // namespace ostrel::precoded
