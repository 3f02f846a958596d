/*
 * Works on the last event kept in clRFW_Global, its input text and its type. The key, barcode and
 * list tests only read that pair, the refusal tone sounds for an event that none of them claims,
 * and typed entry overwrites it so that the screen's scan handling serves both. The tests
 * therefore have to run before the next prompt replaces the event.
 */
#include "stations/intake/station_input.h"

#include "foundation/session/refused_tone.h"
#include "foundation/values/variant.h"
#include "platform/rfterm/codes.h"
#include "platform/rfterm/terminal.h"
#include "terminal/text/event_decoding.h"
#include "terminal/text/rfw_global.h"
#include "terminal/text/wait_for_any_key_press.h"

namespace ostrel::intake {

bool KeyWas(std::string_view key) {
    const clRFW_Global& rfw = clRFW_Global::Instance();
    return TextEquals(rfw.LastInputTypeStr, "KEY") && TextEquals(rfw.LastInput, key);
}

bool BarcodeWasRead() { return TextEquals(clRFW_Global::Instance().LastInputTypeStr, "BARCODE"); }

bool ListTookEvent() { return TextEquals(clRFW_Global::Instance().LastInputTypeStr, kMarkerMultiList); }

void RefuseUnoffered(std::string_view keys, bool listShown) {
    const clRFW_Global& rfw = clRFW_Global::Instance();
    if (BarcodeWasRead() || ListTookEvent()) return;
    if (IsOfferedKey(rfw.LastInputTypeStr, rfw.LastInput, keys)) return;
    // The list answers its arrows and Enter itself: it takes them or sounds.
    if (listShown && (IsListArrow(rfw.LastInputTypeStr, rfw.LastInput) || IsFunctionKey(rfw, "ENTER"))) return;
    PlayRefusedTone();
}

bool ReadTypedScan(int16_t row) {
    rfterm::TerminalIO().PrintAt(0, row, "->", rfterm::kPrintRowEndUpdate);
    return TakeTypedScan(row);
}

bool TakeTypedScan(int16_t row) {
    rfterm::TerminalIO terminal;
    clRFW_Global& rfw = clRFW_Global::Instance();
    // LastInput is overwritten even when the session is lost, so a caller has to look at the
    // result before the text.
    rfw.LastInput = terminal.PromptInput("", 18, 3, row, "", 0, 17);
    // A lost session answers the prompt with empty text: that is no scan.
    if (terminal.ReadLastError() != 0) return false;
    // Enter alone keeps the type of the event before it, such as the key that opened the entry.
    if (rfw.LastInput != "\r") rfw.LastInputTypeStr = "BARCODE";
    return true;
}

void PressAnyKey(int16_t row, int attribute) {
    rfterm::TerminalIO().PrintAt(0, row, "Press any key to continue...", attribute);
    WaitForAnyKeyPress();
}

void PressAnyKeyRefused(int16_t row, int attribute) {
    PlayRefusedTone();
    PressAnyKey(row, attribute);
}

}  // namespace ostrel::intake
