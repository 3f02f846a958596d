#include "foundation/values/helpers.h"
#include "foundation/values/process_values.h"
#include "foundation/values/report.h"
#include "platform/rfterm/terminal.h"
#include "stations/chosen_run/chosen_packing.h"
#include "stations/packer/packer_screens.h"
#include "stations/packer/packer_work.h"

namespace ostrel::chosen_run {

bool CheckCartonsUnique(const std::string& palletXID, bool showList, const std::string& moveToPalletXID) {
    if (packer::CheckCartonsUnique(palletXID, showList, packer::OtherPalletList{"dbo.f_zeropad(CartonSerial ,7)", 7}))
        return true;
    if (!showList || moveToPalletXID.empty()) return false;
    Trapped("CheckCartonsUnique", [&] {
        // The list is gone; so is what the message rows held before it.
        packer::ClearMessageArea();
        rfterm::TerminalIO terminal;
        terminal.PrintAt(1, 7, "Press <Enter> to move", 9);
        terminal.PrintAt(1, 8, "boxes to this pallet", 25);
        // The cartons move as a box move moves them: their quantities go with them.
        if (terminal.PromptInput("", 1, 15, 9, "", 0, 81) == "\r")
            packer::MoveWorkRowsOntoPallet(moveToPalletXID, palletXID);
        packer::ClearMessageArea();
    });
    // The caller checks again: the moved cartons now lie on the destination.
    return false;
}

}  // namespace ostrel::chosen_run
