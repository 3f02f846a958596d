#include "platform/rfterm/tty_backend.h"

#include <curses.h>
#include <signal.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/os/sleep.h"
#include "platform/rfterm/device.h"

namespace ostrel::rfterm {
namespace {

volatile sig_atomic_t hungUp = 0;

void OnHangUp(int) { hungUp = 1; }

constexpr const char* kHelp = "F2 scan  Tab/Enter widgets  F10 send";

bool Printable(int key) { return key >= 32 && key < 127; }
bool EnterKey(int key) { return key == kKeyEnter || key == '\n' || key == KEY_ENTER; }
bool BackspaceKey(int key) { return key == KEY_BACKSPACE || key == 127 || key == kKeyBackspace; }

// The function-key text of a key, if it is one.
std::optional<std::string> FunctionKeyText(int key) {
    switch (key) {
        case KEY_UP: return kFKeyUp;
        case KEY_LEFT: return kFKeyLeft;
        case KEY_RIGHT: return kFKeyRight;
        case KEY_DOWN: return kFKeyDown;
        case KEY_END: return kFKeyEnd;
        default: break;
    }
    for (int n = 1; n <= 12; ++n) {
        if (key == KEY_F(n)) return std::to_string(n);  // F2 is the scan key (kFKeyScan); F10 sends
    }
    return std::nullopt;
}

// The event of a plain key press, if the key means anything.
std::optional<Event> KeyEvent(int key) {
    if (Printable(key)) return Event::Key(std::string(1, static_cast<char>(key)));
    if (EnterKey(key)) return Event::Enter();
    if (BackspaceKey(key)) return Event::Backspace();
    if (key == kKeyEscape) return Event::Escape();
    if (std::optional<std::string> text = FunctionKeyText(key)) return Event::FKey(*text);
    if (key >= 0 && key < 32 && key != '\t') return Event::Key(std::string(1, static_cast<char>(key)));
    return std::nullopt;
}

chtype CellChar(const Cell& cell) {
    const auto byte = static_cast<unsigned char>(cell.ch);
    chtype ch = (byte >= 32 && byte < 127) ? byte : '?';
    switch (cell.style) {
        case Style::Bold: ch |= A_BOLD; break;
        case Style::Reverse: ch |= A_REVERSE; break;
        case Style::Underline: ch |= A_UNDERLINE; break;
        case Style::Cut: ch |= A_REVERSE | A_BOLD; break;
        case Style::Plain: break;
    }
    return ch;
}

// A widget without cells (width 0) is reached too: its row's mark shows it is there, and what
// is typed into it is taken blind, as at a prompt past the edge.
// A disabled widget shows nothing, so it takes no focus: keys typed there would vanish.
bool Focusable(const WidgetState& widget) {
    if (widget.state == 1) return false;
    return widget.type == kWidgetRepeater || widget.type == kWidgetButton || widget.type == kWidgetField ||
           widget.type == kWidgetPopup;
}

std::shared_ptr<WidgetState> FocusedWidget(Device& device) {
    for (const auto& widget : device.ShownWidgets()) {
        if (widget->id == device.Focus() && Focusable(*widget)) return widget;
    }
    return nullptr;
}

}  // namespace

std::optional<int> TtyBackend::ParseKeySetting(const std::string& text) {
    if (text.size() == 1) return static_cast<unsigned char>(text[0]);
    if (text.size() == 2 && text[0] == '^') {
        const char c = static_cast<char>(text[1] >= 'a' && text[1] <= 'z' ? text[1] - 32 : text[1]);
        if (c >= '@' && c <= '_') return c - '@';
        if (c == '?') return 127;
    }
    if (text == "\\r") return '\r';
    if (text == "\\n") return '\n';
    if (text == "\\t") return '\t';
    if (text == "\\e") return 27;
    if (text.size() == 4 && text.rfind("\\x", 0) == 0) {
        char* end = nullptr;
        const long value = std::strtol(text.c_str() + 2, &end, 16);
        if (*end == '\0') return static_cast<int>(value);
    }
    return std::nullopt;
}

TtyBackend::TtyBackend() {
    const auto setting = [](const char* name, int fallback) {
        const char* value = std::getenv(name);
        if (value == nullptr || *value == '\0') return fallback;
        std::optional<int> key = ParseKeySetting(value);
        if (!key) std::fprintf(stderr, "rfterm: %s '%s' is not a key; using the default\n", name, value);
        return key.value_or(fallback);
    };
    prefix_ = setting("RFTERM_SCAN_PREFIX", 2);  // Ctrl-B
    suffix_ = setting("RFTERM_SCAN_SUFFIX", '\r');
}

TtyBackend::~TtyBackend() {
    if (terminal_ != nullptr) {
        endwin();
        delscreen(terminal_);
    }
}

bool TtyBackend::Start() {
    if (terminal_ != nullptr) return true;
    if (failed_) return false;
    terminal_ = newterm(nullptr, stdout, stdin);
    if (terminal_ == nullptr) {
        std::fprintf(stderr, "rfterm: cannot use this terminal (TERM=%s)\n",
                     std::getenv("TERM") ? std::getenv("TERM") : "");
        failed_ = true;
        return false;
    }
    set_term(terminal_);
    raw();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    set_escdelay(25);
    struct sigaction action {};
    action.sa_handler = OnHangUp;
    sigemptyset(&action.sa_mask);
    sigaction(SIGHUP, &action, nullptr);  // no SA_RESTART: the read returns and sees it
    return true;
}

int TtyBackend::GetKey() {
    if (lost_ || !Start()) {
        lost_ = true;
        return -1;
    }
    for (;;) {
        errno = 0;
        const int key = getch();
        if (key != ERR) return key;
        if (errno == EINTR && !hungUp) continue;
        lost_ = true;
        return -1;
    }
}

void TtyBackend::Draw(Device& device) {
    const Screen& screen = device.screen();
    erase();
    // The border around the terminal's cells, in plain characters that every terminal shows.
    const std::string edge = "+" + std::string(static_cast<std::size_t>(screen.cols()), '-') + "+";
    mvaddstr(0, 0, edge.c_str());
    mvaddstr(screen.rows() + 1, 0, edge.c_str());
    for (int r = 1; r <= screen.rows(); ++r) {
        mvaddch(r, 0, '|');
        mvaddch(r, screen.cols() + 1, '|');
    }
    std::shared_ptr<WidgetState> focused = FocusedWidget(device);
    for (int r = 0; r < screen.rows(); ++r) {
        for (int c = 0; c < screen.cols(); ++c) {
            chtype ch = CellChar(screen.At(c, r));
            if (focused && r >= focused->y && r < focused->y + focused->RowsShown() && c >= focused->x &&
                c < focused->x + focused->width) {
                ch |= A_BOLD;
            }
            mvaddch(r + 1, c + 1, ch);
        }
    }
    const std::string& typed = device.TypedText();
    const std::string status = device.InScanEntry() ? "Scan: " + device.ScanEntryText() : "";
    const std::string help = !status.empty() ? status : !typed.empty() ? "Typed: " + typed : kHelp;
    mvaddstr(screen.rows() + 2, 0, help.c_str());
    int col = cursor_col_;
    int row = cursor_row_;
    if (status.empty() && col < 0 && focused) {
        col = focused->x;
        row = focused->y;
        if (focused->type == kWidgetField) {
            col += std::min(static_cast<int>(focused->text.size()), std::max(focused->width - 1, 0));
        }
    }
    if (!status.empty()) {
        curs_set(1);
        move(screen.rows() + 2, static_cast<int>(status.size()));
    } else if (screen.Contains(col, row)) {
        curs_set(1);
        move(row + 1, col + 1);
    } else {
        curs_set(0);
        move(screen.rows() + 1, screen.cols() + 1);
    }
    refresh();
}

void TtyBackend::Show(Device& device) {
    if (Start()) Draw(device);
}

void TtyBackend::Sleep(int milliseconds) { os::SleepPlain(milliseconds); }

void TtyBackend::Beep() {
    if (Start()) beep();
}

std::optional<Event> TtyBackend::FramedScan() {
    std::string data;
    for (;;) {
        const int key = GetKey();
        if (key < 0) return Event::Lost(kCommError);
        if (key == suffix_ || (suffix_ == '\r' && key == '\n')) break;
        if (key >= 0 && key < 256) data += static_cast<char>(key);
    }
    if (data.empty()) return std::nullopt;
    return Event::Scan(kSymbologyCode128, data);
}

void TtyBackend::MoveFocus(Device& device, int step) {
    std::vector<int> ids;
    for (const auto& widget : device.ShownWidgets()) {
        if (Focusable(*widget)) ids.push_back(widget->id);
    }
    if (ids.empty()) return;
    const auto here = std::find(ids.begin(), ids.end(), device.Focus());
    int index = here == ids.end() ? (step > 0 ? -1 : 0) : static_cast<int>(here - ids.begin());
    const int count = static_cast<int>(ids.size());
    index = ((index + step) % count + count) % count;
    device.SetFocus(ids[static_cast<std::size_t>(index)]);
}

std::optional<Event> TtyBackend::RunPopup(Device& device, int widgetId) {
    std::shared_ptr<WidgetState> widget = device.FindWidget(widgetId);
    const StoredMenu* stored = widget ? device.FindMenu(widget->menu_name) : nullptr;
    if (stored == nullptr || stored->items.empty()) {
        beep();
        return std::nullopt;
    }
    StoredMenu menu = *stored;
    const int count = static_cast<int>(menu.items.size());
    const int rows = device.screen().rows();
    menu.col = widget->x;
    // The open list reaches the screen's edge: what it covers is hidden whole on its rows,
    // never left showing beside an item as if part of it.
    menu.width = std::max(device.screen().cols() - widget->x, 1);
    menu.row = widget->y + 1 < rows ? widget->y + 1 : 0;
    menu.height = std::min(count, rows - menu.row);
    const Screen beneath = device.screen();
    MenuChoice choice(menu, rows);
    const Event answer = device.AwaitMenuAnswer(choice);
    device.SetScreen(beneath);
    if (answer.kind == EventKind::Lost) return answer;
    if (choice.Item() == 0) return std::nullopt;  // left
    return Event::Touch(widgetId, std::to_string(choice.Item()));
}

// Offers a key to the focused widget. True when the widget took it; `event` then holds
// what the widget raised, if anything (a field's editing raises nothing until Enter).
bool TtyBackend::WidgetKey(Device& device, int key, std::optional<Event>& event) {
    std::shared_ptr<WidgetState> widget = FocusedWidget(device);
    if (!widget) return false;
    if (widget->type == kWidgetField) {
        if (EnterKey(key)) {
            event = Event::Touch(widget->id, widget->text);
        } else if (key == kKeyEscape) {
            device.SetFocus(-1);  // the keys are keys again
        } else if (BackspaceKey(key)) {
            if (!widget->text.empty()) widget->text.pop_back();
            device.WidgetChanged(*widget);
        } else if (Printable(key)) {
            widget->text += static_cast<char>(key);
            device.WidgetChanged(*widget);
        } else {
            return false;
        }
        return true;
    }
    if (!EnterKey(key) || !device.TypedText().empty()) return false;
    event = widget->type == kWidgetPopup ? RunPopup(device, widget->id) : Event::Touch(widget->id);
    return true;
}

Event TtyBackend::NextEvent(Device& device) {
    for (;;) {
        cursor_col_ = cursor_row_ = -1;
        Show(device);
        const int key = GetKey();
        if (key < 0) return Event::Lost(kCommError);
        if (key == KEY_RESIZE) continue;
        if (key == prefix_) {
            if (std::optional<Event> scan = FramedScan()) return *scan;
            continue;
        }
        // The keys typed after the scan key are the barcode's, whatever has the focus.
        if (device.InScanEntry()) {
            if (std::optional<Event> event = KeyEvent(key)) return *event;
            beep();
            continue;
        }
        if (key == '\t' || key == KEY_BTAB) {
            MoveFocus(device, key == '\t' ? 1 : -1);
            continue;
        }
        std::optional<Event> raised;
        if (WidgetKey(device, key, raised)) {
            if (raised) return *raised;
            continue;
        }
        if (std::optional<Event> event = KeyEvent(key)) return *event;
    }
}

// Delivers the prompt's next input, a key at a time; the device applies the prompt's rules
// and calls again until an input answers.
Event TtyBackend::PromptEvent(Device& device, const PromptRequest& request, std::string_view field) {
    const bool single = request.length <= 1;
    for (;;) {
        const int offset = std::min(static_cast<int>(field.size()), std::max(request.length - 1, 0));
        cursor_col_ = request.col + (single ? 0 : offset);
        cursor_row_ = request.row;
        Show(device);
        const int key = GetKey();
        if (key < 0) return Event::Lost(kCommError);
        if (key == KEY_RESIZE || key == '\t' || key == KEY_BTAB) continue;
        if (key == prefix_) {
            if (std::optional<Event> scan = FramedScan()) return *scan;
            continue;
        }
        if (std::optional<Event> event = KeyEvent(key)) return *event;
        beep();
    }
}

// Delivers the menu's next input, a key at a time; the device applies the menu's rules,
// paints the menu and calls again until an input answers.
Event TtyBackend::MenuEvent(Device& device, const MenuChoice& menu) {
    for (;;) {
        cursor_col_ = menu.Menu().col;
        cursor_row_ = menu.Menu().row + (menu.Highlight() - 1 - menu.Top());
        Show(device);
        const int key = GetKey();
        if (key < 0) return Event::Lost(kCommError);
        if (key == KEY_RESIZE) continue;
        // A scanner's input is read whole, so that its characters are not taken for keys; the
        // menu refuses it, as it refuses a barcode typed after F2.
        if (key == prefix_) {
            if (std::optional<Event> scan = FramedScan()) return *scan;
            continue;
        }
        if (std::optional<Event> event = KeyEvent(key)) return *event;
        beep();
    }
}

}  // namespace ostrel::rfterm
