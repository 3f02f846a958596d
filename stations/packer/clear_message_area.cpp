/*
 * Blanks the rows from the given one down; the last row is printed separately, so it is cleared
 * even when the loop has no rows.
 */
#include "foundation/values/process_values.h"
#include "foundation/values/report.h"
#include "platform/rfterm/terminal.h"
#include "stations/packer/packer_screens.h"

namespace ostrel::packer {

void ClearMessageArea(int firstRow) {
    Trapped("ClearMessageArea", [&] {
        rfterm::TerminalIO terminal;
        for (int row = firstRow; row <= ScreenRowCount - 2; ++row) terminal.PrintAt(0, row, "", 9);
        terminal.PrintAt(0, ScreenRowCount - 1, "", 25);
    });
}

}  // namespace ostrel::packer
