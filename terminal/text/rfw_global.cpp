/*
 * Keeps the one event state of the process and fills it from terminal reads. Both public read
 * methods go through GetEventDetailsEx, which reads the input, fetches its type from the terminal
 * and decodes it into the public variables. Widgets that use up an event then overwrite these
 * variables through MarkEventTaken, so a screen sees either a decoded event or a widget's marker.
 */
#include "terminal/text/rfw_global.h"

#include "foundation/values/helpers.h"
#include "foundation/values/process_values.h"
#include "foundation/values/variant.h"
#include "platform/rfterm/codes.h"
#include "platform/rfterm/terminal.h"
#include "terminal/text/event_decoding.h"

namespace ostrel {

namespace {

// The flags of the off-screen one-key read (17): one key, no scan, with the 1 that the
// programs' prompts carry along.
constexpr int32_t kNoScanFlags = rfterm::kPromptNoScan | 1;

}  // namespace

clRFW_Global& clRFW_Global::Instance() {
    // A local static is built on the first call, so the instance is ready even for code that runs
    // while other statics are being set up.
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
    // A field length takes precedence over noScan: with InputLen 8 both public methods prompt
    // alike, and just the caller's ConfigFlags set the prompt's options.
    if (InputLen != 0) {
        LastInput = terminal.PromptInput(DefString, InputLen, Col, Row, BarcodeFileName, 0, ConfigFlags);
    } else if (noScan) {
        // The field lies one row past the column count: off the screen on every terminal.
        LastInput = terminal.PromptInput("", 1, 0, ScreenColCount + 1, "", 0, kNoScanFlags);
    } else {
        terminal.PrintAt(0, 15, "", rfterm::kPrintText);
        LastInput = terminal.ReadInput();
    }

    const bool sessionGood = ReadLastInputState(LastWidgetID, LastInputType, LastBarcodeType);
    // Decoding also runs after an error, with the input type of the previous event. Callers must
    // therefore leave on false before they look at the variables.
    DecodeEvent();
    return sessionGood;
}

void clRFW_Global::DecodeEvent() {
    // DecodeKeyEvent sets this for key types alone, so without clearing, the last event's type or
    // a widget's marker would remain for other inputs.
    LastInputTypeStr.clear();
    // The order must match the members of KeyDecoding. All three are strings, so swapped ones
    // would still compile.
    DecodeKeyEvent(LastInputType, {LastInput, InputBuffer, LastInputTypeStr});

    LastBarcodeTypeStr.clear();
    if (LastInputType == rfterm::kInputBarcode) {
        LastInputTypeStr = "BARCODE";
        LastBarcodeTypeStr = SymbologyNameOr(LastBarcodeType, "Unknown");
    }
}

std::string clRFW_Global::RFErrorDesc(int16_t ErrorCode) const { return TerminalErrorName(ErrorCode); }

void clRFW_Global::ClearScreen() { ClearTerminalScreen(); }

void clRFW_Global::Test_rfPrint(int16_t TermHeight, int16_t TermWidth) {
    PrintScreenGeometryTest(TermHeight, TermWidth);
}

// LastInput is not touched, which lets the widget leave its result there. With the type at -1,
// code that tests for a key or a barcode no longer matches the event.
void clRFW_Global::MarkEventTaken(const std::string& marker, bool clearBuffer) {
    LastInputTypeStr = marker;
    LastWidgetID = -1;
    LastInputType = -1;
    LastBarcodeType = -1;
    if (!clearBuffer) return;
    InputBuffer.clear();
    rfterm::TerminalIO().EndTypedText();  // the keys chose an entry: no typed text on the terminal either
}

bool IsFunctionKey(const clRFW_Global& g, const char* name) {
    // Testing the type as well keeps a barcode that reads "LEFT" from acting as the key.
    return TextEquals(g.LastInputTypeStr, "FKEY") && TextEquals(g.LastInput, name);
}

void ResetEventState() {
    clRFW_Global& g = clRFW_Global::Instance();
    g.LastInput.clear();
    // 0 stands for no event yet, unlike the -1 of an event that a widget took.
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
