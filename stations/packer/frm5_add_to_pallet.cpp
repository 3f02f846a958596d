// The add-to-pallet screen of the external-label packers: box labels are scanned (or typed)
// into a working list in memory; "1" and "2" hand it to the commit, "." leaves without
// writing anything.

#include "domain/barcode.h"
#include "foundation/db/gendb.h"
#include "foundation/db/sql_literal.h"
#include "foundation/values/error.h"
#include "foundation/values/helpers.h"
#include "foundation/values/report.h"
#include "platform/rfterm/terminal.h"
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
    std::string status;        // row 7
    std::string typedMessage;  // of the last typed barcode of this visit
    bool running = true;
};

void LoadExisting(Visit& v) {
    const std::string pallet = sql::Number(Variant(CurrentPalletXID));
    v.existing.AddRecordSet(false, "SELECT PackerShedRef, '' as x1, dbo.f_zeropad(CartonRef ," +
                                       std::to_string(v.profile.existingPadWidth) +
                                       "), '' as x2  FROM tblItemAddlPackData tIAPD, tblItems "
                                       " WHERE tIAPD.ItemXID = tblItems.ItemXID AND tblItems.ParentItemXID=" +
                                       pallet);
    v.unlabelled = nz(ReturnRecVal("SELECT count(ItemXID) FROM tblItems "
                                   " WHERE ItemXID NOT IN (SELECT ItemXID FROM tblItemAddlPackData) "
                                   " AND ParentItemXID = " +
                                   pallet),
                      Variant(0))
                       .ToLong();
}

void PrintScreen() {
    rfterm::TerminalIO terminal;
    terminal.PrintAt(0, 0, "[Add Boxes to " + CurrentPalletCode + "]", 5);
    terminal.PrintAt(0, 1, " 000 Boxes ", 1);
    terminal.PrintAt(0, 2, "Scan - Add Box", 1);
    terminal.PrintAt(0, 3, "1 - Finalise", 1);
    terminal.PrintAt(0, 4, "2 - Finish Later", 1);
    terminal.PrintAt(0, 5, "3 - Enter Barcode", 1);
    terminal.PrintAt(0, 6, ". - Cancel", 1);
    terminal.PrintAt(0, 0, "", 16);
}

void PrintState(const Visit& v) {
    rfterm::TerminalIO terminal;
    terminal.PrintAt(0, 8, " BC(" + v.lastBarcode + ") ", 9);
    terminal.PrintAt(0, 7, std::string(13, ' ') + v.status, 9);
    const int16_t boxes = NarrowOrOverflow<int16_t>(v.working.GetTotalCount() + v.unlabelled +
                                                    static_cast<int64_t>(v.existing.GetTotalCount()));
    terminal.PrintAt(0, 1, " " + ZeroPadNumber(boxes, 3) + " Boxes ", 17);
}

// A box label of the profile's kind whose serial is a number: the work table holds serials
// as numbers, so a label with any other serial could never be written.
bool IsBoxLabel(clsBarcode& label, const std::string& text, const PackingProfile& profile) {
    label.ParseBarcode(text);
    return label.IsValid && clsBarcode::GetBarcodeCatText(label.BarcodeCategory) == profile.boxLabelCategory &&
           CartonSerialLiteral(label.GetPartValue("SerialNumber")).has_value();
}

// The serial as the list holds it, case ignored. A carton on the pallet whose padded serial
// differs from its label's is caught at the commit, by the on-pallet check.
bool InList(clList& list, int16_t column, const std::string& serial) {
    return list.LocateVal({Variant(serial), Variant(column)}) >= 0;
}

void AddUnlessCounted(Visit& v, const clsBarcode& label) {
    const std::string serial = label.GetPartValue("SerialNumber");
    if (InList(v.working, v.profile.serialColumn, serial) || InList(v.existing, v.profile.serialColumn, serial)) {
        rfterm::TonePlayer().Play("Chord.wav");
        v.status = "DUP";
        return;
    }
    v.working.AddVals(v.profile.workingRow(label));
}

void Scanned(Visit& v, const std::string& text) {
    v.lastBarcode = text;
    v.status.clear();
    clsBarcode label;
    if (IsBoxLabel(label, text, v.profile)) {
        AddUnlessCounted(v, label);
    } else {
        rfterm::TonePlayer().Play("ringout.wav");
        v.status = "BAD";
    }
}

void Cancel(Visit& v) {
    rfterm::TerminalIO terminal;
    terminal.PrintAt(0, 8, "Conf Cancel (Enter) ?", 17);
    if (terminal.PromptInput("", 1, 20, 8, "", 0, 17) == "\r") v.running = false;
}

void Typed(Visit& v) {
    v.status.clear();
    rfterm::TerminalIO terminal;
    terminal.PrintAt(0, 8, "->", 25);
    std::string entry = terminal.PromptInput("", 18, 3, 8, "", 0, 17);
    if (entry == "\r") entry.clear();
    v.lastBarcode = v.profile.typedUpperCase ? UCase(entry) : entry;
    if (!v.lastBarcode.empty()) {
        v.typedMessage = "OK";
        clsBarcode label;
        if (IsBoxLabel(label, v.lastBarcode, v.profile)) {
            AddUnlessCounted(v, label);
        } else {
            v.typedMessage = "Bad format";
        }
    }
    if (v.typedMessage == "OK") return;
    terminal.PrintAt(0, 8, v.typedMessage, 25);
    terminal.PromptInput("", 1, 20, 8, "", 0, 17);
}

void Key(Visit& v, const std::string& key) {
    if (TextEquals(key, ".")) Cancel(v);
    if (TextEquals(key, "1"))
        AddToPallet(v.working, CurrentPalletXID, CurrentPalletItemTypeID, true, v.running, v.profile);
    if (TextEquals(key, "2"))
        AddToPallet(v.working, CurrentPalletXID, CurrentPalletItemTypeID, false, v.running, v.profile);
    if (TextEquals(key, "3")) Typed(v);
}

}  // namespace

void frm5_AddToPallet(const PackingProfile& profile) {
    Trapped("frm5_AddToPallet", [&] {
        Visit v(profile);
        LoadExisting(v);
        PrintScreen();
        v.working.Setup(profile.listColumns);
        clRFW_Global& rfw = clRFW_Global::Instance();
        while (RFSessionOK && v.running) {
            PrintState(v);
            RFSessionOK = rfw.GetEventDetails();
            if (rfw.LastInputTypeStr == "BARCODE") Scanned(v, rfw.LastInput);
            if (rfw.LastInputTypeStr == "KEY") Key(v, rfw.LastInput);
            ClearMessageArea();
        }
    });
}

}  // namespace ostrel::packer
