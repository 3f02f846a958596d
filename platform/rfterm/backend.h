#pragma once
// Where the device's inputs come from and where its screen goes. The script backend replays
// events and writes a transcript; the tty backend talks to a person through ncurses.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/rfterm/event.h"
#include "platform/rfterm/menu_choice.h"
#include "platform/rfterm/prompt_field.h"
#include "platform/rfterm/widget_state.h"

namespace ostrel::rfterm {

class Device;

class Backend {
public:
    virtual ~Backend() = default;
    virtual std::string_view Name() const = 0;

    // The next input for a read of one event.
    virtual Event NextEvent(Device& device) = 0;
    // The next input while a prompt waits; `field` is what its field holds now. The device
    // decides what the input does to the prompt (prompt_field.h).
    virtual Event PromptEvent(Device& device, const PromptRequest& request, std::string_view field) = 0;
    // The next input while a menu runs; `menu` is where it stands now. The device decides
    // what the input does to the menu (menu_choice.h).
    virtual Event MenuEvent(Device& device, const MenuChoice& menu) = 0;

    // Shows the device's screen now (the end of an update, before a wait).
    virtual void Show(Device&) {}
    virtual void Sleep(int milliseconds) = 0;
    // The time of day in milliseconds, as the programs read it (os::NowMilliseconds).
    virtual std::int64_t Now() const;
    virtual void Beep() {}  // a tone, and a refused input

    // Whether the device should describe what it does, line by line, through Trace.
    virtual bool Tracing() const { return false; }
    virtual void Trace(std::string_view) {}
};

}  // namespace ostrel::rfterm
