#pragma once
// The terminal event state of the process: the one place where a program waits for terminal
// input. Every screen loop reads an event through GetEventDetails (or GetEventDetails_NoScan
// where a scan must not be taken) and looks at the decoded event in the public variables.
// The widgets of this toolkit read the same variables and mark an event they took by writing
// their marker into LastInputTypeStr.

#include <cstdint>
#include <string>

namespace ostrel {

// Markers that the widgets write into LastInputTypeStr when they take an event.
inline constexpr const char* kMarkerButtonMenu = "RFW_BUTTONMENU";
inline constexpr const char* kMarkerMultiList = "RFW_MULTILIST";
inline constexpr const char* kMarkerPopupMenu = "RFW_POPUPMENU";
inline constexpr const char* kMarkerStateTracker = "RFW_STATETRACKER";

class clRFW_Global {
public:
    // The one instance of the process, made on first use.
    static clRFW_Global& Instance();
    clRFW_Global(const clRFW_Global&) = delete;
    clRFW_Global& operator=(const clRFW_Global&) = delete;

    // The last event after decoding: keyed character(s), a key name ("BKSP", "ENTER", "ESC",
    // "??"), a function-key name ("UP", "LEFT", "RIGHT", "DOWN", "END", "SEND") or its raw
    // text, a barcode, or the result a widget put there.
    std::string LastInput;
    // 2 function key, 4 key, 5 barcode, other values as the terminal reports them; -1 once a
    // widget took the event.
    int16_t LastInputType = 0;
    int16_t LastWidgetID = 0;
    int16_t LastBarcodeType = 0;
    std::string LastBarcodeTypeStr;
    // "KEY", "FKEY", "BARCODE", empty, or the marker of the widget that took the event.
    std::string LastInputTypeStr;
    // Characters keyed since the last event that was not a key.
    std::string InputBuffer;
    // Kept for programs; the class neither sets nor reads these.
    int16_t LastFieldWidgetID = 0;
    int16_t CustomErrCode = 0;
    std::string LogFileName;

    // Reads and decodes one event. With InputLen not 0 the read is a prompt with the given
    // field; otherwise a plain read. True while the terminal session is good: callers leave
    // their loops on false.
    bool GetEventDetails(const std::string& DefString = "", int16_t InputLen = 0, int16_t Col = 0, int16_t Row = 0,
                         const std::string& BarcodeFileName = "", int32_t ConfigFlags = 0);
    // The same, but with InputLen 0 the read is a one-key input off the screen that takes no scan.
    bool GetEventDetails_NoScan(const std::string& DefString = "", int16_t InputLen = 0, int16_t Col = 0,
                                int16_t Row = 0, const std::string& BarcodeFileName = "", int32_t ConfigFlags = 0);

    // The name of a terminal error code ("RFNOERROR" .. "RFTIMEOUT", else "UNKNOWN ERROR").
    std::string RFErrorDesc(int16_t ErrorCode) const;
    void ClearScreen();
    // Draws the screen-geometry test pattern and waits for one input.
    void Test_rfPrint(int16_t TermHeight, int16_t TermWidth);

    // Marks the current event as taken by a widget: its marker, and type, widget and
    // symbology -1. The keyed text is dropped when clearBuffer is set.
    void MarkEventTaken(const std::string& marker, bool clearBuffer);

private:
    clRFW_Global() = default;
    bool GetEventDetailsEx(bool noScan, const std::string& DefString, int16_t InputLen, int16_t Col, int16_t Row,
                           const std::string& BarcodeFileName, int32_t ConfigFlags);
    void DecodeEvent();
};

// The decoded event's text names a function key (LastInputTypeStr "FKEY"), letter case ignored.
bool IsFunctionKey(const clRFW_Global& g, const char* name);

// Every value of the event state back to its first state: no event read yet.
void ResetEventState();

}  // namespace ostrel
