#include "platform/rfterm/device.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>

#include "platform/os/clock.h"
#include "platform/os/sleep.h"
#include "platform/rfterm/script_backend.h"
#include "platform/rfterm/text.h"
#include "platform/rfterm/tty_backend.h"
#include "platform/rfterm/widget_names.h"

namespace ostrel::rfterm {
namespace {

// A program that goes on reading this long after its session was lost is stuck in a loop
// that the loss should have ended; it is stopped rather than left spinning.
constexpr int kReadsAfterLossLimit = 1000;

// Widgets known by number before the first pruning: a screen's worth and more.
constexpr std::size_t kFewWidgets = 256;

std::unique_ptr<Device>& Slot() {
    static std::unique_ptr<Device> device;
    return device;
}

// Every os::Sleep goes through the device, so that the script backend records it; the
// clock too, so that it keeps the script backend's time.
const bool kSleepTakenOver = [] {
    os::SetSleepHook([](int milliseconds) { Device::Instance().Sleep(milliseconds); });
    os::SetClockHook([] { return Device::Instance().Now(); });
    return true;
}();

std::string Setting(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

int SizeSetting(const char* name, int fallback) {
    const std::string text = Setting(name);
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || value < 1 || value > 500) return fallback;
    return static_cast<int>(value);
}

[[noreturn]] void StopWith(const std::string& message, int status) {
    std::fprintf(stderr, "rfterm: %s\n", message.c_str());
    std::exit(status);
}

std::unique_ptr<Device> DeviceFromSettings() {
    DeviceSetup setup;
    setup.cols = SizeSetting("RFTERM_COLS", 20);
    setup.rows = SizeSetting("RFTERM_ROWS", 16);
    const std::string backend = Setting("RFTERM_BACKEND");
    bool tty = EqualsNoCase(backend, "tty");
    if (!tty && !EqualsNoCase(backend, "script")) {
        if (!backend.empty()) {
            std::fprintf(stderr, "rfterm: RFTERM_BACKEND '%s' is neither tty nor script\n", backend.c_str());
        }
        tty = ::isatty(STDIN_FILENO) != 0;
    }
    if (tty) return std::make_unique<Device>(std::make_unique<TtyBackend>(), setup);

    Script script;
    const std::string path = Setting("RFTERM_SCRIPT");
    if (!path.empty()) {
        try {
            script = LoadScript(path);
        } catch (const ScriptError& error) {
            StopWith(error.what(), 2);
        }
    }
    setup.terminal = script.setup;
    auto scripted = std::make_unique<ScriptBackend>(std::move(script.events), Setting("RFTERM_TRANSCRIPT"), false);
    scripted->HoldAt(script.holds);
    if (const std::string times = Setting("RFTERM_TIMES"); !times.empty()) scripted->RecordTimes(times);
    return std::make_unique<Device>(std::move(scripted), setup);
}

// '*' and '?' wildcards, without regard to letter case.
bool Matches(std::string_view pattern, std::string_view name) {
    if (pattern.empty()) return name.empty();
    if (pattern.front() == '*') {
        for (std::size_t skip = 0; skip <= name.size(); ++skip) {
            if (Matches(pattern.substr(1), name.substr(skip))) return true;
        }
        return false;
    }
    if (name.empty()) return false;
    if (pattern.front() != '?' && !EqualsNoCase(pattern.substr(0, 1), name.substr(0, 1))) return false;
    return Matches(pattern.substr(1), name.substr(1));
}

std::string Justified(std::string_view line, int width, int justification) {
    std::string text(line.substr(0, static_cast<std::size_t>(width)));
    const int fill = width - static_cast<int>(text.size());
    if (justification == 2) return std::string(static_cast<std::size_t>(fill), ' ') + text;
    if (justification == 4) {
        const int before = fill / 2;
        return std::string(static_cast<std::size_t>(before), ' ') + text +
               std::string(static_cast<std::size_t>(fill - before), ' ');
    }
    return text + std::string(static_cast<std::size_t>(fill), ' ');
}

// Whether text holds anything but blanks: blanks that cannot be shown need no mark.
bool HoldsText(std::string_view text) { return text.find_first_not_of(' ') != std::string_view::npos; }

// How much of a caption from `from` a row takes when it holds `count` characters at most: up to
// the last blank among them, so that no word is split over two rows; all of them when a blank
// or the end follows, or when one word fills the row.
std::size_t WordBreak(std::string_view text, std::size_t from, std::size_t count) {
    if (from + count >= text.size() || text[from + count] == ' ') return count;
    const std::size_t blank = text.substr(from, count).find_last_of(' ');
    return blank == std::string_view::npos || blank == 0 ? count : blank;
}

// Where the next row's text starts: a caption's leaves out the blanks it was broken at.
std::size_t NextRowStart(std::string_view text, std::size_t at, bool caption) {
    while (caption && at < text.size() && text[at] == ' ') ++at;
    return at;
}

Style WidgetStyle(int type) {
    switch (type) {
        case kWidgetButton:
        case kWidgetRepeater: return Style::Reverse;
        case kWidgetField:
        case kWidgetPopup: return Style::Underline;
        default: return Style::Plain;
    }
}

}  // namespace

Device::Device(std::unique_ptr<Backend> backend, DeviceSetup setup)
    : backend_(std::move(backend)),
      setup_(std::move(setup)),
      screen_(setup_.cols, setup_.rows),
      sounds_(setup_.terminal.sounds) {
    (void)kSleepTakenOver;
}

Device::~Device() {
    for (const auto& widget : shown_) widget->visible = false;
}

Device& Device::Instance() {
    if (!Slot()) Slot() = DeviceFromSettings();
    return *Slot();
}

Device& Device::Install(std::unique_ptr<Backend> backend, DeviceSetup setup) {
    Slot().reset();  // the old backend lets go of the terminal first
    Slot() = std::make_unique<Device>(std::move(backend), std::move(setup));
    return *Slot();
}

void Device::Discard() { Slot().reset(); }

void Device::Trace(std::string_view line) {
    if (backend_->Tracing()) backend_->Trace(line);
}

void Device::TraceScreen() {
    if (!backend_->Tracing()) return;
    backend_->Trace("screen");
    for (int r = 0; r < screen_.rows(); ++r) backend_->Trace("|" + screen_.Row(r) + "|");
}

// ---------------------------------------------------------------- input

Event Device::Take(Event event) {
    last_sent_ahead_ = false;
    if (event.kind == EventKind::Lost) {
        last_error_ = event.error;
        if (event.error != kNoError) {
            lost_code_ = event.error;
        } else {  // code 0 loses nothing: an empty input of no type
            last_input_type_ = 0;
            last_symbology_ = kNoSymbology;
            last_widget_ = -1;
        }
        return event;
    }
    last_error_ = kNoError;
    last_symbology_ = kNoSymbology;
    last_widget_ = -1;
    switch (event.kind) {
        case EventKind::Key: last_input_type_ = kInputKey; break;
        case EventKind::FunctionKey: last_input_type_ = kInputFunctionKey; break;
        case EventKind::Scan:
            last_input_type_ = kInputBarcode;
            last_symbology_ = event.symbology;
            break;
        case EventKind::Text:
            last_input_type_ = kInputKey;
            if (event.text.empty()) event.text = std::string(1, kKeyEnter);  // Enter on an empty field
            break;
        case EventKind::Touch: {
            last_widget_ = event.widget;
            last_input_type_ = kInputWidget;
            std::shared_ptr<WidgetState> widget = FindWidget(event.widget);
            if (widget && widget->type == kWidgetPopup) {
                last_input_type_ = kInputPopup;
                if (std::optional<int> item = ItemNumber(event.text)) widget->selected = *item;
                WidgetChanged(*widget);
            } else if (widget && widget->type == kWidgetField) {
                widget->text = event.text;
                widget->program_text = event.text;
                WidgetChanged(*widget);
            }
            break;
        }
        case EventKind::Lost:
        case EventKind::Fill: break;
    }
    return event;
}

// The scan key opens a barcode's entry at every wait, whatever the screen takes: the keys typed
// after it, up to Enter, are one scan (CODE_128) and never the screen's keys; Esc, or Enter with
// nothing typed, leaves it. The wait's own rules then take the scan or refuse it whole. Any
// other input meanwhile is refused aloud.
template <typename Ask>
std::optional<Event> Device::TypeScan(Ask ask) {
    Trace("typed " + Describe(Event::FKey(kFKeyScan)));
    scan_entry_.emplace();
    std::optional<Event> scan;
    for (;;) {
        backend_->Show(*this);
        Event event = FindNamedWidget(ask());
        if (event.kind == EventKind::Lost) {
            scan = std::move(event);
            break;
        }
        const auto first = event.text.empty() ? 0 : static_cast<unsigned char>(event.text.front());
        const bool ends = event.kind == EventKind::Text || (event.kind == EventKind::Key && first == kKeyEnter);
        if (ends) {  // the scan's own line stands for the input that ends it, when there is one
            if (event.kind == EventKind::Text) *scan_entry_ += event.text;
            if (scan_entry_->empty()) Trace("typed " + Describe(event));
            break;
        }
        if (event.kind != EventKind::Key || (first < 32 && first != kKeyBackspace && first != kKeyEscape)) {
            Trace("refused " + Describe(event));
            backend_->Beep();
            continue;
        }
        Trace("typed " + Describe(event));
        if (first == kKeyEscape) {
            scan_entry_->clear();
            break;
        }
        if (first == kKeyBackspace) {
            if (!scan_entry_->empty()) scan_entry_->pop_back();
        } else {
            *scan_entry_ += event.text;
        }
    }
    if (!scan && !scan_entry_->empty()) scan = Event::Scan(kSymbologyCode128, *scan_entry_);
    scan_entry_.reset();
    backend_->Show(*this);
    return scan;
}

template <typename Ask>
Event Device::Await(Ask ask) {
    if (!Lost()) {
        Event event = FindNamedWidget(ask());
        while (event.kind == EventKind::FunctionKey && event.text == kFKeyScan) {
            std::optional<Event> scan = TypeScan(ask);
            event = scan ? std::move(*scan) : FindNamedWidget(ask());
        }
        return event;
    }
    // Once lost, a session stays lost: every wait ends at once with the same error.
    if (++reads_after_loss_ > kReadsAfterLossLimit) {
        std::fprintf(stderr, "rfterm: the program keeps reading after its session was lost\n");
        std::exit(3);
    }
    return Event::Lost(lost_code_);
}

// A script names a widget the way a person finds it on the screen; a name that fits no
// widget, or more than one, is a fault of the script, not an input to skip.
Event Device::FindNamedWidget(Event event) {
    const bool named = event.kind == EventKind::Touch || event.kind == EventKind::Fill;
    if (!named || event.widget_name.empty()) return event;
    const WidgetList found = WidgetsNamed(event.widget_name, shown_);
    if (found.size() == 1) {
        event.widget = found.front()->id;
        return event;
    }
    std::string names;
    for (const std::string& name : WidgetNames(shown_)) names += (names.empty() ? "" : ", ") + Quote(name);
    StopWith(std::string("script: ") + (found.empty() ? "no widget" : "more than one widget") + " named " +
                 Quote(event.widget_name) + " on the screen (its widgets: " + (names.empty() ? "none" : names) + ")",
             2);
}

std::shared_ptr<WidgetState> Device::FocusedField() const {
    for (const auto& widget : shown_) {
        if (widget->id == focus_ && widget->type == kWidgetField && widget->state != 1) return widget;
    }
    return nullptr;
}

// Text typed while a field has the focus fills that field and Enter sends it, as the tty
// does with a person's keys: the program sees the field's event.
Event Device::IntoFocusedField(Event event) {
    if (event.kind != EventKind::Text) return event;
    const std::shared_ptr<WidgetState> field = FocusedField();
    if (!field) return event;
    Event touch = Event::Touch(field->id, event.text);
    touch.widget_name = WidgetName(*field, shown_);
    return touch;
}

std::string Device::ReadInput() {
    RefuseUnanswered("read");
    const Screen before = screen_;
    const std::string typedBefore = typed_;
    backend_->Show(*this);
    TraceScreen();
    Trace("read");
    passed_taken_ = false;
    const Event event = Take(NextForRead());
    last_sent_ahead_ = held_.has_value();
    FollowTypedText(event);
    if (typed_ == typedBefore) NoteAnswered(event, "read", before);
    // What is sent ahead is no input of the operator's own: the one held is, when it follows.
    Trace((last_sent_ahead_ ? "ahead "
           : passed_taken_  ? "passed "
                            : "-> ") +
          Describe(event) + (last_sent_ahead_ ? " before " + Describe(held_->event) : ""));
    return event.text;
}

// What a field shows is what the program reads from it, whatever input acts on it: an input
// that comes while fields show text the operator typed and did not send (Tab or Esc left
// them, or a function key was pressed in one) is held, and each such field sends its text
// first; a scan too, so that it never overtakes a reference typed before it. Keys typed
// outside any field go ahead the same way: Enter ends them first, so that the program takes
// them or refuses them aloud before the input that followed them acts. The held input
// follows on the screen it was given on; where what went ahead opened another screen (or a
// box over this one), it is refused aloud.
Event Device::NextForRead() {
    std::optional<Event> passed = TakePassedOn();
    for (;;) {
        if (held_) {
            // The typed text first: a field's event would end it unread.
            if (!typed_.empty()) return Event::Enter();
            if (const std::shared_ptr<WidgetState> field = UnsentField(held_->event)) return SendAhead(*field);
            if (held_->screen != screens_opened_) {
                RefuseHeld();
                continue;
            }
            Event next = std::move(held_->event);
            held_.reset();
            return next;
        }
        passed_taken_ = passed.has_value();
        Event event = passed ? std::move(*passed) : IntoFocusedField(Await([&] { return backend_->NextEvent(*this); }));
        passed.reset();
        if (event.kind == EventKind::Fill) {
            FillField(event);
            continue;
        }
        if (UnsentField(event) || TypedTextGoesAhead(event)) held_ = Held{std::move(event), screens_opened_};
        if (!held_) return event;
    }
}

// Keys edit the typed text, and Enter or Esc end it as the operator's own; any other input
// would end it unread.
bool Device::TypedTextGoesAhead(const Event& next) const {
    if (typed_.empty()) return false;
    // Enter or Esc given as a function key ends the typed text itself, as the key does.
    if (next.kind == EventKind::FunctionKey && next.text.size() == 1 &&
        (next.text.front() == kKeyEnter || next.text.front() == kKeyEscape))
        return false;
    return next.kind == EventKind::FunctionKey || next.kind == EventKind::Scan || next.kind == EventKind::Touch;
}

// The typed text follows the keys a read takes as the program decodes them: printable keys
// add to it, Backspace takes its last character off, Enter and Esc end it, other control
// keys leave it; any other input ends it.
void Device::FollowTypedText(const Event& taken) {
    if (taken.kind == EventKind::Lost && taken.error != kNoError) return;
    if (!takes_typed_) return;  // the key was the read's event: nothing is typed
    const bool key = taken.kind == EventKind::Key || taken.kind == EventKind::Text;
    if (!key) {
        typed_.clear();
        return;
    }
    if (taken.text.empty()) return;
    const auto first = static_cast<unsigned char>(taken.text.front());
    if (first >= 32) {
        typed_ += taken.text;
    } else if (first == kKeyBackspace) {
        while (!typed_.empty() && (static_cast<unsigned char>(typed_.back()) & 0xC0) == 0x80) typed_.pop_back();
        if (!typed_.empty()) typed_.pop_back();
    } else if (first == kKeyEnter || first == kKeyEscape) {
        typed_.clear();
    }
}

// A clearing print or a restored screen opens a screen: keys typed on the one before (the
// key that opened it, say) are no text typed on it, and it takes none until it says so.
void Device::OpenScreen() {
    ++screens_opened_;
    EndTypedText();
    takes_typed_ = false;
}

// The first shown field with unsent text that must be sent before `next` (not the field
// that `next` itself sends).
std::shared_ptr<WidgetState> Device::UnsentField(const Event& next) const {
    if (next.kind == EventKind::Lost) return nullptr;
    for (const auto& widget : shown_) {
        const bool itself = next.kind == EventKind::Touch && next.widget == widget->id;
        if (!itself && widget->HoldsUnsentText()) return widget;
    }
    return nullptr;
}

Event Device::SendAhead(const WidgetState& field) {
    Event sent = Event::Touch(field.id, field.text);
    sent.widget_name = WidgetName(field, shown_);
    return sent;
}

// A script's text typed into a field without Enter: the field shows it, unsent, as a person's
// keys in a focused field on the tty.
void Device::FillField(const Event& fill) {
    const std::shared_ptr<WidgetState> field = FindWidget(fill.widget);
    if (!field || field->type != kWidgetField)
        StopWith("script: fill " + Quote(fill.widget_name) + " names no field", 2);
    Trace("typed " + Describe(fill));
    field->text = fill.text;
    WidgetChanged(*field);
    TraceScreen();  // the screen that waits on, with the field as it now shows
}

// A held input that can no longer reach the screen it was given on.
void Device::RefuseHeld() {
    if (!held_) return;
    Trace("refused " + Describe(held_->event));
    held_.reset();
    backend_->Beep();
}

// A message lasts until the input that answers it, and that input is the operator's next entry
// on the screen beneath, not a key used up on the message: the screen's next wait takes it.
void Device::PassAnswerOn() {
    if (last_answer_.kind == EventKind::Lost) return;
    passed_ = PassedOn{std::move(last_answer_), screens_opened_, screen_.Row(0)};
    last_answer_ = Event::Lost(kNoError);
    taken_.reset();  // whether it means anything shows where it is taken
}

// The screen the message stood over is still up, or drawn again under its title: the input goes
// to it. Elsewhere the operator never saw where it would act, so it is refused aloud. The
// transcript says `passed` where the message's answer line already stands for the input.
std::optional<Event> Device::TakePassedOn() {
    if (!passed_) return std::nullopt;
    PassedOn passed = std::move(*passed_);
    passed_.reset();
    const bool titled = HoldsText(passed.title) && passed.title == screen_.Row(0);
    if (passed.screen == screens_opened_ || titled) return std::move(passed.event);
    RefusePassed(passed.event);
    return std::nullopt;
}

void Device::RefusePassed(const Event& event) {
    Trace("passed " + Describe(event) + " refused");
    backend_->Beep();
}

// Every input is taken or refused aloud: one after which the program waits again in the same
// way on the same screen, without a tone or a timed message between, was given no meaning there.
void Device::RefuseUnanswered(const std::string& wait) {
    if (!taken_) return;
    const Taken taken = std::move(*taken_);
    taken_.reset();
    if (answered_aloud_ || taken.wait != wait || taken.typed != typed_ || !taken.screen.ShowsSameAs(screen_)) return;
    Trace("unanswered " + Describe(taken.event));
    backend_->Beep();
}

// A field's text (sent ahead, or sent by the operator) is a value the program keeps, which it
// may well take without changing the screen; a lost session answers itself.
void Device::NoteAnswered(const Event& event, const std::string& wait, const Screen& before) {
    answered_aloud_ = false;
    taken_.reset();
    if (event.kind == EventKind::Lost || last_sent_ahead_) return;
    if (event.kind == EventKind::Touch) {
        const std::shared_ptr<WidgetState> widget = FindWidget(event.widget);
        if (widget && widget->type == kWidgetField) return;
    }
    taken_ = Taken{event, wait, before, typed_};
}

std::string Device::PromptInput(const PromptRequest& request) {
    RefuseHeld();    // a prompt is no read of the screen the input was given on
    EndTypedText();  // the keys typed before it were the choice that asked
    PromptField field(request);
    if (!field.OneCharacter()) PaintField(request, field.Text());
    const std::string wait = "prompt " + std::to_string(request.length) + " " + std::to_string(request.col) + " " +
                             std::to_string(request.row) + " " + std::to_string(request.flags) + " " +
                             Quote(request.default_text);
    RefuseUnanswered(wait);
    const Screen before = screen_;
    backend_->Show(*this);
    TraceScreen();
    Trace(wait);
    std::optional<Event> passed = TakePassedOn();
    bool byPassed = false;
    for (;;) {
        byPassed = passed.has_value();
        const Event event =
            passed ? std::move(*passed) : Await([&] { return backend_->PromptEvent(*this, request, field.Text()); });
        passed.reset();
        const PromptOutcome outcome = field.Offer(event);
        if (outcome == PromptOutcome::Answered) break;
        if (outcome == PromptOutcome::Refused) {
            if (byPassed) {
                RefusePassed(event);
                continue;
            }
            Trace("refused " + Describe(event));
            backend_->Beep();
            continue;
        }
        Trace((byPassed ? "passed " : "typed ") + Describe(event));
        PaintField(request, field.Text());
    }
    Event answer = Take(field.Answer());
    Trace((byPassed ? "passed " : "-> ") + Describe(answer));
    last_answer_ = answer;
    NoteAnswered(answer, wait, before);
    const bool typed = !answer.text.empty() && static_cast<unsigned char>(answer.text.front()) >= 32;
    if (typed && answer.kind != EventKind::Lost) PaintField(request, answer.text);
    return answer.text;
}

// ---------------------------------------------------------------- output

void Device::PrintAt(int col, int row, std::string_view text, int attribute) {
    if (backend_->Tracing())  // prints are the most frequent call: no text is built for nobody
        Trace("print " + std::to_string(col) + " " + std::to_string(row) + " " + std::to_string(attribute) + " " +
              Quote(text));
    const PrintEffect effect = PrintEffectOf(attribute);
    if (effect.clear_screen) {
        screen_.Clear();
        HideAllWidgets();
        OpenScreen();
    }
    if (effect.clear_row) screen_.Blank(col, row);
    screen_.Print(col, row, text, effect.style);
    if (effect.end_of_update) backend_->Show(*this);
}

void Device::EndClear() {
    Trace("clear");
    backend_->Show(*this);
}

void Device::SaveScreen(const std::string& name) {
    Trace("save " + Quote(name));
    Saved saved{screen_, shown_, {}, focus_, takes_typed_};
    for (const auto& widget : shown_) saved.states.push_back(*widget);
    saved_.insert_or_assign(name, std::move(saved));
}

void Device::RestoreScreen(const std::string& name) {
    const auto found = saved_.find(name);
    if (found == saved_.end()) {
        Trace("restore " + Quote(name) + " missing");
        return;
    }
    Trace("restore " + Quote(name));
    const Saved& saved = found->second;
    OpenScreen();
    screen_ = saved.screen;
    takes_typed_ = saved.takes_typed;
    for (const auto& widget : shown_) widget->visible = false;
    shown_ = saved.shown;
    for (std::size_t i = 0; i < shown_.size(); ++i) *shown_[i] = saved.states[i];
    if (saved.focus != focus_) {
        const bool shown =
            std::any_of(shown_.begin(), shown_.end(), [&](const auto& widget) { return widget->id == saved.focus; });
        if (shown)
            SetFocus(saved.focus);
        else
            focus_ = -1;  // the first field takes it below
    }
    FocusFirstField();
    backend_->Show(*this);
}

// ---------------------------------------------------------------- menus

void Device::StoreMenu(const std::string& name, StoredMenu menu) {
    std::string line = "menu " + Quote(name) + " " + std::to_string(menu.col) + " " + std::to_string(menu.row) + " " +
                       std::to_string(menu.width) + " " + std::to_string(menu.height);
    for (const std::string& item : menu.items) line += " " + Quote(item);
    Trace(line);
    menus_.insert_or_assign(name, std::move(menu));
}

const StoredMenu* Device::FindMenu(const std::string& name) const {
    const auto found = menus_.find(name);
    return found == menus_.end() ? nullptr : &found->second;
}

int Device::RunMenu(const std::string& name) {
    const StoredMenu* menu = FindMenu(name);
    if (menu == nullptr) {
        Trace("runmenu " + Quote(name) + " missing");
        return 0;
    }
    RefuseHeld();
    EndTypedText();  // the keys typed before it were the choice that opened it
    const Screen beneath = screen_;
    MenuChoice choice(*menu, screen_.rows());
    PaintMenu(*menu, choice.Top(), choice.Highlight());
    const std::string wait = "runmenu " + Quote(name);
    RefuseUnanswered(wait);
    const Screen before = screen_;
    backend_->Show(*this);
    TraceScreen();
    Trace(wait);
    std::optional<Event> answer;
    std::string answered = "-> ";
    if (std::optional<Event> passed = TakePassedOn()) {
        const MenuOutcome outcome = choice.Offer(*passed);
        if (outcome == MenuOutcome::Answered) {
            answer = std::move(passed);
            answered = "passed ";
        } else if (outcome == MenuOutcome::Refused) {
            RefusePassed(*passed);
        } else {
            Trace("passed " + Describe(*passed));
        }
    }
    if (!answer) answer = AwaitMenuAnswer(choice);
    if (answer->kind == EventKind::Lost) Take(*answer);
    screen_ = beneath;
    Trace(answered + Describe(*answer));
    Trace("item " + std::to_string(choice.Item()));
    NoteAnswered(*answer, wait, before);
    backend_->Show(*this);
    return choice.Item();
}

Event Device::AwaitMenuAnswer(MenuChoice& menu) {
    for (;;) {
        PaintMenu(menu.Menu(), menu.Top(), menu.Highlight());
        const Event event = Await([&] { return backend_->MenuEvent(*this, menu); });
        const MenuOutcome outcome = menu.Offer(event);
        if (outcome == MenuOutcome::Answered) return event;
        if (outcome == MenuOutcome::Refused) {
            Trace("refused " + Describe(event));
            backend_->Beep();
            continue;
        }
        Trace("typed " + Describe(event));
    }
}

void Device::PaintMenu(const StoredMenu& menu, int top, int highlight) {
    const int count = static_cast<int>(menu.items.size());
    int width = menu.width;
    if (width <= 0) {
        for (const std::string& item : menu.items) width = std::max(width, static_cast<int>(item.size()));
    }
    int height = menu.height > 0 ? menu.height : count;
    height = std::min(height, screen_.rows() - menu.row);
    for (int line = 0; line < height; ++line) {
        const int item = top + line;
        const std::string text = item < count ? menu.items[static_cast<std::size_t>(item)] : "";
        screen_.Blank(menu.col, menu.row + line, width);
        screen_.Put(menu.col, menu.row + line, Justified(text, width, 1),
                    item + 1 == highlight ? Style::Reverse : Style::Plain);
        // An item longer than the menu is as wide shows it in its last cell.
        if (text.size() > static_cast<std::size_t>(width) &&
            HoldsText(std::string_view(text).substr(static_cast<std::size_t>(width))))
            screen_.Put(std::min(menu.col + width, screen_.cols()) - 1, menu.row + line, {&kCutMark, 1}, Style::Cut);
    }
}

void Device::PaintField(const PromptRequest& request, std::string_view text) {
    if (request.length <= 0) return;
    std::string shown(text.substr(0, static_cast<std::size_t>(request.length)));
    if ((request.flags & kPromptHidden) != 0) shown.assign(shown.size(), '*');
    shown.resize(static_cast<std::size_t>(request.length), ' ');
    screen_.Put(request.col, request.row, shown, Style::Plain);
}

// ---------------------------------------------------------------- tones, information, barcodes

int Device::SoundCount(const std::string& pattern) {
    const auto count =
        std::count_if(sounds_.begin(), sounds_.end(), [&](const std::string& name) { return Matches(pattern, name); });
    Trace("count " + Quote(pattern) + " " + std::to_string(count));
    return static_cast<int>(count);
}

bool Device::UploadSound(const std::string& path, const std::string& name, bool overwrite) {
    Trace("upload " + Quote(path) + " " + Quote(name) + " " + (overwrite ? "1" : "0"));
    const bool held = std::any_of(sounds_.begin(), sounds_.end(),
                                  [&](const std::string& sound) { return EqualsNoCase(sound, name); });
    if (!held) sounds_.push_back(name);
    return true;
}

void Device::PlayTone(const std::string& name) {
    answered_aloud_ = true;
    Trace("tone " + Quote(name));
    backend_->Beep();
}

int Device::SilenceTones() {
    Trace("silence");
    return 0;
}

bool Device::Ready() {
    Trace(std::string("ready ") + (setup_.terminal.ready ? "1" : "0"));
    return setup_.terminal.ready;
}

void Device::ConfigureSymbology(int symbology, bool flag, int a, int b, int c) {
    Trace("symbology " + std::to_string(symbology) + " " + (flag ? "1" : "0") + " " + std::to_string(a) + " " +
          std::to_string(b) + " " + std::to_string(c));
}

bool Device::LoadBarcodeSet(const std::string& name, int mode) {
    const bool loaded = setup_.terminal.barcode_sets_load;
    Trace("barcodeset " + Quote(name) + " " + std::to_string(mode) + (loaded ? " ok" : " failed"));
    return loaded;
}

void Device::Sleep(int milliseconds) {
    answered_aloud_ = true;  // a timed message answered
    Trace("sleep " + std::to_string(milliseconds));
    backend_->Show(*this);
    backend_->Sleep(milliseconds);
}

std::int64_t Device::Now() const { return backend_->Now(); }

std::int64_t Backend::Now() const { return os::SystemMilliseconds(); }

// ---------------------------------------------------------------- widgets

std::shared_ptr<WidgetState> Device::NewWidget(int type, int x, int y, int width, int height) {
    auto widget = std::make_shared<WidgetState>();
    widget->id = ++next_widget_id_;
    widget->type = type;
    widget->x = x;
    widget->y = y;
    widget->width = width;
    widget->height = height;
    widget->font_name = default_font_name_.empty() ? "Fixed" : default_font_name_;
    widget->font_size = default_font_size_ > 0 ? default_font_size_ : 10;
    PruneWidgets();
    widgets_[widget->id] = widget;
    return widget;
}

// Drops the entries of widgets gone once the map has doubled since the last pruning: a
// pass over it for as many widgets made, whatever the screens.
void Device::PruneWidgets() {
    if (widgets_.size() < prune_widgets_at_) return;
    std::erase_if(widgets_, [](const auto& entry) { return entry.second.expired(); });
    prune_widgets_at_ = std::max<std::size_t>(kFewWidgets, 2 * widgets_.size());
}

std::shared_ptr<WidgetState> Device::FindWidget(int id) const {
    const auto found = widgets_.find(id);
    return found == widgets_.end() ? nullptr : found->second.lock();
}

std::string Device::WidgetText(const WidgetState& widget) const {
    if (widget.state == 1) return {};  // a disabled widget shows nothing
    switch (widget.type) {
        case kWidgetPopup: {
            const StoredMenu* menu = FindMenu(widget.menu_name);
            const int item = widget.selected;
            if (menu == nullptr || item < 1 || item > static_cast<int>(menu->items.size())) return {};
            return menu->items[static_cast<std::size_t>(item - 1)];
        }
        case kWidgetRepeater: return widget.number == 3 ? "^" : widget.number == 4 ? "v" : "*";
        default: return widget.text;
    }
}

void Device::PaintWidget(const WidgetState& widget) {
    const int height = widget.RowsShown();
    for (int line = 0; line < height; ++line) screen_.UnmarkWidget(widget.y + line, widget.id);
    const std::string text = WidgetText(widget);
    if (widget.width <= 0) {  // no cells: whatever it holds is cut, and its row says so
        if (HoldsText(text) && widget.x >= 0) screen_.MarkWidget(widget.y, widget.id, widget.x, screen_.cols() - 1);
        return;
    }
    const int justification = widget.justification != 0 ? widget.justification : widget.type == kWidgetButton ? 4 : 1;
    const auto width = static_cast<std::size_t>(widget.width);
    // The cells of its box that the screen holds; the last of them shows the mark where the
    // box or the screen's edge cuts the text.
    const int shownCells = std::max(std::min(widget.x + widget.width, screen_.cols()) - widget.x, 0);
    const int markCol = std::min(widget.x + widget.width, screen_.cols()) - 1;
    // The text runs on over the rows the widget shows; what the last cannot hold is cut. A
    // caption (a label's, a button's) goes to the next row at a word's start, never inside a word.
    const bool caption = widget.type == kWidgetLabel || widget.type == kWidgetButton;
    std::size_t from = 0;
    for (int line = 0; line < height; ++line) {
        std::size_t count = from < text.size() ? std::min(width, text.size() - from) : 0;
        if (caption && line < height - 1) count = WordBreak(text, from, count);
        const std::string shown =
            Justified(text.substr(std::min(from, text.size()), count), widget.width, justification);
        const std::size_t next = NextRowStart(text, from + count, caption);
        const bool beyondBox = line == height - 1 && next < text.size() && HoldsText(text.substr(next));
        const bool beyondEdge = HoldsText(std::string_view(shown).substr(static_cast<std::size_t>(shownCells)));
        screen_.Put(widget.x, widget.y + line, std::string_view(shown).substr(0, static_cast<std::size_t>(shownCells)),
                    WidgetStyle(widget.type));
        if (beyondBox || beyondEdge) screen_.MarkWidget(widget.y + line, widget.id, widget.x, markCol);
        from = next;
    }
}

void Device::TraceDraw(const WidgetState& widget) {
    Trace("draw " + std::to_string(widget.id) + " " + std::string(WidgetTypeName(widget.type)) + " " +
          std::to_string(widget.x) + " " + std::to_string(widget.y) + " " + std::to_string(widget.width) + " " +
          std::to_string(widget.height) + " " + Quote(WidgetText(widget)));
}

void Device::EraseWidget(WidgetState& widget) {
    for (int line = 0; line < widget.RowsShown(); ++line) {
        screen_.Blank(widget.x, widget.y + line, std::max(widget.width, 0));
        screen_.UnmarkWidget(widget.y + line, widget.id);
    }
    widget.visible = false;
    Trace("erase " + std::to_string(widget.id));
}

void Device::HideAllWidgets() {
    for (const auto& widget : shown_) widget->visible = false;
    shown_.clear();
}

void Device::DrawWidgets(const CollectionState& collection) {
    for (const auto& widget : collection.widgets) {
        PaintWidget(*widget);
        TraceDraw(*widget);
        if (!widget->visible) {
            widget->visible = true;
            shown_.push_back(widget);
        }
    }
    FocusFirstField();
    backend_->Show(*this);
}

void Device::ClearWidgets(const CollectionState& collection) {
    for (const auto& widget : collection.widgets) {
        if (!widget->visible) continue;
        EraseWidget(*widget);
        std::erase(shown_, widget);
    }
}

void Device::ClearAllWidgets() {
    for (const auto& widget : shown_) EraseWidget(*widget);
    shown_.clear();
}

namespace {

bool Overlap(const WidgetState& a, const WidgetState& b) {
    const int aBottom = a.y + a.RowsShown();
    const int bBottom = b.y + b.RowsShown();
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < bBottom && b.y < aBottom;
}

}  // namespace

// A widget drawn over part of the changed one (a field standing in a popup's rows, say)
// stays on top, as it was drawn.
void Device::WidgetChanged(WidgetState& widget) {
    if (!widget.visible) return;
    PaintWidget(widget);
    TraceDraw(widget);
    const auto here =
        std::find_if(shown_.begin(), shown_.end(), [&](const auto& shown) { return shown.get() == &widget; });
    if (here == shown_.end()) return;
    for (auto above = std::next(here); above != shown_.end(); ++above) {
        if ((*above)->width > 0 && Overlap(widget, **above)) PaintWidget(**above);
    }
}

void Device::SetFocus(int id) {
    focus_ = id;
    Trace("focus " + std::to_string(id));
}

// Where the focus stands on no shown widget, the first field (top row first, then the
// leftmost) takes it, so that what an operator types goes into it.
void Device::FocusFirstField() {
    for (const auto& widget : shown_) {
        if (widget->id == focus_ && widget->state != 1) return;
    }
    std::shared_ptr<WidgetState> first;
    for (const auto& widget : shown_) {
        if (widget->type != kWidgetField || widget->state == 1 || widget->width <= 0) continue;
        if (!first || widget->y < first->y || (widget->y == first->y && widget->x < first->x)) first = widget;
    }
    if (first) SetFocus(first->id);
}

void Device::SetDefaultFontName(std::string name) {
    default_font_name_ = std::move(name);
    TraceDefaultFont();
}
void Device::SetDefaultFontSize(int size) {
    default_font_size_ = size;
    TraceDefaultFont();
}

void Device::TraceDefaultFont() {
    Trace("defaultfont " + Quote(default_font_name_) + " " + std::to_string(default_font_size_));
}

}  // namespace ostrel::rfterm
