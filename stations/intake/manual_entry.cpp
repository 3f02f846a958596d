/*
 * Reads a typed barcode into the shared last input, so that it can be handled like a scan.
 */
#include "stations/intake/manual_entry.h"

#include "platform/rfterm/terminal.h"
#include "stations/intake/station_state.h"
#include "stations/intake/terminal_session.h"
#include "terminal/text/rfw_global.h"

namespace ostrel::intake {

bool ReadManualBarcode(int row) {
    rfterm::TerminalIO terminal;
    clRFW_Global& rfw = clRFW_Global::Instance();
    terminal.PrintAt(0, row, "->", 25);
    rfw.LastInput = terminal.PromptInput("", 18, 3, row, "", 0, 17);
    if (TerminalSessionLost()) {
        RFSessionOK = false;
        return false;
    }
    // Enter alone still returns true, but the input type keeps its earlier value.
    if (rfw.LastInput != "\r") rfw.LastInputTypeStr = "BARCODE";
    return true;
}

}  // namespace ostrel::intake
