// The add-to-pallet screen of the external-label packers: box labels are scanned (or typed)
// into a working list in memory; "1" and "2" hand it to the commit, "." leaves without
// writing anything.

#include "domain/barcode.h"
#include "foundation/db/failure_watch.h"
#include "foundation/db/gendb.h"
#include "foundation/db/sql_literal.h"
#include "foundation/session/refused_tone.h"
#include "foundation/values/error.h"
#include "foundation/values/helpers.h"
#include "foundation/values/report.h"
#include "platform/rfterm/terminal.h"
#include "stations/packer/box_entry.h"
#include "stations/packer/carton_serial.h"
#include "stations/packer/packer_screens.h"
#include "stations/packer/packer_state.h"
#include "stations/packer/write_path.h"
#include "terminal/text/rfw_global.h"

namespace ostrel::packer {

namespace {

// What one visit of the screen keeps; nothing of it survives the visit.
struct Visit {
    explicit Visit(const PackingProfile& p) : profile(p) {}
    const PackingProfile& profile;
    clList working;
    clList existing;
    int64_t unlabelled = 0;
    std::string lastBarcode;
    std::string status;        // row 7, or after the barcode line
    std::string typedMessage;  // of the last typed barcode of this visit
    bool running = true;
};

void LoadExisting(Visit& v) {
    const std::string pallet = sql::Number(Variant(CurrentPalletXID));
    if (v.profile.existingCartonsSql) {
        v.existing.AddRecordSet(false, v.profile.existingCartonsSql(pallet));
    } else {
        v.existing.AddRecordSet(false, "SELECT PackerShedRef, '' as x1, dbo.f_zeropad(CartonRef ," +
                                           std::to_string(v.profile.existingPadWidth) +
                                           "), '' as x2  FROM tblItemAddlPackData tIAPD, tblItems "
                                           " WHERE tIAPD.ItemXID = tblItems.ItemXID AND tblItems.ParentItemXID=" +
                                           pallet);
    }
    if (v.profile.quantityBesideCartons) {
        v.unlabelled = v.profile.quantityBesideCartons(pallet);
        return;
    }
    v.unlabelled =
        nz(ReturnRecVal("SELECT count(ItemXID) FROM tblItems "
                        " WHERE NOT EXISTS (SELECT 1 FROM tblItemAddlPackData tD WHERE tD.ItemXID = tblItems.ItemXID) "
                        " AND ParentItemXID = " +
                        pallet),
           Variant(0))
            .ToLong();
}

// The keys of the screen, under its counts: drawn again where the commit's questions stood.
void PrintLegends(const PackingProfile& profile) {
    rfterm::TerminalIO terminal;
    int row = profile.existingNewTotal ? 3 : 2;
    for (const char* legend : {"Scan - Add Box", "1 - Finalise", "2 - Finish Later", "3 - Enter Barcode", ". - Cancel"})
        terminal.PrintAt(0, row++, legend, 1);
}

void PrintScreen(const PackingProfile& profile) {
    rfterm::TerminalIO terminal;
    terminal.PrintAt(0, 0, "[Add Boxes to " + CurrentPalletCode + "]", 5);
    int row = 1;
    if (profile.existingNewTotal) {
        terminal.PrintAt(0, row++, " 000 Existing ", 1);
        terminal.PrintAt(0, row++, " 000 New   000 Total", 1);
    } else {
        terminal.PrintAt(0, row++, " 000 Boxes ", 1);
    }
    PrintLegends(profile);
    terminal.PrintAt(0, 0, "", 16);
}

void PrintCounters(const Visit& v) {
    rfterm::TerminalIO terminal;
    const int64_t labelled = static_cast<int64_t>(v.existing.GetTotalCount());
    if (!v.profile.existingNewTotal) {
        const int64_t boxes = v.working.GetTotalCount() + v.unlabelled + labelled;
        terminal.PrintAt(0, 1, " " + ZeroPadNumber(boxes, 3) + " Boxes ", 17);
        return;
    }
    const int64_t existing = labelled + v.unlabelled;
    const int64_t added = v.working.GetTotalCount();
    const int64_t total = added + existing;
    terminal.PrintAt(0, 1, " " + ZeroPadNumber(existing, 3) + " Existing ", 17);
    terminal.PrintAt(0, 2, " " + ZeroPadNumber(added, 3) + " New   " + ZeroPadNumber(total, 3) + " Total", 17);
}

void PrintState(const Visit& v) {
    rfterm::TerminalIO terminal;
    if (v.profile.statusOnBarcodeLine) {
        terminal.PrintAt(0, v.profile.barcodeRow, " BC(" + v.lastBarcode + ") " + v.status, 9);
    } else {
        terminal.PrintAt(0, v.profile.barcodeRow, " BC(" + v.lastBarcode + ") ", 9);
        terminal.PrintAt(0, 7, std::string(13, ' ') + v.status, 9);
    }
    PrintCounters(v);
}

// The profile's box labels as the shared box entry reads them.
BoxEntryProfile Box(const PackingProfile& profile) {
    return BoxEntryProfile{profile.boxLabelCategory, profile.workingRow,   profile.readBoxLabel,
                           profile.listColumns,      profile.serialColumn, profile.typedTwice};
}

// The serial's carton, by its number: a label printed with more or fewer zeros in front, and
// a carton on the pallet whose serial the list holds padded, are the same carton.
bool InList(const clList& list, int16_t column, const std::string& serial) {
    return LocateCartonSerial(list, column, serial) >= 0;
}

void AddUnlessCounted(Visit& v, const std::vector<Variant>& row, bool workingListOnly = false) {
    const std::string serial = row.at(static_cast<size_t>(v.profile.serialColumn)).ToText();
    if (InList(v.working, v.profile.serialColumn, serial) ||
        (!workingListOnly && InList(v.existing, v.profile.serialColumn, serial))) {
        rfterm::TonePlayer().Play("Chord.wav");
        v.status = "DUP";
        return;
    }
    if (v.profile.refusedAtScan && v.profile.refusedAtScan(v.lastBarcode, row)) {
        v.status = "BAD";
        return;
    }
    v.working.AddVals(row);
}

void Scanned(Visit& v, const std::string& text) {
    v.lastBarcode = text;
    v.status.clear();
    if (const auto row = ReadBoxLabel(Box(v.profile), text)) {
        AddUnlessCounted(v, *row);
    } else {
        PlayRefusedTone();
        v.status = "BAD";
    }
}

void Cancel(Visit& v) {
    rfterm::TerminalIO terminal;
    const int row = v.profile.barcodeRow;
    terminal.PrintAt(0, row, "Conf Cancel (Enter) ?", 17);
    if (terminal.PromptInput("", 1, 20, row, "", 0, 17) == "\r") v.running = false;
}

// A typed label is taken once, in capitals, without a look-up; one that is no box label is
// held on the screen as "Bad format".
void TypedOnce(Visit& v) {
    rfterm::TerminalIO terminal;
    const int row = v.profile.barcodeRow;
    terminal.PrintAt(0, row, "->", 25);
    const std::string entry = terminal.PromptInput("", 18, 3, row, "", 0, 17);
    v.lastBarcode = entry == "\r" ? std::string() : (v.profile.typedUpperCase ? UCase(entry) : entry);
    if (!v.lastBarcode.empty()) {
        v.typedMessage = "OK";
        if (const auto box = ReadBoxLabel(Box(v.profile), v.lastBarcode)) {
            AddUnlessCounted(v, *box);
        } else {
            v.typedMessage = "Bad format";
        }
    }
    if (v.typedMessage != "OK") ShowTypedMessage(v.typedMessage, row);
}

void Typed(Visit& v) {
    v.status.clear();
    if (!v.profile.typedTwice) {
        TypedOnce(v);
        return;
    }
    // Typed twice, as typed, and on file.
    const TypedBox typed = ReadTypedBox(Box(v.profile), v.typedMessage, v.profile.barcodeRow);
    v.lastBarcode = typed.text;
    if (typed.row) AddUnlessCounted(v, *typed.row, v.profile.typedRepeatInWorkingListOnly);
}

void Commit(Visit& v, bool finalise) {
    if (v.profile.clearBeforeCommit) ClearMessageArea(v.profile.messageAreaFrom);
    AddToPallet(v.working, CurrentPalletXID, CurrentPalletItemTypeID, finalise, v.running, v.profile);
    if (v.running) PrintLegends(v.profile);
}

// The key is kept: the commit's questions may read keys of their own.
void Key(Visit& v, const std::string key) {
    if (TextEquals(key, ".")) Cancel(v);
    if (TextEquals(key, "1")) Commit(v, true);
    if (TextEquals(key, "2")) Commit(v, false);
    if (TextEquals(key, "3")) Typed(v);
}

}  // namespace

void frm5_AddToPallet(const PackingProfile& profile) {
    Trapped("frm5_AddToPallet", [&] {
        Visit v(profile);
        // Boxes on the pallet that could not be read would show as none: back to the menu.
        const DbFailureWatch watch;
        LoadExisting(v);
        watch.StopOnFailure();
        PrintScreen(profile);
        v.working.Setup(profile.listColumns);
        clRFW_Global& rfw = clRFW_Global::Instance();
        while (RFSessionOK && v.running) {
            PrintState(v);
            RFSessionOK = rfw.GetEventDetails();
            if (rfw.LastInputTypeStr == "BARCODE")
                Scanned(v, rfw.LastInput);
            else if (KeyOffered(".123"))
                Key(v, rfw.LastInput);
            else if (RFSessionOK)
                PlayRefusedTone();  // a key the screen does not offer
            ClearMessageArea(profile.messageAreaFrom);
        }
    });
}

}  // namespace ostrel::packer
