/*
 * Tells the operator which open batch took the bin, then waits for a key, using the refusing form
 * of the wait when the batch is in state R.
 */
#include "stations/intake/bin_added_to_open.h"

#include "platform/rfterm/terminal.h"
#include "stations/intake/station_input.h"

namespace ostrel::intake {

bool FullyPackedButOpen(const clsBatch& batch) { return batch.BatchPackStatus == "R"; }

void ShowBinAddedToOpen(const clsBatch& batch, int16_t row) {
    rfterm::TerminalIO terminal;
    const bool warned = FullyPackedButOpen(batch);
    // The increment moves everything below down one row: from row 5, a warned message uses rows 5
    // to 8, an unwarned one rows 5 to 7.
    if (warned) terminal.PrintAt(0, row++, "Batch fully packed!", 1);
    terminal.PrintAt(0, row, "Bin added to open", 1);
    terminal.PrintAt(0, static_cast<int16_t>(row + 1), "batch " + batch.BatchRef, 1);
    if (warned)
        PressAnyKeyRefused(static_cast<int16_t>(row + 2), 17);
    else
        PressAnyKey(static_cast<int16_t>(row + 2), 17);
}

}  // namespace ostrel::intake
