// The main menu: every other screen of stock control is reached from here. Rows whose
// screens this program does not have yet are shown, and choosing them does nothing.

#include "foundation/values/variant.h"
#include "platform/rfterm/terminal.h"
#include "stock/app/pallet_screens.h"
#include "stock/app/screens.h"
#include "terminal/widgets/button_menu.h"
#include "terminal/widgets/display_settings.h"
#include "terminal/widgets/factory_wrappers.h"
#include "terminal/widgets/rfw_global.h"

namespace ostrel::stock {
namespace {

widgets::clRFW_Screen MainMenuScreen;
widgets::clRFW_ButtonMenu MainMenuButtons;
widgets::clRFW_ButtonMenu MainMenuExitButton;

// Run by SetUpScreen as the builder of this screen. It puts its widgets into CurrentWidgets, so
// that collection has to be in place before the call.
void BuildMainMenu() {
    const int16_t cols = widgets::TermCols;
    widgets::CreateLabel(0, 1, cols, 0, " MAIN MENU - Select Function ", *CurrentWidgets, widgets::kJustifyOwn);
    // Starts from an empty menu, so that a repeated build carries nothing over from the Setup
    // before it.
    MainMenuButtons = widgets::clRFW_ButtonMenu();
    // Each row gives the kind of key, the key, the code and the caption. The code is what
    // frmStockMainMenu compares: key 2 yields MOVE, so a code changed here must be changed there
    // too.
    MainMenuButtons.Setup(
        "KEY,   1,       FIND,       Find Pallet,"
        "KEY,   2,       MOVE,       Move Pallet,"
        "KEY,   3,       NEWCON,     New Consignment,"
        "KEY,   4,       SELCON,     Select Consignment,"
        "KEY,   5,       SELTRF,     Select Stock Transfer,"
        "KEY,   6,       REPORT,     Print Cons Report,"
        "KEY,   7,       RPTTRF,     Print Transfer Report",
        *CurrentWidgets, 1, 2, static_cast<int16_t>(cols - 1), 1, 0, 0, 0, ",", "L", " - ");
    // A menu of its own, so that Exit can be placed apart from the numbered rows.
    MainMenuExitButton = widgets::clRFW_ButtonMenu();
    MainMenuExitButton.Setup("KEY,   .,       EXIT,       Exit", *CurrentWidgets, 1, 13, static_cast<int16_t>(cols - 1),
                             2, 0, 0, 0, ",", "L", " - ");
}

}  // namespace

// Returns with ScreenActive false after EXIT, which also ends the loop in Main, or with
// TermSessionOK false when the terminal is lost.
void frmStockMainMenu() {
    widgets::clRFW_Global& rfw = widgets::clRFW_Global::Instance();
    while (TermSessionOK && ScreenActive) {
        // Inside the loop, because a screen called below has used the terminal since the last
        // pass.
        SetUpScreen(MainMenuScreen, "Scr2", BuildMainMenu, [] { rfterm::TonePlayer().Play("CHIMES.wav"); });
        ReadScreenEvent();
        // Without this, a lost session would go on to have old input read as a choice.
        if (!TermSessionOK) break;
        MainMenuButtons.ProcessInput();
        MainMenuExitButton.ProcessInput();
        // Both menus have looked at the same input by now; the marker shows that one of them took
        // it.
        if (rfw.LastInputTypeStr != widgets::kMarkerButtonMenu) {
            RefuseUntakenInput();
            continue;
        }
        // A reference, so a called screen may change the text. By then the chain has picked its
        // branch, and the next pass reads a new event.
        const std::string& code = rfw.LastInput;
        if (TextEquals(code, "FIND")) {
            // Keeps the description of a consignment chosen earlier out of the pallet screen.
            CurrentSaleDesc.clear();
            frmConsPalletAction("FIND", "[Locate Pallet]");
            // All screens share this one flag, and a screen may clear it to leave; without setting
            // it again the menu would end too.
            ScreenActive = true;
        } else if (TextEquals(code, "MOVE")) {
            CurrentSaleDesc.clear();
            frmMovePallet();
            ScreenActive = true;
        } else if (TextEquals(code, "NEWCON")) {
            frmNewConsignment();
            ScreenActive = true;
        } else if (TextEquals(code, "SELCON")) {
            frmSelectConsignment();
            ScreenActive = true;
        } else if (TextEquals(code, "SELTRF")) {
            frmSelectTransfer();
            ScreenActive = true;
        } else if (TextEquals(code, "REPORT")) {
            frmConsReport();
            ScreenActive = true;
        } else if (TextEquals(code, "RPTTRF")) {
            frmTransferReport();
            ScreenActive = true;
        } else if (TextEquals(code, "EXIT")) {
            ScreenActive = false;
        }
    }
}

}  // namespace ostrel::stock
