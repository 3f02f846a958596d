#include <cstdint>
#include <optional>

#include "domain/barcode.h"
#include "foundation/db/failure_watch.h"
#include "foundation/session/refused_tone.h"
#include "foundation/values/helpers.h"
#include "foundation/values/report.h"
#include "foundation/values/typed_figure.h"
#include "platform/rfterm/terminal.h"
#include "stations/carton/add_to_pallet.h"
#include "stations/carton/box_list.h"
#include "stations/carton/carton_screens.h"
#include "stations/carton/line_label.h"
#include "stations/packer/packer_generation.h"
#include "stations/packer/packer_screens.h"
#include "stations/packer/packer_state.h"
#include "stations/packer/write_path.h"
#include "terminal/text/message_answer.h"
#include "terminal/text/rfw_global.h"

namespace ostrel::carton {

namespace {

// Boxes of one label are counted in 16 bits.
constexpr int64_t kMostBoxes = INT16_MAX;

// What one visit of the screen keeps.
struct Visit {
    clList boxes;
    clsBarcode label;
    std::string lastText;      // the last scan, or the last typed barcode in capitals
    std::string lastAccepted;  // empty until a label is accepted
    std::string detailsShown;  // the label whose details the screen shows
    std::string message;       // row 9
    std::string typedStatus;   // of the last typed barcode
    bool stay = true;
    bool onFileNotKnown = false;  // a write's outcome was not known, and the list not read since
};

// The keys of the screen: drawn again where a question of the pallet's checks stood.
void PrintLegends() {
    rfterm::TerminalIO terminal;
    terminal.PrintAt(0, 2, "Scan - Add Box", 1);
    terminal.PrintAt(0, 3, "1 - Finalise", 1);
    terminal.PrintAt(0, 4, "2 - Finish Later", 1);
    terminal.PrintAt(0, 5, "3 - Enter Barcode", 1);
    terminal.PrintAt(0, 6, "4 - Add Same", 1);
    terminal.PrintAt(0, 7, "5 - Set Same", 1);
    terminal.PrintAt(0, 8, ". - Cancel", 1);
}

void PrintScreen() {
    rfterm::TerminalIO terminal;
    terminal.PrintAt(0, 0, "[Add Boxes to " + packer::CurrentPalletCode + "]", 5);
    terminal.PrintAt(0, 1, " 000 Boxes ", 1);
    PrintLegends();
    terminal.PrintAt(0, 0, "", 16);
}

void PrintState(const Visit& v) {
    rfterm::TerminalIO terminal;
    terminal.PrintAt(0, 10, "(" + v.lastText + ")", 9);
    terminal.PrintAt(0, 9, v.message + "          ", 9);
    terminal.PrintAt(0, 1, " " + ZeroPadNumber(CountListBoxes(v.boxes), 3) + " Boxes ", 17);
}

bool IsCountable(clsBarcode& label, const std::string& text) {
    return label.ParseBarcode(text) && label.IsValid && label.BarcodeCategory == kBcCatPackedLineCode &&
           !label.GetPartValue("BatchNum").empty();
}

// The label's details with its batch as read (none: it could not be read). False when they
// could not be read: after the reader's error box the rows stay empty, since "?" would say
// that the label's batch or codes are not on file.
bool ShowLabelDetails(const clsBarcode& label, const std::optional<std::string>& batchRef) {
    const DbFailureWatch watch;
    clsLineNumber line;
    if (batchRef) line.SetProduceDescriptionsFromBrackmereBarcode(label);
    if (!batchRef || watch.SawFailure()) {
        packer::ClearMessageArea(11);
        return false;
    }
    rfterm::TerminalIO terminal;
    terminal.PrintAt(0, 11, "> " + line.Variety, 9);
    terminal.PrintAt(0, 12, "> " + line.GradeItem, 9);
    terminal.PrintAt(0, 13, "> " + line.BrandClass, 9);
    terminal.PrintAt(0, 14, "> Batch " + packer::nze(Variant(*batchRef), Variant("?")).ToText(), 25);
    return true;
}

// The label's batch as on file (empty when none has it); none when it could not be read
// (reported). The details shown already were read with theirs.
std::optional<std::string> ReadBatchRef(const Visit& v, const std::string& text) {
    if (TextEquals(text, v.detailsShown)) return std::nullopt;
    const DbFailureWatch watch;
    const std::string batchRef = FindBatchRef(v.label.GetPartValue("BatchNum"));
    if (watch.SawFailure()) return std::nullopt;
    return batchRef;
}

void Count(Visit& v, const std::string& text, const std::optional<std::string>& batchRef) {
    AddBoxToList(text, v.boxes);
    // Details that could not be read are read again at the label's next scan.
    if (!TextEquals(text, v.detailsShown)) v.detailsShown = ShowLabelDetails(v.label, batchRef) ? text : "";
    v.lastAccepted = text;
}

// A new entry is taken: the refusal of the last one goes from the screen.
void NextEntry(Visit& v) { v.message.clear(); }

// A refused label ends the run of the one counted before: its details go from the screen, and
// "Add Same" and "Set Same" count nothing until a label is taken again.
void ForgetLastAccepted(Visit& v) {
    v.lastAccepted.clear();
    v.detailsShown.clear();
    packer::ClearMessageArea(11);
}

// A label whose batch is not on file could never be written: it is refused at its scan, by
// name, and not counted. A batch that could not be read (reported) is not said to be missing:
// the label is counted, and the write reads its batch again.
void CountUnlessBatchMissing(Visit& v, const std::string& text) {
    const std::optional<std::string> batchRef = ReadBatchRef(v, text);
    if (!batchRef || !batchRef->empty()) return Count(v, text, batchRef);
    packer::RefuseAtScan(text, {"No Batch '" + v.label.GetPartValue("BatchNum") + "' !"});
    ForgetLastAccepted(v);
}

void Scanned(Visit& v, const std::string& text) {
    NextEntry(v);
    v.lastText = text;
    if (IsCountable(v.label, text)) {
        CountUnlessBatchMissing(v, text);
    } else {
        v.message = "BAD FORMAT";
        ForgetLastAccepted(v);
        PlayRefusedTone();
    }
}

void Cancel(Visit& v) {
    rfterm::TerminalIO terminal;
    terminal.PrintAt(0, 9, "Conf Cancel (Enter) ?", 17);
    if (terminal.PromptInput("", 1, 20, 8, "", 0, 17) == "\r") v.stay = false;
}

// Keys 4 and 5: a quantity for the last accepted label, which row 10 then names.
void SameQty(Visit& v, const char* prompt, void (*change)(const std::string&, clList&, int16_t)) {
    NextEntry(v);
    v.lastText = v.lastAccepted;
    rfterm::TerminalIO terminal;
    if (v.lastAccepted.empty()) {
        terminal.PrintAt(0, 9, "Scan first!", 25);
        PlayRefusedTone();
        AwaitMessageAnswer(15, 9);
        terminal.PrintAt(0, 16, "", 25);
        return;
    }
    terminal.PrintAt(0, 9, prompt, 25);
    // A whole count of boxes: a sign, a point or a letter is none.
    const std::optional<int64_t> quantity =
        ReadWholeFigure(terminal.PromptInput("", 3, 11, 9, "", 0, 17), 1, kMostBoxes);
    if (!quantity) {
        terminal.PrintAt(0, 9, "Enter total qty!", 25);
        PlayRefusedTone();
        AwaitMessageAnswer(20, 9);
        return;
    }
    change(v.lastAccepted, v.boxes, static_cast<int16_t>(*quantity));
}

void Typed(Visit& v) {
    NextEntry(v);
    rfterm::TerminalIO terminal;
    terminal.PrintAt(0, 9, "->", 25);
    std::string entry = terminal.PromptInput("", 18, 3, 9, "", 0, 17);
    if (entry == "\r") entry.clear();
    v.lastText = UCase(entry);
    if (v.lastText.empty()) return;
    v.typedStatus = "OK";
    const bool valid = v.label.ParseBarcode(v.lastText) && v.label.IsValid;
    if (valid && v.label.BarcodeCategory == kBcCatPackedLineCode && v.label.GetPartValue("BatchNum").empty()) {
        v.typedStatus = "No batch!";
    } else if (!valid || v.label.BarcodeCategory != kBcCatPackedLineCode) {
        v.typedStatus = "Bad format";
    } else {
        CountUnlessBatchMissing(v, v.lastText);
    }
    if (v.typedStatus != "OK") {
        ForgetLastAccepted(v);
        PlayRefusedTone();
        terminal.PrintAt(0, 8, v.typedStatus, 25);
        AwaitMessageAnswer(20, 9);
    }
}

void Key(Visit& v, const std::string& key) {
    if (TextEquals(key, ".")) Cancel(v);
    if (TextEquals(key, "1")) AddToPallet(v.boxes, packer::CurrentPalletXID, true, v.stay, v.onFileNotKnown);
    if (TextEquals(key, "2")) AddToPallet(v.boxes, packer::CurrentPalletXID, false, v.stay, v.onFileNotKnown);
    if ((TextEquals(key, "1") || TextEquals(key, "2")) && v.stay) PrintLegends();
    if (TextEquals(key, "4")) SameQty(v, "Add Qty:", AddSameQty);
    if (TextEquals(key, "5")) SameQty(v, "Total Qty:", SetSameQty);
    if (TextEquals(key, "3")) Typed(v);
    // Row 8 holds a key's question or refusal until the key that answers it: then its legend.
    if (v.stay) rfterm::TerminalIO().PrintAt(0, 8, ". - Cancel", 9);
}

}  // namespace

void frm5_AddToPallet() {
    Trapped("frm5_AddToPallet", [] {
        Visit v;
        FillBoxList(v.boxes, packer::CurrentPalletXID);
        PrintScreen();
        clRFW_Global& rfw = clRFW_Global::Instance();
        while (packer::RFSessionOK && v.stay) {
            PrintState(v);
            packer::RFSessionOK = rfw.GetEventDetails();
            if (rfw.LastInputTypeStr == "BARCODE") Scanned(v, rfw.LastInput);
            if (rfw.LastInputTypeStr == "KEY") Key(v, rfw.LastInput);
        }
    });
}

}  // namespace ostrel::carton
