// The rescan screen: the boxes physically on the current pallet are scanned (or typed) into a
// list in memory; "1" checks the list against the pallet's record, "." leaves.

#include "foundation/session/refused_tone.h"
#include "foundation/values/helpers.h"
#include "foundation/values/report.h"
#include "platform/rfterm/terminal.h"
#include "stations/packer/box_entry.h"
#include "stations/packer/packer_state.h"
#include "stations/packer/rescan_move.h"

namespace ostrel::packer {

namespace {

// What one visit of the screen keeps; nothing of it survives the visit.
struct RescanVisit {
    explicit RescanVisit(const RescanProfile& p) : profile(p) {}
    const RescanProfile& profile;
    clList rescanned;
    std::string lastBarcode;
    std::string mark;         // "DUP" or "BAD" after a scan
    std::string typedStatus;  // of the last typed entry of this visit
    bool running = true;
};

void PrintScreen() {
    rfterm::TerminalIO terminal;
    terminal.PrintAt(0, 0, "[Rescan " + CurrentPalletCode + "]", 5);
    terminal.PrintAt(0, 1, " 000 Boxes ", 1);
    terminal.PrintAt(0, 2, "Scan - Add Box", 1);
    terminal.PrintAt(0, 3, "1 - Check", 1);
    terminal.PrintAt(0, 4, "2 - Enter Barcode", 1);
    terminal.PrintAt(0, 5, ". - Cancel", 1);
    terminal.PrintAt(0, 0, "", 16);
}

void PrintState(const RescanVisit& v) {
    rfterm::TerminalIO terminal;
    if (v.profile.markOnBarcodeLine) {
        terminal.PrintAt(0, 8, " BC(" + v.lastBarcode + ") " + v.mark, 9);
    } else {
        terminal.PrintAt(0, 7, std::string(13, ' ') + v.mark, 9);
        terminal.PrintAt(0, 8, " BC(" + v.lastBarcode + ") ", 9);
    }
    terminal.PrintAt(0, 1, " " + ZeroPadNumber(v.rescanned.GetTotalCount(), 3) + " Boxes ", 17);
}

// A label the check could never write is refused at its scan, and not listed.
void List(RescanVisit& v, const BoxRow& row) {
    if (v.profile.refusedAtScan && v.profile.refusedAtScan(v.lastBarcode, row)) {
        v.mark = "BAD";
        return;
    }
    if (!ListBox(v.rescanned, v.profile.box, row)) v.mark = "DUP";
}

void Scanned(RescanVisit& v, const std::string& text) {
    v.lastBarcode = text;
    v.mark.clear();
    if (const auto row = ReadBoxLabel(v.profile.box, text)) {
        List(v, *row);
    } else {
        PlayRefusedTone();
        v.mark = "BAD";
    }
}

void Typed(RescanVisit& v) {
    v.mark.clear();
    const TypedBox typed = ReadTypedBox(v.profile.box, v.typedStatus);
    v.lastBarcode = typed.text;
    if (typed.row) List(v, *typed.row);
}

void Key(RescanVisit& v, const std::string& key) {
    if (TextEquals(key, ".") && ConfirmedAt7("Conf Cancel (Enter)?")) v.running = false;
    if (TextEquals(key, "1") && ConfirmedAt7("Conf Check ?")) {
        CheckRescannedPallet(v.rescanned, CurrentPalletXID, v.profile);
        // The check's lists and its last word were answered: the screen shows its own rows
        // again, the legend the check may have printed over among them.
        PrintScreen();
    }
    if (TextEquals(key, "2")) Typed(v);
}

}  // namespace

void frm6_RescanPallet(const RescanProfile& profile) {
    Trapped("frm6_RescanPallet", [&] {
        RescanVisit v(profile);
        PrintScreen();
        v.rescanned.Setup(profile.box.listColumns);
        ListScreenLoop(
            v.running, ".12", [&] { PrintState(v); }, [&](const std::string& text) { Scanned(v, text); },
            [&](const std::string& pressed) { Key(v, pressed); },
            [] {
                rfterm::TerminalIO terminal;
                terminal.PrintAt(0, 7, "", 9);
                terminal.PrintAt(0, 8, "", 25);
            });
    });
}

}  // namespace ostrel::packer
