/*
 * Runs a text menu until an action closes it or the terminal session ends. The outer loop draws or
 * restores the screen, and the inner loop waits for input until a menu choice has been handled.
 * The screen flags steer both loops, and RFSessionOK, shared with the rest of the program, ends
 * them.
 */
#include <string>

#include "foundation/values/report.h"
#include "platform/rfterm/terminal.h"
#include "stations/packer/gen2_packer.h"
#include "stations/packer/packer_state.h"
#include "terminal/text/button_menu.h"
#include "terminal/text/gen2_rfw_global.h"

namespace ostrel::packer {

namespace {

// The static object outlives each call, so ScrSaved stays set and a later RunSavedMenu restores
// the stored screen instead of drawing its layout.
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
void DrawOrRestore(clRFW_TxtScreen& scr, const SavedMenu& layout) {
    rfterm::TerminalIO terminal;
    scr.ScrJustSaved = false;
    if (!scr.ScrSaved) {
        terminal.PrintAt(0, 0, "[QOR Ostrel Unit]", 5);
        Menu().Setup(layout.rows, 0, 1, 20, 0, 0, 0, true, ",", " - ");
        terminal.SaveScreen(scr.ScrUniqueName);
        scr.ScrJustSaved = true;
        scr.ScrSaved = true;
    }
    // Right after the first drawing the menu is still on the terminal, so nothing is restored.
    if (!scr.ScrJustSaved) terminal.RestoreScreen(scr.ScrUniqueName);
}

}  // namespace

void RunSavedMenu(const SavedMenu& layout) {
    Trapped("fm2__MainMenu", [&] {
        gen2::clRFW_Global& rfw = gen2::clRFW_Global::Instance();
        clRFW_TxtScreen& scr = MenuScreen();
        clRFW_TxtButtonMenu& menu = Menu();
        scr.ScrUniqueName = "Scr2";
        scr.ScreenActive = true;
        while (scr.ScreenActive && RFSessionOK) {
            DrawOrRestore(scr, layout);
            scr.ScrRefresh = false;
            while (!scr.ScrRefresh && scr.ScreenActive && RFSessionOK) {
                if (layout.beforeEvent) layout.beforeEvent();
                RFSessionOK = rfw.GetEventDetails_NoScan();
                menu.ProcessInput();
                // Other input leaves the screen as it is and waits again, with beforeEvent run
                // first.
                if (rfw.LastInputTypeStr != kMarkerButtonMenu) continue;
                if (layout.action(rfw.LastInput)) scr.ScreenActive = false;
                scr.ScrRefresh = true;
                menu.ResetSelectedItem();
            }
        }
    });
}

}  // namespace ostrel::packer
