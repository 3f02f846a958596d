#include "domain/barcode.h"
#include "foundation/db/gendb.h"
#include "foundation/db/sql_literal.h"
#include "foundation/values/helpers.h"
#include "foundation/values/process_values.h"
#include "foundation/values/report.h"
#include "platform/rfterm/terminal.h"
#include "stations/carton/carton_screens.h"
#include "stations/packer/carton_serial.h"
#include "stations/packer/packer_screens.h"
#include "stations/packer/packer_state.h"
#include "stations/packer/packer_work.h"
#include "terminal/text/rfw_global.h"

namespace ostrel::carton {

namespace {

constexpr int16_t kMoveSerial = 2;

struct MoveVisit {
    clList cartons;
    clsBarcode label;
    std::string typedStatus;
    bool stay = true;
};

void PrintScreen() {
    rfterm::TerminalIO terminal;
    terminal.PrintAt(0, 0, "[" + packer::SourcePalletCode + " >> " + packer::CurrentPalletCode + "]", 5);
    terminal.PrintAt(0, 1, " 000 Boxes ", 1);
    terminal.PrintAt(0, 2, "Scan - Transfer Box", 1);
    terminal.PrintAt(0, 3, "1 - Whole Pallet", 9);
    terminal.PrintAt(0, 4, "2 - Enter Barcode", 9);
    terminal.PrintAt(0, 5, ". - Cancel", 1);
    terminal.PrintAt(0, 0, "", 16);
}

void PrintState(const MoveVisit& v) {
    rfterm::TerminalIO terminal;
    terminal.PrintAt(0, 1, " " + ZeroPadNumber(v.cartons.GetTotalCount(), 3) + " Boxes ", 1);
    terminal.PrintAt(0, 3, v.cartons.GetTotalCount() == 0 ? "1 - Whole Pallet" : "1 - Transfer    ", 17);
}

// A carton label whose serial is a number (the label parsed into v.label).
bool IsCartonLabel(MoveVisit& v, const std::string& text) {
    return v.label.ParseBarcode(text) && v.label.IsValid && v.label.BarcodeCategory == kBcCatPreprintPackedCarton &&
           packer::CartonSerialLiteral(v.label.GetPartValue("SerialNumber"));
}

// The parsed label joins the list once; a serial listed already sounds "Chord.wav".
void ListCarton(MoveVisit& v) {
    const std::string serial = v.label.GetPartValue("SerialNumber");
    if (v.cartons.LocateVal({Variant(serial), Variant(kMoveSerial)}) >= 0) {
        rfterm::TonePlayer().Play("Chord.wav");
        return;
    }
    v.cartons.AddVals({Variant(v.label.GetPartValue("LineNumber")), Variant(v.label.GetPartValue("BlockCode")),
                       Variant(serial), Variant(v.label.GetPartValue("WorkerCode"))});
}

void Scanned(MoveVisit& v, const std::string& text) {
    if (IsCartonLabel(v, text))
        ListCarton(v);
    else
        rfterm::TonePlayer().Play("ringout.wav");
}

bool ConfirmedAt7(const char* question) {
    rfterm::TerminalIO terminal;
    terminal.PrintAt(0, 7, question, 17);
    return terminal.PromptInput("", 1, 20, 7, "", 0, 17) == "\r";
}

void Transfer(MoveVisit& v) {
    if (!ConfirmedAt7("Conf Transfer ?")) return;
    packer::TransferCartons(v.cartons, packer::CurrentPalletXID, packer::SourcePalletXID,
                            v.cartons.GetTotalCount() == 0);
    ODBC_RunSQL("DELETE FROM tblTempJAZPack WHERE SessionID=" + sql::Number(GetSessionXID()));
    v.stay = false;
}

void Typed(MoveVisit& v) {
    rfterm::TerminalIO terminal;
    terminal.PrintAt(0, 8, "->", 25);
    std::string entry = terminal.PromptInput("", 18, 3, 8, "", 0, 17);
    if (entry == "\r") entry.clear();
    entry = UCase(entry);
    if (!entry.empty()) {
        v.typedStatus = "OK";
        if (!IsCartonLabel(v, entry)) {
            v.typedStatus = "Bad format";
        } else {
            const std::string serial = *packer::CartonSerialLiteral(v.label.GetPartValue("SerialNumber"));
            if (mt(ReturnRecVal("SELECT 1  FROM tblItemAddlPackData tIAD  WHERE CartonRef=" + serial)))
                v.typedStatus = "Box number not found";
            else
                ListCarton(v);
        }
    }
    if (v.typedStatus != "OK" && !v.typedStatus.empty()) {
        terminal.PrintAt(0, 8, v.typedStatus, 25);
        terminal.PromptInput("", 1, 20, 8, "", 0, 17);
    }
}

void Key(MoveVisit& v, const std::string& key) {
    if (TextEquals(key, ".") && ConfirmedAt7("Conf Cancel (Enter)?")) v.stay = false;
    if (TextEquals(key, "1")) Transfer(v);
    if (TextEquals(key, "2")) Typed(v);
}

}  // namespace

void frm7_MergePallet() {
    Trapped("frm7_MergePallet", [] {
        MoveVisit v;
        v.cartons.Setup(4);
        PrintScreen();
        clRFW_Global& rfw = clRFW_Global::Instance();
        while (packer::RFSessionOK && v.stay) {
            PrintState(v);
            packer::RFSessionOK = rfw.GetEventDetails();
            if (rfw.LastInputTypeStr == "BARCODE") Scanned(v, rfw.LastInput);
            if (rfw.LastInputTypeStr == "KEY") Key(v, rfw.LastInput);
            packer::ClearMessageArea();
        }
    });
}

}  // namespace ostrel::carton
