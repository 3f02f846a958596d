#pragma once
// The program Yardkeep and its screens: start-up and end, the title, login and bay-notation
// screens, the screen skeleton, the main menu and the screens it opens.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/rfterm/widgets.h"
#include "terminal/widgets/rfw_screen.h"

namespace ostrel::stock {

// The program's own data source; the password comes from the setting, not from the program.
inline constexpr const char* kDataSource = "QORJAZ_Yardkeep";
inline constexpr const char* kAppName = "Yardkeep";

// ---- process-wide screen state

// False once the terminal session is lost or the login was refused.
inline bool TermSessionOK = true;
// False once the operator leaves the current screen.
inline bool ScreenActive = true;
// The collection of the current screen, into which its widgets are created.
inline rfterm::WidgetCollection* CurrentWidgets = nullptr;
// Set by the consignment screens; cleared before FIND and MOVE.
inline std::string CurrentSaleDesc;

// The consignment being worked on (its SaleXID), its mode ("S" or "B" for a repack
// consignment, else empty), its variety when repack, and its number of pallets.
inline std::string CurrentSaleXID;
inline std::string CurrentSaleMode;
inline std::string CurrentSaleVarietyID;
inline int64_t CurrentSalePalletCount = 0;
// The stock transfer being worked on, its description line and number of pallets.
inline std::string CurrentTransferXID;
inline std::string CurrentTransferDesc;
inline int64_t CurrentTransferPalletCount = 0;

rfterm::WidgetCollection& LoginWidgets();
void ReleaseLoginWidgets();

// ---- start-up and end

void Main();
void LoadTerminalSounds();
void InitTerminal();
void ShowTitleScreen();
// After the main loop ended with the session lost: the box and the log row with the
// terminal's error code, when there is one.
void ReportLostTerminal();

// ---- screens

// The set-up every saved screen runs: on the first visit its widgets are made by build, drawn
// and saved under the name; on a later visit the saved screen is restored. firstVisit runs
// between clearing the display and restoring the title (the main menu's chime). A screen
// drawn over another base than the title screen names it. False when a statement of the build
// failed (reported): such a screen (a list or popup without its rows) is not saved, and the
// caller goes back to where it came from; the next visit builds it again.
bool SetUpScreen(widgets::clRFW_Screen& screen, const std::string& uniqueName, const std::function<void()>& build,
                 const std::function<void()>& firstVisit = nullptr, const std::string& baseScreen = "TITLE");
// One event into the widget event state; its result into TermSessionOK.
void ReadScreenEvent();
// The refusal tone for a key, function key or scan that no widget of the screen took: the
// screen gives it no meaning. With a list shown its arrows are the list's (it sounds itself
// where there is no row to go to).
void RefuseUntakenInput(bool listShown = false);

void frmStockMainMenu();
void frmMovePallet();
void frmNewConsignment();
void frmSelectConsignment();
void frmSelectTransfer();
void frmConsignmentMenu();
void frmTransferMenu();
void frmShowBuyerOrder(const std::string& saleXID);
void frmConsReport();
void frmTransferReport();
// The send screens: true when the record was sent.
bool frmSendConsignment();
bool frmSendTransfer();
// The menus' Send entry: refused with a message while the record cannot be sent, else the
// send screen; false when the record was sent (the menu then ends).
bool ConsignmentSendChosen();
bool TransferSendChosen();
void LoginScreen();
void ShowBayNotation();

}  // namespace ostrel::stock
