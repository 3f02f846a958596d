#pragma once
// The program Yardkeep and its screens: start-up and end, the title, login and bay-notation
// screens, the screen skeleton and the main menu.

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
// between clearing the display and restoring the title (the main menu's chime).
void SetUpScreen(widgets::clRFW_Screen& screen, const std::string& uniqueName, const std::function<void()>& build,
                 const std::function<void()>& firstVisit = nullptr);
// One event into the widget event state; its result into TermSessionOK.
void ReadScreenEvent();

void frmStockMainMenu();
void LoginScreen();
void ShowBayNotation();

}  // namespace ostrel::stock
