#pragma once
// The tty backend: the device's screen drawn with ncurses on the process's own terminal,
// inside a border, and a person's keys as the inputs. A barcode arrives as a scanner's
// keyboard input framed by a prefix and a suffix character (RFTERM_SCAN_PREFIX and
// RFTERM_SCAN_SUFFIX; Ctrl-B and Enter by default), or is typed after F2 (the device's scan
// key), which the line under the screen shows as "Scan:". Hang-up or the end of input loses the session with error 1.
// README.md lists the keys.

#include <optional>
#include <string>

#include "platform/rfterm/backend.h"

struct screen;  // ncurses

namespace ostrel::rfterm {

class TtyBackend : public Backend {
public:
    TtyBackend();
    ~TtyBackend() override;

    std::string_view Name() const override { return "tty"; }
    Event NextEvent(Device& device) override;
    Event PromptEvent(Device& device, const PromptRequest& request, std::string_view field) override;
    Event MenuEvent(Device& device, const MenuChoice& menu) override;
    void Show(Device& device) override;
    void Sleep(int milliseconds) override;
    void Beep() override;

    // A key setting in caret or escape notation ("^B", "\r", "\x02") or one character.
    static std::optional<int> ParseKeySetting(const std::string& text);

private:
    bool Start();
    int GetKey();  // -1 when the session is lost
    void Draw(Device& device);
    std::optional<Event> FramedScan();
    bool WidgetKey(Device& device, int key, std::optional<Event>& event);
    std::optional<Event> RunPopup(Device& device, int widgetId);
    void MoveFocus(Device& device, int step);

    ::screen* terminal_ = nullptr;
    bool failed_ = false;
    bool lost_ = false;
    int prefix_;
    int suffix_;
    int cursor_col_ = -1;  // where the cursor stands, in screen cells
    int cursor_row_ = -1;
};

}  // namespace ostrel::rfterm
