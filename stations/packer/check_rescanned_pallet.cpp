// The rescan check: the rescanned list against the boxes recorded on the pallet. Boxes on
// record but not rescanned may be removed, rescanned boxes on no pallet may be written onto
// it; rescanned boxes on another pallet are only shown.

#include "foundation/db/failure_watch.h"
#include "foundation/db/gendb.h"
#include "foundation/db/sql_literal.h"
#include "foundation/session/error_box.h"
#include "foundation/session/refused_tone.h"
#include "foundation/values/helpers.h"
#include "foundation/values/process_values.h"
#include "foundation/values/report.h"
#include "platform/rfterm/terminal.h"
#include "stations/packer/loaded_work_rows.h"
#include "stations/packer/packer_screens.h"
#include "stations/packer/packer_state.h"
#include "stations/packer/rescan_move.h"
#include "stations/packer/write_path.h"
#include "terminal/text/message_answer.h"
#include "terminal/text/rfw_global.h"
#include "terminal/text/wait_for_any_key_press.h"

namespace ostrel::packer {

namespace {

std::string Session() { return sql::Number(GetSessionXID()); }

void ShowNoBoxesPrinted() {
    rfterm::TerminalIO terminal;
    terminal.PrintAt(0, 2, "No boxes!", 9);
    terminal.PrintAt(0, 3, "<press a key>", 25);
    PlayRefusedTone();
    WaitForAnyKeyPress();
}

// The entries two a row from the first row; the number of rows used.
int PrintTwoARow(const std::string& entries, int firstRow) {
    rfterm::TerminalIO terminal;
    const int n = DelimStrCount(Variant(entries), ",");
    const int rows = (n - 1) / 2 + 1;
    for (int i = 0; i < rows; ++i) {
        const auto field = [&](int k) { return ReturnNthStr(Variant(entries), k, ",", true); };
        terminal.PrintAt(0, firstRow + i, field(2 * i + 1).ToText(), 9);
        terminal.PrintAt(10, firstRow + i, field(2 * i + 2).ToText(), 9);
    }
    return rows;
}

bool Confirmed(int col, int row, int flags) {
    return rfterm::TerminalIO().PromptInput("", 1, col, row, "", 0, flags) == "\r";
}

// Holds the list until "0"; false when the terminal was lost meanwhile.
bool HeldUntilZero(int row) {
    rfterm::TerminalIO terminal;
    terminal.PrintAt(0, row, "<Press '0'>", 25);
    PlayRefusedTone();  // what the list shows stops the pallet
    while (terminal.PromptInput("", 1, 15, row, "", 0, 81) != "0") {
        if (terminal.ReadLastError() != 0) {
            RFSessionOK = false;
            return false;
        }
        PlayRefusedTone();  // only "0" goes on
    }
    return true;
}

// Boxes on record but not rescanned: shown, each by its code, or else by the serial of its
// label data (a box of external labels has no code), or "?" (so that it never empties the
// whole list), then removed when confirmed. False when there
// were some; the terminal lost ends the check (lost set), and so does a list that could not
// be read.
bool NoneMissing(const std::string& pallet, const RescanProfile& profile, bool& lost) {
    const DbFailureWatch watch;
    const std::string missing = SQLRecsToDelimStr(
        "SELECT coalesce(tblItemsBase.OtherCode, (SELECT dbo.f_zeropad(d.CartonRef, 7) FROM "
        "tblItemAddlPackData d WHERE d.ItemXID = tblItemsBase.ItemBaseXID), "
        "'?')  FROM tblItemsBase " +
            NotRescannedBoxes(pallet) + " ORDER BY tblItemsBase.ItemBaseXID",
        "", ",", false);
    // A list that could not be read is no proof that every box was rescanned: the check ends
    // after the reader's error box.
    watch.StopOnFailure();
    if (missing.empty()) return true;
    rfterm::TerminalIO terminal;
    terminal.PrintAt(0, 7, "! Assigned boxes", 9);
    terminal.PrintAt(0, 8, "!  not scanned :", 9);
    const int rows = PrintTwoARow(missing, 9);
    if (!HeldUntilZero(9 + rows)) {
        lost = true;
        return false;
    }
    ClearMessageArea();
    terminal.PrintAt(1, 7, "Press <Enter> to ", 9);
    terminal.PrintAt(1, 8, "delete boxes", 25);
    if (Confirmed(15, 9, 81)) {
        if (profile.removeUnscanned)
            profile.removeUnscanned(pallet);
        else
            RemoveUnscannedBoxes(pallet);
    }
    ClearMessageArea();
    return false;
}

// Rescanned boxes on no pallet: shown, then written onto the pallet when confirmed. False
// when there were some; a list that could not be read ends the check. A box found on no
// pallet reads its pallet number as empty.
bool NoneUnassigned(const std::string& pallet, const RescanProfile& profile) {
    const DbFailureWatch watch;
    const std::string unassigned = SQLRecsToDelimStr(
        "SELECT dbo.f_zeropad(CAST(CartonSerial AS bigint) ,7) || ' (' || coalesce(Ref1,'') || ')'  FROM "
        "tblTempJAZPack "
        " WHERE IsNew<>0  AND ParentItemXID IS NULL  AND tblTempJAZPack.SessionID=" +
            Session() + " ORDER BY CartonSerial",
        "", ",", false);
    watch.StopOnFailure();
    if (unassigned.empty()) return true;
    rfterm::TerminalIO terminal;
    terminal.PrintAt(0, 7, "! Unassigned boxes :", 9);
    const int rows = PrintTwoARow(unassigned, 8);
    terminal.PrintAt(0, 9 + rows, "Conf Assign (Enter)?", 25);
    PlayRefusedTone();  // the pallet is not written as scanned
    bool assign = Confirmed(19, 9 + rows, 17);
    ClearMessageArea();
    // The boxes written onto the pallet may take it past its limit: that is asked first.
    assign = assign && ConfirmPalletLimit(pallet,
                                          "SELECT ItemXID FROM tblTempJAZPack  WHERE IsNew<>0  AND ParentItemXID IS "
                                          "NULL  AND ItemXID IS NOT NULL  AND SessionID=" +
                                              Session(),
                                          "", profile.fractionView);
    if (assign) EnsureLoadedWorkRowsKept();
    if (assign && profile.groupProduce() && profile.writePallet(pallet, false))
        clRFW_Global::Instance().CustomErrCode = 0;
    return false;
}

}  // namespace

void ShowNoBoxesBox() { ShowErrorBox(2, {Variant("No Boxes !")}); }

void CheckRescannedPallet(const clList& scanned, const std::string& palletXID, const RescanProfile& profile) {
    Trapped("CheckRescannedPallet", [&] {
        if (scanned.GetTotalCount() == 0) {
            (profile.showNoBoxes ? profile.showNoBoxes : ShowNoBoxesPrinted)();
            return;
        }
        // A list that could not be loaded would show every recorded box as missing: the
        // check stops here, and the loader has said why.
        if (!profile.loadList(scanned)) return;
        const std::string pallet = sql::Number(Variant(palletXID));
        // The boxes on another pallet that could not be read are not shown as none.
        const DbFailureWatch uniqueWatch;
        profile.checkUnique(palletXID, true);
        uniqueWatch.StopOnFailure();
        // The lists read the work rows: with them let go meanwhile, every box on record would
        // be listed as not rescanned.
        EnsureLoadedWorkRowsKept();
        bool lost = false;
        bool checkOK = NoneMissing(pallet, profile, lost);
        if (lost) return;
        EnsureLoadedWorkRowsKept();
        checkOK = NoneUnassigned(pallet, profile) && checkOK;
        if (checkOK) {
            rfterm::TerminalIO terminal;
            terminal.PrintAt(0, 10, "Pallet Check OK", 25);
            AwaitMessageAnswer(0, 11);
        }
        profile.runners->runSQL("DELETE FROM tblTempJAZPack WHERE SessionID=" + Session());
    });
}

}  // namespace ostrel::packer
