#include "terminal/text/rfw_global.h"

#include "foundation/values/helpers.h"
#include "foundation/values/process_values.h"
#include "foundation/values/variant.h"
#include "platform/rfterm/codes.h"
#include "platform/rfterm/terminal.h"

namespace ostrel {

namespace {

// The flags of the off-screen one-key read (17): one key, no scan, with the 1 that the
// programs' prompts carry along.
constexpr int32_t kNoScanFlags = rfterm::kPromptNoScan | 1;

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

}  // namespace

clRFW_Global& clRFW_Global::Instance() {
    static clRFW_Global instance;
    return instance;
}

bool clRFW_Global::GetEventDetails(const std::string& DefString, int16_t InputLen, int16_t Col, int16_t Row,
                                   const std::string& BarcodeFileName, int32_t ConfigFlags) {
    return GetEventDetailsEx(false, DefString, InputLen, Col, Row, BarcodeFileName, ConfigFlags);
}

bool clRFW_Global::GetEventDetails_NoScan(const std::string& DefString, int16_t InputLen, int16_t Col, int16_t Row,
                                          const std::string& BarcodeFileName, int32_t ConfigFlags) {
    return GetEventDetailsEx(true, DefString, InputLen, Col, Row, BarcodeFileName, ConfigFlags);
}

bool clRFW_Global::GetEventDetailsEx(bool noScan, const std::string& DefString, int16_t InputLen, int16_t Col,
                                     int16_t Row, const std::string& BarcodeFileName, int32_t ConfigFlags) {
    rfterm::TerminalIO terminal;
    if (InputLen != 0) {
        LastInput = terminal.PromptInput(DefString, InputLen, Col, Row, BarcodeFileName, 0, ConfigFlags);
    } else if (noScan) {
        // The field lies one row past the column count: off the screen on every terminal.
        LastInput = terminal.PromptInput("", 1, 0, ScreenColCount + 1, "", 0, kNoScanFlags);
    } else {
        terminal.PrintAt(0, 15, "", rfterm::kPrintText);
        LastInput = terminal.ReadInput();
    }

    const bool sessionGood = terminal.ReadLastError() == 0;
    if (sessionGood) {
        LastWidgetID = static_cast<int16_t>(terminal.ReadWidgetID());
        LastInputType = static_cast<int16_t>(terminal.ReadInputType());
        LastBarcodeType = static_cast<int16_t>(terminal.ReadBarcodeType());
    }
    DecodeEvent();
    return sessionGood;
}

void clRFW_Global::DecodeEvent() {
    LastInputTypeStr.clear();

    if (LastInputType == rfterm::kInputKey) {
        LastInputTypeStr = "KEY";
        if (StartsWithControl(LastInput)) {
            LastInputTypeStr = "FKEY";
            DecodeControlKey(static_cast<unsigned char>(LastInput.front()));
        } else {
            InputBuffer += LastInput;
        }
    } else {
        // A function key, a barcode or a widget event ends the keyed text.
        InputBuffer.clear();
    }

    if (LastInputType == rfterm::kInputFunctionKey) {
        LastInputTypeStr = "FKEY";
        if (StartsWithControl(LastInput)) {
            DecodeControlKey(static_cast<unsigned char>(LastInput.front()));
        } else {
            for (const FunctionKeyName& key : kFunctionKeyNames) {
                if (TextEquals(LastInput, key.text)) {
                    LastInput = key.name;
                    break;
                }
            }
        }
    }

    LastBarcodeTypeStr.clear();
    if (LastInputType == rfterm::kInputBarcode) {
        LastInputTypeStr = "BARCODE";
        const std::string_view name = rfterm::SymbologyName(LastBarcodeType);
        LastBarcodeTypeStr = name.empty() ? "Unknown" : std::string(name);
    }
}

void clRFW_Global::DecodeControlKey(unsigned char code) {
    switch (code) {
        case rfterm::kKeyBackspace:
            LastInput = "BKSP";
            if (!InputBuffer.empty()) InputBuffer = LeftChars(InputBuffer, CharCount(InputBuffer) - 1);
            break;
        case rfterm::kKeyEnter:
            LastInput = "ENTER";  // the keyed text stays, for the screen to read on enter
            break;
        case rfterm::kKeyEscape:
            LastInput = "ESC";
            InputBuffer.clear();
            break;
        default: LastInput = "??"; break;
    }
}

std::string clRFW_Global::RFErrorDesc(int16_t ErrorCode) const {
    const std::string_view name = rfterm::ErrorName(ErrorCode);
    return name.empty() ? "UNKNOWN ERROR" : std::string(name);
}

void clRFW_Global::ClearScreen() {
    rfterm::TerminalIO terminal;
    terminal.PrintAt(1, 1, "", rfterm::kPrintClear);
    terminal.EndClear();
}

void clRFW_Global::Test_rfPrint(int16_t TermHeight, int16_t TermWidth) {
    rfterm::TerminalIO terminal;
    terminal.PrintAt(0, 0, "", rfterm::kPrintClearScreen);
    for (int16_t c = 0; c < TermWidth; ++c) {
        terminal.PrintAt(c, 0, ZeroPadNumber(c, 2).substr(0, 1), rfterm::kPrintHighlight);
    }
    for (int16_t c = 0; c < TermWidth; ++c) terminal.PrintAt(c, 1, std::to_string(c % 10), rfterm::kPrintHighlight);
    for (int16_t r = 2; r < TermHeight; ++r) {
        terminal.PrintAt(0, r, ZeroPadNumber(r, 2), rfterm::kPrintHighlight);
        for (int16_t c = 2; c < TermWidth; ++c) terminal.PrintAt(c, r, ".", rfterm::kPrintText);
    }
    terminal.PrintAt(0, 0, "", rfterm::kPrintEndUpdate);
    terminal.ReadInput();  // any input ends the test; a lost session returns at once
}

void clRFW_Global::MarkEventTaken(const std::string& marker, bool clearBuffer) {
    LastInputTypeStr = marker;
    LastWidgetID = -1;
    LastInputType = -1;
    LastBarcodeType = -1;
    if (clearBuffer) InputBuffer.clear();
}

bool IsFunctionKey(const clRFW_Global& g, const char* name) {
    return TextEquals(g.LastInputTypeStr, "FKEY") && TextEquals(g.LastInput, name);
}

void ResetEventState() {
    clRFW_Global& g = clRFW_Global::Instance();
    g.LastInput.clear();
    g.LastInputType = 0;
    g.LastWidgetID = 0;
    g.LastBarcodeType = 0;
    g.LastBarcodeTypeStr.clear();
    g.LastInputTypeStr.clear();
    g.InputBuffer.clear();
    g.LastFieldWidgetID = 0;
    g.CustomErrCode = 0;
    g.LogFileName.clear();
}

}  // namespace ostrel
