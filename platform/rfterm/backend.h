#pragma once
// Where the device's inputs come from and where its screen goes. The script backend replays
// events and writes a transcript; the tty backend talks to a person through ncurses.

#include <string>
#include <string_view>

#include "platform/rfterm/event.h"
#include "platform/rfterm/widget_state.h"

namespace ostrel::rfterm {

class Device;

// The arguments of a prompt for input. Flags: 8 shows '*' for each character, 16 takes no
// scan, 256 takes digits (with '.' and '-') only, 32 with 256 takes whole numbers only;
// the other bits are recorded and otherwise ignored.
struct PromptRequest {
    std::string default_text;
    int length = 0;
    int col = 0;
    int row = 0;
    int flags = 0;
};

class Backend {
public:
    virtual ~Backend() = default;
    virtual std::string_view Name() const = 0;

    // The next input for a read of one event.
    virtual Event NextEvent(Device& device) = 0;
    // The answer to a prompt (a Text event for typed text, or any other event).
    virtual Event PromptEvent(Device& device, const PromptRequest& request) = 0;
    // The answer to a running menu: a Key or Text with the item's number or text, Escape to
    // leave without a choice, or Lost.
    virtual Event MenuEvent(Device& device, const StoredMenu& menu) = 0;

    // Shows the device's screen now (the end of an update, before a wait).
    virtual void Show(Device&) {}
    virtual void Sleep(int milliseconds) = 0;
    virtual void Beep() {}

    // Whether the device should describe what it does, line by line, through Trace.
    virtual bool Tracing() const { return false; }
    virtual void Trace(std::string_view) {}
};

}  // namespace ostrel::rfterm
