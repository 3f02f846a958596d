/*
 * Shows the station's main menu and runs the flow behind the key pressed, again and again, until
 * "." is pressed or the terminal session is lost. Each pass prints the menu afresh, waits for one
 * input and, if it was a key, looks it up in a table of flows. RFSessionOK is shared with the
 * station's other screens, so a loss they record there ends this loop too.
 */
#include <string>
#include <utility>

#include "foundation/values/report.h"
#include "platform/rfterm/terminal.h"
#include "stations/intake/menu_flows.h"
#include "stations/intake/screens.h"
#include "stations/intake/station_state.h"
#include "terminal/text/rfw_global.h"

namespace ostrel::intake {

namespace {

void PrintMenu() {
    rfterm::TerminalIO terminal;
    terminal.PrintAt(0, 0, "[QOR Ostrel Unit]", 5);
    static const char* const rows[] = {"1 - New Receival",       "2 - Add To Receival",
                                       "3 - New Batch",          "4 - Edit Batch",
                                       "5 - New/Edit Pallet",    "6 - New/Edit Bin",
                                       "7 - Pallet/Bin Summary", "8 - Unfinalise Batch",
                                       "9 - Print Pallet Label", ". - Exit"};
    int row = 1;
    for (const char* text : rows) terminal.PrintAt(0, row++, text, 1);
}

// The type is compared in capitals, so "key" counts as well as "KEY"; the capitals are made in a
// copy, and the toolkit's own field stays as it was.
bool IsKey(const clRFW_Global& rfw) {
    std::string type = rfw.LastInputTypeStr;
    for (char& c : type) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return type == "KEY";
}

// Runs the entry of the key; true when the key leaves the menu. Other keys do nothing.
// The key is a copy: the entry's own screens read new keys into the toolkit's LastInput.
bool RunEntry(std::string key) {
    using Flow = void (*)();
    static const std::pair<const char*, Flow> entries[] = {
        {"1", RunNewReceival}, {"2", RunAddToReceival},   {"3", RunNewBatch},
        {"4", RunEditBatch},   {"5", RunPalletPacking},   {"6", RunBinPacking},
        {"7", frmScanSummary}, {"8", RunUnfinaliseBatch}, {"9", RunPrintPalletLabel},
    };
    if (key == ".") return true;
    for (const auto& [entryKey, flow] : entries) {
        // A std::string on the left makes this compare text, not pointers; the whole text must
        // match, so "12" runs nothing.
        if (key != entryKey) continue;
        flow();
        break;
    }
    return false;
}

}  // namespace

void frmMainMenu() {
    Trapped("frmMainMenu", [] {
        clRFW_Global& rfw = clRFW_Global::Instance();
        bool left = false;
        while (RFSessionOK && !left) {
            PrintMenu();
            RFSessionOK = rfw.GetEventDetails_NoScan("", 0, 0, 0, "", 0);
            // On a lost session, continue returns to the loop's condition, which then ends the
            // menu.
            if (!RFSessionOK || !IsKey(rfw)) continue;
            left = RunEntry(rfw.LastInput);
        }
    });
}

}  // namespace ostrel::intake
