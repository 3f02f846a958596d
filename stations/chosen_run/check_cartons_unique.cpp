#include <algorithm>

#include "foundation/db/failure_watch.h"
#include "foundation/db/gen2_sql_runners.h"
#include "foundation/db/sql_literal.h"
#include "foundation/session/refused_tone.h"
#include "foundation/values/helpers.h"
#include "foundation/values/process_values.h"
#include "foundation/values/report.h"
#include "platform/rfterm/terminal.h"
#include "stations/chosen_run/chosen_packing.h"
#include "stations/packer/packer_screens.h"
#include "stations/packer/packer_state.h"
#include "stations/packer/packer_work.h"
#include "stations/packer/write_path.h"

namespace ostrel::chosen_run {

namespace {

// The session's cartons on a pallet other than palletXID (any pallet when it is empty), each
// as "serial (pallet)", joined by ",".
std::string OtherPalletEntries(const std::string& palletXID) {
    std::string sql =
        "SELECT dbo.f_zeropad(CartonSerial ,7) || ' (' || coalesce(Ref1,'') || ')'  FROM tblTempJAZPack "
        " WHERE ParentItemXID IS NOT NULL ";
    if (!palletXID.empty()) sql += " AND isnull(ParentItemXID,0) <> " + sql::Number(Variant(palletXID));
    sql += " AND tblTempJAZPack.SessionID=" + sql::Number(GetSessionXID()) + " ORDER BY BEUniqueID";
    return gen2::SQLRecsToDelimStr(sql, "", ",", false);
}

// One entry a row from row 10, held until "0". Entries that would push the prompt off the
// screen are left out, so that the prompt can always be answered.
void ShowOtherPallets(const std::string& entries) {
    rfterm::TerminalIO terminal;
    terminal.PrintAt(0, 7, "!! Cartons on ", 9);
    terminal.PrintAt(0, 8, "!! Other Pallet", 9);
    terminal.PrintAt(0, 9, "Carton (Pallet) :    ", 10);
    const int shown = std::min<int>(DelimStrCount(Variant(entries), ","), std::max(ScreenRowCount - 11, 0));
    for (int i = 1; i <= shown; ++i)
        terminal.PrintAt(0, 9 + i, ReturnNthStr(Variant(entries), i, ",", true).ToText(), 9);
    terminal.PrintAt(1, shown + 10, "<Press '0'>", 25);
    PlayRefusedTone();  // the pallet is refused
    while (terminal.PromptInput("", 1, 15, shown + 10, "", 0, 81) != "0") {
        if (terminal.ReadLastError() != 0) {
            packer::RFSessionOK = false;
            return;
        }
        PlayRefusedTone();  // only "0" goes on
    }
    packer::ClearMessageArea();
}

// The session's cartons on other pallets put onto the destination.
bool LimitConfirmed(const std::string& destinationXID, const std::string& palletXID) {
    std::string others = " AND ParentItemXID <> " + sql::Number(Variant(destinationXID));
    if (!palletXID.empty()) others += " AND ParentItemXID <> " + sql::Number(Variant(palletXID));
    return packer::ConfirmPalletLimit(destinationXID,
                                      "SELECT ItemXID FROM tblTempJAZPack  WHERE ParentItemXID IS NOT NULL " + others +
                                          " AND SessionID=" + sql::Number(GetSessionXID()));
}

}  // namespace

bool CheckCartonsUnique(const std::string& palletXID, bool showList, const std::string& moveToPalletXID) {
    return Trapped("CheckCartonsUnique", false, [&] {
        const DbFailureWatch watch;
        const std::string entries = OtherPalletEntries(palletXID);
        // Cartons that could not be looked up are not taken for none: the caller refuses,
        // after the reader's error box.
        if (watch.SawFailure()) return false;
        if (entries.empty()) return true;
        if (!showList) return false;
        ShowOtherPallets(entries);
        if (moveToPalletXID.empty() || !packer::RFSessionOK) return false;
        rfterm::TerminalIO terminal;
        terminal.PrintAt(1, 7, "Press <Enter> to move", 9);
        terminal.PrintAt(1, 8, "boxes to this pallet", 25);
        // The cartons move as a box move moves them: their quantities go with them. A move
        // that would take the pallet past its limit is asked for first.
        if (terminal.PromptInput("", 1, 15, 9, "", 0, 81) == "\r" && LimitConfirmed(moveToPalletXID, palletXID))
            packer::MoveWorkRowsOntoPallet(moveToPalletXID, palletXID);
        packer::ClearMessageArea();
        // The caller checks again: the moved cartons now lie on the destination.
        return false;
    });
}

}  // namespace ostrel::chosen_run
