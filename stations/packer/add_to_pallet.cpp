// The commit of an add-to-pallet visit: confirm, load the scanned cartons, check them, group
// the new ones into produce lines, write the pallet in one transaction and offer its card.

#include "foundation/db/failure_watch.h"
#include "foundation/db/gendb.h"
#include "foundation/db/sql_literal.h"
#include "foundation/session/refused_tone.h"
#include "foundation/values/error.h"
#include "foundation/values/helpers.h"
#include "foundation/values/process_values.h"
#include "foundation/values/report.h"
#include "platform/rfterm/terminal.h"
#include "stations/packer/loaded_work_rows.h"
#include "stations/packer/packer_generation.h"
#include "stations/packer/packer_screens.h"
#include "stations/packer/write_path.h"
#include "terminal/text/rfw_global.h"
#include "terminal/text/wait_for_any_key_press.h"

namespace ostrel::packer {

namespace {

void EmptySessionRows() { ODBC_RunSQL("DELETE FROM tblTempJAZPack WHERE SessionID=" + sql::Number(GetSessionXID())); }

// Nothing scanned and nothing on the pallet: there is nothing to finalise or keep.
bool NothingToWrite(const clList& boxes, const std::string& palletXID, const PackingProfile& profile) {
    if (boxes.GetTotalCount() > 0) return false;
    const DbFailureWatch watch;
    const Variant count =
        ReturnRecVal("SELECT count(ItemXID) FROM tblItems  WHERE ParentItemXID = " + sql::Number(Variant(palletXID)));
    // A count that could not be read says nothing of the pallet: the screen keeps its list.
    watch.StopOnFailure();
    if (nz(count, Variant(0)).ToDouble() != 0) return false;
    if (profile.showNothingToWrite) {
        profile.showNothingToWrite();
        return true;
    }
    rfterm::TerminalIO terminal;
    terminal.PrintAt(0, 7, "No boxes", 9);
    terminal.PrintAt(0, 8, "on pallet!", 9);
    terminal.PrintAt(0, 9, "<press a key>", 25);
    PlayRefusedTone();
    WaitForAnyKeyPress();
    return true;
}

bool Confirmed(bool finalise, int row) {
    rfterm::TerminalIO terminal;
    terminal.PrintAt(0, row, std::string("Conf ") + (finalise ? "Finalise" : "Finish Later") + "?", 17);
    return terminal.PromptInput("", 1, 20, row, "", 0, 17) == "\r";
}

// Load and the three checks, in this order; false when one refused.
bool LoadedAndChecked(const clList& boxes, const std::string& palletXID, int32_t palletItemTypeID,
                      const PackingProfile& profile) {
    Trace("PRE AddListToTempJAZTable");
    if (!profile.loadList(boxes)) return false;
    Trace("PRE CheckCartonsOnPallet");
    if (!profile.checkOnPallet(palletXID)) return false;
    Trace("PRE CheckCartonsUnique");
    if (!profile.checkUnique(palletXID, true)) return false;
    Trace("PRE CheckPalletFull");
    return profile.checkFull(palletXID, palletItemTypeID);
}

// A write from rows that were let go while the operator answered the questions would finalise
// the pallet without its cartons: it is refused, and the screen keeps its list for the
// operator to confirm again.
void EnsureLoadedCartonsKept(const clList& boxes) {
    if (boxes.GetTotalCount() > 0) EnsureLoadedWorkRowsKept();
}

void OfferPalletCard(const std::string& palletXID, const PackingProfile& profile) {
    if (AskPalletCard({.clearFrom = profile.existingNewTotal ? 3 : 2}))
        QueuePalletCard(palletXID, profile.cardSite ? profile.cardSite : GetPalletOrBinSiteID);
}

}  // namespace

void AddToPallet(const clList& boxes, const std::string& palletXID, int32_t palletItemTypeID, bool finalise,
                 bool& running, const PackingProfile& profile) {
    Trapped("AddToPallet", [&] {
        if (NothingToWrite(boxes, palletXID, profile)) return;
        if (!Confirmed(finalise, profile.confirmRow)) return;
        ClearMessageArea(profile.messageAreaFrom);
        EmptySessionRows();
        Trace("Ready to populate tblTempJAZPack");
        if (boxes.GetTotalCount() > 0 && !LoadedAndChecked(boxes, palletXID, palletItemTypeID, profile)) return;
        Trace("PRE CreateTempProduceTableData");
        if (!profile.groupProduce()) return;
        EnsureLoadedCartonsKept(boxes);
        Trace("PRE CreatePalletData");
        // A pallet that was not written keeps the screen and its list, and gets no card.
        if (!profile.writePallet(palletXID, finalise)) return;
        clRFW_Global::Instance().CustomErrCode = 0;
        OfferPalletCard(palletXID, profile);
        EmptySessionRows();
        running = false;
    });
}

}  // namespace ostrel::packer
