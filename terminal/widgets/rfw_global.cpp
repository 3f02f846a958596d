/*
 * Reads one terminal event and turns its raw type, widget and symbology codes into names held in
 * shared fields. GetEventDetails reads the input, then the state that belongs to it, and Decode
 * derives the names from both. Widgets then examine the fields in turn, and the one that accepts
 * the event overwrites them through MarkEventTaken, so that those asked later no longer recognise
 * it.
 */
#include "terminal/widgets/rfw_global.h"

#include <exception>

#include "foundation/values/variant.h"
#include "platform/rfterm/codes.h"
#include "platform/rfterm/terminal.h"
#include "terminal/text/event_decoding.h"
#include "terminal/widgets/display_settings.h"
#include "terminal/widgets/rfw_screen.h"

namespace ostrel::widgets {

clRFW_Global& clRFW_Global::Instance() {
    // Uses the default rules; the protected constructor lets a derived class choose others.
    static clRFW_Global instance{EventReadRules{}};
    return instance;
}

bool clRFW_Global::GetEventDetails(const std::string& DefString, int16_t InputLen, int16_t Col, int16_t Row,
                                   const std::string& BarcodeFileName, int32_t ConfigFlags) {
    rfterm::TerminalIO terminal;
    if (InputLen != 0) {
        LastInput = terminal.PromptInput(DefString, InputLen, Col, Row, BarcodeFileName, 0, ConfigFlags);
    } else {
        if (rules_.markCorner) terminal.PrintAt(TermCols - 1, TermRows - 1, " ", rfterm::kPrintText);
        LastInput = terminal.ReadInput();
    }
    const bool sessionGood = ReadLastInputState(LastWidgetID, LastInputType, LastBarcodeType);
    // The terminal is asked only when the state was read without error; otherwise the flag is
    // false, not left over from the event before.
    LastFieldSentAhead = sessionGood && terminal.ReadFieldSentAhead();
    Decode();
    return sessionGood;
}

void clRFW_Global::Decode() {
    // Without this, an event that no branch names would keep the previous event's name or a
    // widget's mark.
    LastInputTypeStr.clear();
    if (LastInputType == rfterm::kInputWidget && LastWidgetID != -1) LastInputTypeStr = WidgetTypeName();
    if (LastInputType == rfterm::kInputPopup && rules_.namePopupInput) LastInputTypeStr = "POPUP";
    if (rules_.symbologyOnEveryEvent != nullptr) {
        LastBarcodeTypeStr = SymbologyNameOr(LastBarcodeType, rules_.symbologyOnEveryEvent);
    }
    DecodeKeyEvent(LastInputType, {LastInput, InputBuffer, LastInputTypeStr});
    // With no text for every event, the name of an earlier scan must not outlive it; the barcode
    // branch below sets it anew.
    if (rules_.symbologyOnEveryEvent == nullptr) LastBarcodeTypeStr.clear();
    if (LastInputType == rfterm::kInputBarcode) {
        // Set after the key decoding, so "BARCODE" stands whatever the steps above left in the
        // name.
        LastInputTypeStr = "BARCODE";
        if (rules_.symbologyOnEveryEvent == nullptr) LastBarcodeTypeStr = SymbologyNameOr(LastBarcodeType, "Unknown");
    }
}

std::string clRFW_Global::WidgetTypeName() {
    int type = -1;
    try {
        if (CurrentScreen != nullptr) {
            // The collection is searched by the ID as text, and a failed lookup arrives as an
            // exception.
            type = CurrentScreen->WidgetColl.Item(std::to_string(LastWidgetID)).WidgetType();
        }
    } catch (const std::exception&) {
        type = -1;  // no such widget on the screen: the event stays unnamed
    }
    if (type == -1) return {};
    const std::string name = WidgetTypeStr(type);
    // Updated for fields alone, so after a button is touched it still tells which field was used
    // last.
    if (type == rfterm::kWidgetField) LastFieldWidgetID = LastWidgetID;
    return name;
}

std::string WidgetTypeStr(int type) {
    static const char* const kNames[] = {"BUTTON",   "HOTSPOT", "POPUP",  "SELECTOR", "PUSHBUTTON", "CHECKBOX",
                                         "REPEATER", "LABEL",   "BITMAP", "FIELD",    "UNKNOWN",    "MENUBAR"};
    // Guards the index below: 1 reads the first name and 12 the last, while 0 and 13 stop here.
    if (type < 1 || type > 12) return "UNKNOWN";
    return kNames[type - 1];
}

std::string clRFW_Global::RFErrorDesc(int16_t ErrorCode) const { return TerminalErrorName(ErrorCode); }

void clRFW_Global::ClearScreen() { ClearTerminalScreen(); }

void clRFW_Global::Test_rfPrint(int16_t TermHeight, int16_t TermWidth) {
    PrintScreenGeometryTest(TermHeight, TermWidth);
}

bool clRFW_Global::TakeKeyedTextAsScan() {
    // All three conditions must hold: with "123" in the buffer Enter becomes a scan of "123",
    // while Enter on an empty buffer stays a function key. The numeric type and symbology fields
    // are not changed.
    if (InputBuffer.empty() || !TextEquals(LastInputTypeStr, "FKEY") || !TextEquals(LastInput, "ENTER")) return false;
    LastInputTypeStr = "BARCODE";
    LastInput = InputBuffer;
    InputBuffer.clear();
    return true;
}

// LastInput is left alone, for the widget to put its own code or index there.
void clRFW_Global::MarkEventTaken(const std::string& mark) {
    LastInputTypeStr = mark;
    LastWidgetID = -1;
    LastInputType = -1;
    LastBarcodeType = -1;
}

void clRFW_Global::TakeTypedKeys() {
    // Once the buffer is empty, a following Enter is not turned into a scan by
    // TakeKeyedTextAsScan.
    InputBuffer.clear();
    rfterm::TerminalIO().EndTypedText();
}

void clRFW_Global::Reset() {
    LastInput.clear();
    // Zero stands for no event yet, unlike the -1 of an event taken by a widget.
    LastInputType = 0;
    LastWidgetID = -1;
    LastBarcodeType = 0;
    LastBarcodeTypeStr.clear();
    LastInputTypeStr.clear();
    InputBuffer.clear();
    LastFieldWidgetID = 0;
    LastFieldSentAhead = false;
    CustomErrCode = 0;
}

}  // namespace ostrel::widgets
