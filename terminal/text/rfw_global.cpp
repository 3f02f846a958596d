#include "terminal/text/rfw_global.h"

#include "foundation/values/helpers.h"
#include "foundation/values/process_values.h"
#include "foundation/values/variant.h"
#include "platform/rfterm/codes.h"
#include "platform/rfterm/terminal.h"

namespace ostrel {

namespace {

constexpr int16_t kInputTypeFunctionKey = 2;
constexpr int16_t kInputTypeKey = 4;
constexpr int16_t kInputTypeBarcode = 5;

// The flags of the off-screen one-key read: one key, no scan.
constexpr int32_t kNoScanFlags = 17;

struct FunctionKeyName {
    const char* text;
    const char* name;
};
constexpr FunctionKeyName kFunctionKeyNames[] = {
    {"21", "UP"}, {"22", "LEFT"}, {"23", "RIGHT"}, {"24", "DOWN"}, {"26", "END"}, {"10", "SEND"},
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
        terminal.PrintAt(0, 15, "", 1);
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

    if (LastInputType == kInputTypeKey) {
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

    if (LastInputType == kInputTypeFunctionKey) {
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
    if (LastInputType == kInputTypeBarcode) {
        LastInputTypeStr = "BARCODE";
        const std::string_view name = rfterm::SymbologyName(LastBarcodeType);
        LastBarcodeTypeStr = name.empty() ? "Unknown" : std::string(name);
    }
}

void clRFW_Global::DecodeControlKey(unsigned char code) {
    switch (code) {
        case 8:
            LastInput = "BKSP";
            if (!InputBuffer.empty()) InputBuffer = LeftChars(InputBuffer, CharCount(InputBuffer) - 1);
            break;
        case 13:
            LastInput = "ENTER";  // the keyed text stays, for the screen to read on enter
            break;
        case 27:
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
    terminal.PrintAt(1, 1, "", 20);
    terminal.EndClear();
}

void clRFW_Global::Test_rfPrint(int16_t TermHeight, int16_t TermWidth) {
    rfterm::TerminalIO terminal;
    terminal.PrintAt(0, 0, "", 4);
    for (int16_t c = 0; c < TermWidth; ++c) terminal.PrintAt(c, 0, ZeroPadNumber(c, 2).substr(0, 1), 2);
    for (int16_t c = 0; c < TermWidth; ++c) terminal.PrintAt(c, 1, std::to_string(c % 10), 2);
    for (int16_t r = 2; r < TermHeight; ++r) {
        terminal.PrintAt(0, r, ZeroPadNumber(r, 2), 2);
        for (int16_t c = 2; c < TermWidth; ++c) terminal.PrintAt(c, r, ".", 1);
    }
    terminal.PrintAt(0, 0, "", 16);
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
