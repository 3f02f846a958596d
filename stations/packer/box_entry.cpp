/*
 * Turns a scanned or typed label into a list row and runs the loop of the screens that collect
 * such rows. The profile decides how a label is read and which column holds its serial, and no row
 * leaves the reader unless that serial is a number. A typed entry must also be on file, whereas
 * adding a row only compares it with the rows already listed.
 */
#include "stations/packer/box_entry.h"

#include "domain/barcode.h"
#include "foundation/db/failure_watch.h"
#include "foundation/db/gendb.h"
#include "foundation/session/refused_tone.h"
#include "foundation/values/helpers.h"
#include "platform/rfterm/terminal.h"
#include "stations/packer/carton_serial.h"
#include "stations/packer/packer_screens.h"
#include "stations/packer/packer_state.h"
#include "terminal/text/message_answer.h"
#include "terminal/text/rfw_global.h"

namespace ostrel::packer {

namespace {

std::optional<BoxRow> ReadOwnGeneration(const BoxEntryProfile& profile, const std::string& text) {
    clsBarcode label;
    label.ParseBarcode(text);
    if (!label.IsValid || clsBarcode::GetBarcodeCatText(label.BarcodeCategory) != profile.boxLabelCategory)
        return std::nullopt;
    return profile.workingRow(label);
}

std::string Serial(const BoxEntryProfile& profile, const BoxRow& row) {
    const auto column = static_cast<size_t>(profile.serialColumn);
    // A negative column turns into a huge size_t and fails the range test like one past the end;
    // the empty serial that results makes ReadBoxLabel refuse the row.
    return column < row.size() && !row[column].IsNull() ? row[column].ToText() : std::string();
}

std::string Entry(rfterm::TerminalIO& terminal, int row) {
    terminal.PrintAt(0, row, "->", 25);
    std::string entry = terminal.PromptInput("", 18, 3, row, "", 0, 17);
    // Enter alone comes back as "\r" and counts as nothing typed.
    return entry == "\r" ? std::string() : entry;
}

// The box on file, by its serial as a number.
bool OnFile(const BoxEntryProfile& profile, const BoxRow& row) {
    const auto serial = CartonSerialLiteral(Serial(profile, row));
    return serial && !mt(ReturnRecVal("SELECT 1  FROM tblItemAddlPackData tIAD  WHERE CartonRef=" + *serial));
}

}  // namespace

std::optional<BoxRow> ReadBoxLabel(const BoxEntryProfile& profile, const std::string& text) {
    std::optional<BoxRow> row = profile.readBox ? profile.readBox(text) : ReadOwnGeneration(profile, text);
    // The work table holds serials as numbers: a label with any other serial is no box.
    if (row && !CartonSerialLiteral(Serial(profile, *row))) return std::nullopt;
    return row;
}

bool ListBox(clList& list, const BoxEntryProfile& profile, const BoxRow& row) {
    // The match is by number, so 0012345 is a repeat of a listed 12345.
    if (LocateCartonSerial(list, profile.serialColumn, Serial(profile, row)) >= 0) {
        rfterm::TonePlayer().Play("Chord.wav");
        return false;
    }
    list.AddVals(row);
    return true;
}

TypedBox ReadTypedBox(const BoxEntryProfile& profile, std::string& message, int row) {
    rfterm::TerminalIO terminal;
    TypedBox typed;
    const std::string first = Entry(terminal, row);
    typed.text = profile.typedTwice ? first : UCase(first);
    if (!typed.text.empty()) {
        message = "OK";
        if (profile.typedTwice) {
            terminal.PrintAt(0, row - 1, "Repeat", 9);
            // The two entries are compared without regard to case; when they differ, the lookup
            // below is skipped and no row is returned.
            if (!TextEquals(Entry(terminal, row), first)) message = "Codes different";
        }
        if (message == "OK") {
            const DbFailureWatch watch;
            typed.row = ReadBoxLabel(profile, typed.text);
            if (!typed.row)
                message = "Bad format";
            else if (!OnFile(profile, *typed.row))
                message = "Box number not found";
            // The text is still returned after a refusal, but without a row, so a caller can tell
            // it from an accepted box.
            if (message != "OK") typed.row.reset();
            // A box that could not be looked up (reported) is not said to be missing: the
            // screen takes the next scan or key after the error box.
            if (watch.SawFailure()) {
                // Cleared because an empty entry next time shows the message of the last one
                // again, and this lookup gave no verdict to repeat.
                message.clear();
                return typed;
            }
        }
    }
    if (message != "OK") ShowTypedMessage(message, row);
    return typed;
}

void ShowTypedMessage(const std::string& message, int row) {
    rfterm::TerminalIO().PrintAt(0, row, message, 25);
    if (!message.empty()) PlayRefusedTone();
    AwaitMessageAnswer(20, row);
}

void ListScreenLoop(const bool& running, const std::string& offeredKeys, const std::function<void()>& drawState,
                    const std::function<void(const std::string&)>& scanned,
                    const std::function<void(const std::string&)>& key, const std::function<void()>& endPass) {
    clRFW_Global& rfw = clRFW_Global::Instance();
    // running is a reference, so a handler ends the loop by clearing the caller's variable; the
    // rest of that pass still runs.
    while (RFSessionOK && running) {
        drawState();
        RFSessionOK = rfw.GetEventDetails();
        if (TextEquals(rfw.LastInputTypeStr, "BARCODE"))
            scanned(rfw.LastInput);
        else if (KeyOffered(offeredKeys))
            key(rfw.LastInput);
        else if (RFSessionOK)
            PlayRefusedTone();  // a key the screen does not offer
        // Also reached on the pass in which the session was lost.
        endPass();
    }
}

bool ConfirmedAt7(const char* question) {
    rfterm::TerminalIO terminal;
    terminal.PrintAt(0, 7, question, 17);
    const bool confirmed = terminal.PromptInput("", 1, 20, 7, "", 0, 17) == "\r";
    // Answered, the question goes: what follows never shows under it.
    terminal.PrintAt(0, 7, "", 9);
    return confirmed;
}

}  // namespace ostrel::packer
