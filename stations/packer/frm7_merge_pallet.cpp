// The box move screen: the boxes to move are scanned (or typed) into a list in memory; "1"
// moves them, or the whole source pallet when none were listed, onto the current pallet.

#include "foundation/db/gendb.h"
#include "foundation/db/sql_literal.h"
#include "foundation/session/refused_tone.h"
#include "foundation/values/helpers.h"
#include "foundation/values/process_values.h"
#include "foundation/values/report.h"
#include "platform/rfterm/terminal.h"
#include "stations/packer/box_entry.h"
#include "stations/packer/carton_serial.h"
#include "stations/packer/packer_screens.h"
#include "stations/packer/packer_state.h"
#include "stations/packer/packer_work.h"
#include "stations/packer/rescan_move.h"
#include "stations/packer/write_path.h"

namespace ostrel::packer {

namespace {

struct MoveVisit {
    explicit MoveVisit(const MoveProfile& p) : profile(p) {}
    const MoveProfile& profile;
    clList boxes;
    std::string typedStatus;  // of the last typed entry of this visit
    bool running = true;
};

void PrintScreen() {
    rfterm::TerminalIO terminal;
    terminal.PrintAt(0, 0, "[" + SourcePalletCode + " >> " + CurrentPalletCode + "]", 5);
    terminal.PrintAt(0, 1, " 000 Boxes ", 1);
    terminal.PrintAt(0, 2, "Scan - Transfer Box", 1);
    terminal.PrintAt(0, 3, "1 - Whole Pallet", 9);
    terminal.PrintAt(0, 4, "2 - Enter Barcode", 9);
    terminal.PrintAt(0, 5, ". - Cancel", 1);
    terminal.PrintAt(0, 0, "", 16);
}

void PrintState(const MoveVisit& v) {
    rfterm::TerminalIO terminal;
    terminal.PrintAt(0, 1, " " + ZeroPadNumber(v.boxes.GetTotalCount(), 3) + " Boxes ", 1);
    terminal.PrintAt(0, 3, v.boxes.GetTotalCount() == 0 ? "1 - Whole Pallet" : "1 - Transfer    ", 17);
}

void Scanned(MoveVisit& v, const std::string& text) {
    if (const auto row = ReadBoxLabel(v.profile.box, text))
        ListBox(v.boxes, v.profile.box, *row);
    else
        PlayRefusedTone();
}

// The source's cartons that the move puts on the current pallet: the listed ones that lie on
// the source (others do not move), or all of it with its lines packed by count.
bool LimitConfirmed(const MoveVisit& v, bool whole) {
    const std::string source = sql::Number(Variant(SourcePalletXID));
    if (whole)
        return ConfirmPalletLimit(CurrentPalletXID,
                                  "SELECT ItemBaseXID FROM tblItemsBase WHERE ParentItemXID = " + source,
                                  SourcePalletXID, v.profile.fractionView);
    std::string serials;
    for (int32_t row = 0; row < v.boxes.GetTotalCount(); ++row)
        if (const auto serial = CartonSerialLiteral(v.boxes.ReadVal(row, v.profile.box.serialColumn).ToText()))
            serials += (serials.empty() ? "" : ",") + *serial;
    if (serials.empty()) return true;
    return ConfirmPalletLimit(CurrentPalletXID,
                              "SELECT d.ItemXID FROM tblItemAddlPackData d JOIN tblItems i ON i.ItemXID = d.ItemXID "
                              " WHERE i.ParentItemXID = " +
                                  source + " AND d.CartonRef IN (" + serials + ")",
                              "", v.profile.fractionView);
}

void Transfer(MoveVisit& v) {
    if (!ConfirmedAt7("Conf Transfer ?")) return;
    const bool whole = v.boxes.GetTotalCount() == 0;
    // A pallet the move would take past its limit is asked for first; unconfirmed, nothing
    // moves and the list stays.
    if (!LimitConfirmed(v, whole)) return;
    const bool moved = v.profile.transfer
                           ? v.profile.transfer(v.boxes, CurrentPalletXID, SourcePalletXID, whole)
                           : TransferCartons(v.boxes, CurrentPalletXID, SourcePalletXID, whole, v.profile.loadList);
    if (moved && v.profile.afterTransfer) v.profile.afterTransfer();
    v.profile.runners->runSQL("DELETE FROM tblTempJAZPack WHERE SessionID=" + sql::Number(GetSessionXID()));
    v.running = false;
}

void Typed(MoveVisit& v) {
    const TypedBox typed = ReadTypedBox(v.profile.box, v.typedStatus);
    if (typed.row) ListBox(v.boxes, v.profile.box, *typed.row);
}

// The key is kept: the prompt after a transfer reads keys of its own, which must not count as
// this pass's key.
void Key(MoveVisit& v, const std::string key) {
    if (TextEquals(key, ".") && ConfirmedAt7("Conf Cancel (Enter)?")) v.running = false;
    if (TextEquals(key, "1")) Transfer(v);
    if (TextEquals(key, "2")) Typed(v);
}

}  // namespace

void frm7_MergePallet(const MoveProfile& profile) {
    Trapped("frm7_MergePallet", [&] {
        MoveVisit v(profile);
        PrintScreen();
        v.boxes.Setup(profile.box.listColumns);
        ListScreenLoop(
            v.running, ".12", [&] { PrintState(v); }, [&](const std::string& text) { Scanned(v, text); },
            [&](const std::string& pressed) { Key(v, pressed); }, [] { ClearMessageArea(); });
    });
}

}  // namespace ostrel::packer
