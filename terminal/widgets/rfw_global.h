#pragma once
// The widget generation of the terminal event state: one object per process that waits for
// one terminal event (a key, a function key, a scan, a touched widget, a popup choice) and
// decodes it into the public fields that the screens and the widgets of this toolkit read.
// It lives in this namespace beside the text toolkit's generation (ostrel::clRFW_Global).

#include <cstdint>
#include <string>

namespace ostrel::widgets {

// Marks that a widget writes into LastInputTypeStr when it takes an event.
inline constexpr const char* kMarkerButtonMenu = "RFW_BUTTONMENU";
inline constexpr const char* kMarkerMultiList = "RFW_MULTILIST";

// Where the generations of the widget event state differ.
struct EventReadRules {
    // A space printed at the bottom-right cell before a plain read.
    bool markCorner = true;
    // Input type 7 (a popup's choice) is named "POPUP".
    bool namePopupInput = true;
    // The symbology is named on every event, before the key decoding, with this text for a
    // code outside 0..12; when null, on barcode events only, with "Unknown".
    const char* symbologyOnEveryEvent = nullptr;
};

class clRFW_Global {
public:
    // The one instance of the process, made on first use.
    static clRFW_Global& Instance();
    clRFW_Global(const clRFW_Global&) = delete;
    clRFW_Global& operator=(const clRFW_Global&) = delete;
    virtual ~clRFW_Global() = default;

    // The event's text, or the code or index that a widget that took it put there.
    std::string LastInput;
    // 2 function key, 4 key, 5 barcode, 7 popup, 8 widget; -1 once a widget took the event.
    int16_t LastInputType = 0;
    int16_t LastWidgetID = -1;
    int16_t LastBarcodeType = 0;
    std::string LastBarcodeTypeStr;
    // "KEY", "FKEY", "BARCODE", "POPUP", a widget type's name, empty, or a widget's mark.
    std::string LastInputTypeStr;
    // Printable keys typed since the last event of another kind.
    std::string InputBuffer;
    int16_t LastFieldWidgetID = 0;
    // The event is a field's text that the operator typed and did not send, sent ahead of the
    // input that came while the field showed it (the next event): the field's value, not an
    // entry ended by Enter.
    bool LastFieldSentAhead = false;
    // A program error code that the stock-control exit reads; nothing here sets it.
    int16_t CustomErrCode = 0;

    // Reads and decodes one event: a prompt when InputLen is not 0, else a plain read. True
    // when the terminal reports no error for the event.
    bool GetEventDetails(const std::string& DefString = "", int16_t InputLen = 0, int16_t Col = 0, int16_t Row = 0,
                         const std::string& BarcodeFileName = "", int32_t ConfigFlags = 0);
    std::string RFErrorDesc(int16_t ErrorCode) const;
    void ClearScreen();
    void Test_rfPrint(int16_t TermHeight, int16_t TermWidth);

    // Enter after keys typed where no field took them: the event becomes a scan of the typed
    // text, as the screens that say "Scan/Enter" take one, so that the text is neither lost
    // nor left for Enter to pick something else. True when it did.
    bool TakeKeyedTextAsScan();
    // Marks the event as taken by a widget: its mark, and type, widget and symbology -1.
    void MarkEventTaken(const std::string& mark);
    // The keys typed so far chose an entry: they are no typed text, here nor on the terminal.
    void TakeTypedKeys();
    // Every field back to its first state: no event read yet.
    void Reset();

protected:
    explicit clRFW_Global(EventReadRules rules) : rules_(rules) {}

private:
    void Decode();
    // The name of the widget type of the widget that raised the event, looked up in the
    // current screen; empty when it cannot be found.
    std::string WidgetTypeName();

    EventReadRules rules_;
};

// The names of widget types 1..12 ("BUTTON" .. "MENUBAR", "UNKNOWN" for 11 and others).
std::string WidgetTypeStr(int type);

}  // namespace ostrel::widgets
