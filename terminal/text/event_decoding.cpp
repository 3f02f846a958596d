/*
 * Turns the raw text and input type of a terminal read into names that screens can compare, and
 * prints the clearing and geometry-test screens. The order is read, then ReadLastInputState for
 * the input type, then DecodeKeyEvent; IsListArrow and IsOfferedKey test its result. No event
 * state is held here: DecodeKeyEvent writes through the references of KeyDecoding into the
 * caller's strings. The two name functions put a fallback text where the library knows no name.
 */
#include "terminal/text/event_decoding.h"

#include "foundation/values/helpers.h"
#include "foundation/values/variant.h"
#include "platform/rfterm/codes.h"
#include "platform/rfterm/terminal.h"

namespace ostrel {

namespace {

// Pairs the raw text the terminal sends for a function key with the name screens compare against.
struct FunctionKeyName {
    const char* text;
    const char* name;
};
constexpr FunctionKeyName kFunctionKeyNames[] = {
    {rfterm::kFKeyUp, "UP"},     {rfterm::kFKeyLeft, "LEFT"}, {rfterm::kFKeyRight, "RIGHT"},
    {rfterm::kFKeyDown, "DOWN"}, {rfterm::kFKeyEnd, "END"},   {rfterm::kFKeySend, "SEND"},
};

// A first character below 32 is a control key. An empty text (the read after a lost
// session returns none) is no control key.
bool StartsWithControl(const std::string& text) {
    return !text.empty() && static_cast<unsigned char>(text.front()) < 32;
}

// A key of code below 32: its name; backspace and escape edit the keyed text.
void DecodeControlKey(KeyDecoding& event) {
    // front() needs a text that is not empty, so call this only after StartsWithControl has
    // returned true.
    switch (static_cast<unsigned char>(event.LastInput.front())) {
        case rfterm::kKeyBackspace:
            event.LastInput = "BKSP";
            // On an empty buffer the count minus 1 would wrap round to a huge number. Counting is
            // in characters, not bytes: "AB1" becomes "AB".
            if (!event.InputBuffer.empty()) {
                event.InputBuffer = LeftChars(event.InputBuffer, CharCount(event.InputBuffer) - 1);
            }
            break;
        case rfterm::kKeyEnter:
            event.LastInput = "ENTER";  // the keyed text stays, for the screen to read on enter
            break;
        case rfterm::kKeyEscape:
            event.LastInput = "ESC";
            event.InputBuffer.clear();
            break;
        default: event.LastInput = "??"; break;
    }
}

}  // namespace

bool IsListArrow(const std::string& LastInputTypeStr, const std::string& LastInput) {
    // The type is tested first so that a scanned or keyed text "UP" does not move a list.
    if (!TextEquals(LastInputTypeStr, "FKEY")) return false;
    for (const char* arrow : {"UP", "DOWN", "LEFT", "RIGHT"})
        if (TextEquals(LastInput, arrow)) return true;
    return false;
}

bool IsOfferedKey(const std::string& LastInputTypeStr, const std::string& LastInput, std::string_view offered) {
    // The size is in bytes, so a character of several bytes never matches. It also guards front()
    // against an empty text.
    return TextEquals(LastInputTypeStr, "KEY") && LastInput.size() == 1 &&
           offered.find(LastInput.front()) != std::string_view::npos;
}

// The struct is passed by value but holds references, so every assignment here changes the
// caller's strings.
void DecodeKeyEvent(int16_t inputType, KeyDecoding event) {
    if (inputType == rfterm::kInputKey) {
        event.LastInputTypeStr = "KEY";
        if (StartsWithControl(event.LastInput)) {
            // "KEY" gives way to "FKEY" here, so enter or escape can never pass IsOfferedKey. The
            // control character is also kept out of the keyed text.
            event.LastInputTypeStr = "FKEY";
            DecodeControlKey(event);
        } else {
            event.InputBuffer += event.LastInput;
        }
    } else {
        // A function key, a barcode or a widget event ends the keyed text.
        event.InputBuffer.clear();
    }

    if (inputType == rfterm::kInputFunctionKey) {
        event.LastInputTypeStr = "FKEY";
        // The keyed text was already emptied above for this type, so backspace or escape arriving
        // this way just gets its name.
        if (StartsWithControl(event.LastInput)) {
            DecodeControlKey(event);
        } else {
            // A key that is not in the table keeps its raw text in LastInput, still under "FKEY".
            for (const FunctionKeyName& key : kFunctionKeyNames) {
                if (TextEquals(event.LastInput, key.text)) {
                    event.LastInput = key.name;
                    break;
                }
            }
        }
    }
}

bool ReadLastInputState(int16_t& LastWidgetID, int16_t& LastInputType, int16_t& LastBarcodeType) {
    rfterm::TerminalIO terminal;
    if (terminal.ReadLastError() != 0) return false;
    LastWidgetID = static_cast<int16_t>(terminal.ReadWidgetID());
    LastInputType = static_cast<int16_t>(terminal.ReadInputType());
    LastBarcodeType = static_cast<int16_t>(terminal.ReadBarcodeType());
    return true;
}

std::string SymbologyNameOr(int16_t code, const char* other) {
    const std::string_view name = rfterm::SymbologyName(code);
    return name.empty() ? std::string(other) : std::string(name);
}

std::string TerminalErrorName(int16_t code) {
    const std::string_view name = rfterm::ErrorName(code);
    return name.empty() ? "UNKNOWN ERROR" : std::string(name);
}

void ClearTerminalScreen() {
    rfterm::TerminalIO terminal;
    terminal.PrintAt(1, 1, "", rfterm::kPrintClear);
    terminal.EndClear();
}

void PrintScreenGeometryTest(int16_t TermHeight, int16_t TermWidth) {
    rfterm::TerminalIO terminal;
    terminal.PrintAt(0, 0, "", rfterm::kPrintClearScreen);
    for (int16_t c = 0; c < TermWidth; ++c) {
        // Rows 0 and 1 read downwards as the column number: column 42 shows 4 here and 2 below,
        // column 7 shows 0 and 7.
        terminal.PrintAt(c, 0, ZeroPadNumber(c, 2).substr(0, 1), rfterm::kPrintHighlight);
    }
    for (int16_t c = 0; c < TermWidth; ++c) terminal.PrintAt(c, 1, std::to_string(c % 10), rfterm::kPrintHighlight);
    for (int16_t r = 2; r < TermHeight; ++r) {
        terminal.PrintAt(0, r, ZeroPadNumber(r, 2), rfterm::kPrintHighlight);
        // Dots start at column 2 because the two-digit row number fills columns 0 and 1.
        for (int16_t c = 2; c < TermWidth; ++c) terminal.PrintAt(c, r, ".", rfterm::kPrintText);
    }
    terminal.PrintAt(0, 0, "", rfterm::kPrintEndUpdate);
    terminal.ReadInput();  // any input ends the test; a lost session returns at once
    terminal.EndTypedText();
}

}  // namespace ostrel
