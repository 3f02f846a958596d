#pragma once
// The one terminal device of the process, behind every terminal object. It keeps the
// screen, the screens saved by name, the stored menus, the sounds, the widgets and the
// state of the last input, and asks its backend for inputs.
//
// The device is made on first use from the settings RFTERM_BACKEND, RFTERM_SCRIPT,
// RFTERM_TRANSCRIPT, RFTERM_COLS and RFTERM_ROWS. Tests install a backend of their own
// (testing.h). It also takes over os::Sleep, so that every sleep of the program goes
// through its backend.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rfterm/backend.h"
#include "platform/rfterm/event.h"
#include "platform/rfterm/menu_choice.h"
#include "platform/rfterm/screen.h"
#include "platform/rfterm/widget_state.h"

namespace ostrel::rfterm {

struct DeviceSetup {
    int cols = 20;
    int rows = 16;
    ScriptSetup terminal;  // sounds held, terminal check, barcode sets
};

class Device {
public:
    Device(std::unique_ptr<Backend> backend, DeviceSetup setup);
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // The device of the process, made on first use from the settings.
    static Device& Instance();
    // Replaces the device of the process by a new one (tests; a fresh state each time).
    static Device& Install(std::unique_ptr<Backend> backend, DeviceSetup setup);
    // Drops the device of the process; the next use makes one from the settings again.
    static void Discard();

    Backend& backend() { return *backend_; }

    // --- terminal input and output ---
    std::string ReadInput();
    std::string PromptInput(const PromptRequest& request);
    void PrintAt(int col, int row, std::string_view text, int attribute);
    void EndClear();
    void SaveScreen(const std::string& name);
    void RestoreScreen(const std::string& name);
    int LastError() const { return last_error_; }
    int LastInputType() const { return last_input_type_; }
    int LastSymbology() const { return last_symbology_; }
    int LastWidget() const { return last_widget_; }
    // Whether the last input was sent ahead of the input that followed it (which the next
    // read gets): a field's unsent text, or Enter ending the text typed outside any field.
    bool LastSentAhead() const { return last_sent_ahead_; }
    bool Lost() const { return lost_code_ != kNoError; }
    // The input that answered the last prompt cleared a message shown over this screen: it is
    // no answer to a question, so the screen's next read or prompt takes it as its own input
    // (TerminalIO::PassAnswerOn).
    void PassAnswerOn();
    // The program took the last input whatever the screen shows (TerminalIO::InputTaken).
    void InputTaken() { taken_.reset(); }
    // Whether the operator is typing a barcode after the scan key, and what so far (the tty
    // shows it under the screen).
    bool InScanEntry() const { return scan_entry_.has_value(); }
    const std::string& ScanEntryText() const { return scan_entry_ ? *scan_entry_ : kNothingTyped; }

    // --- menus ---
    void StoreMenu(const std::string& name, StoredMenu menu);
    const StoredMenu* FindMenu(const std::string& name) const;
    int RunMenu(const std::string& name);
    // Offers the backend's inputs to a running menu, painting it as it moves, until one
    // answers it; that input, after which `menu` holds the item.
    Event AwaitMenuAnswer(MenuChoice& menu);

    // --- tones, terminal information, barcode set-up ---
    int SoundCount(const std::string& pattern);
    bool UploadSound(const std::string& path, const std::string& name, bool overwrite);
    void PlayTone(const std::string& name);
    int SilenceTones();
    bool Ready();
    int Columns() const { return screen_.cols(); }
    int Rows() const { return screen_.rows(); }
    void ConfigureSymbology(int symbology, bool flag, int a, int b, int c);
    bool LoadBarcodeSet(const std::string& name, int mode);

    // --- sleeping ---
    void Sleep(int milliseconds);
    // The backend's time of day in milliseconds (os::NowMilliseconds comes here).
    std::int64_t Now() const;

    // --- widgets ---
    std::shared_ptr<WidgetState> NewWidget(int type, int x, int y, int width, int height);
    std::shared_ptr<WidgetState> FindWidget(int id) const;
    // How many widgets the device knows by number, gone ones not yet pruned among them (tests).
    std::size_t WidgetsKnown() const { return widgets_.size(); }
    void DrawWidgets(const CollectionState& collection);
    void ClearWidgets(const CollectionState& collection);
    void ClearAllWidgets();
    void WidgetChanged(WidgetState& widget);  // repaints a shown widget
    void SetFocus(int id);
    int Focus() const { return focus_; }
    const std::vector<std::shared_ptr<WidgetState>>& ShownWidgets() const { return shown_; }
    std::string DefaultFontName() const { return default_font_name_; }
    int DefaultFontSize() const { return default_font_size_; }
    void SetDefaultFontName(std::string name);
    void SetDefaultFontSize(int size);

    // --- the screen, for backends and tests ---
    const Screen& screen() const { return screen_; }
    // The keys typed at reads outside any field on this screen and not yet ended, on a screen
    // that takes them as text: the text the program holds as typed (the tty's help line shows it).
    const std::string& TypedText() const { return typed_; }
    // The program took the keys typed so far as a choice (TerminalIO::EndTypedText).
    void EndTypedText() { typed_.clear(); }
    // The screen shown takes the keys typed at its reads as text (a list's row number, a
    // reference taken on Enter as a scan), until another screen opens (TerminalIO::TakesTypedText).
    // On any other screen a key a read returns is that read's event, and no typed text.
    void TakesTypedText() { takes_typed_ = true; }
    // Puts back a screen taken from screen() (a backend's overlay is gone again).
    void SetScreen(const Screen& screen) { screen_ = screen; }
    // Paints a menu over the screen, items from `top` (0-based), item `highlight` (from 1)
    // reversed.
    void PaintMenu(const StoredMenu& menu, int top, int highlight);
    // Paints a prompt's field: the text (or '*' for each character) padded to the length.
    void PaintField(const PromptRequest& request, std::string_view text);
    // The text a widget shows, laid out in its cells.
    std::string WidgetText(const WidgetState& widget) const;

    // Writes one line of the transcript when the backend keeps one.
    void Trace(std::string_view line);

private:
    template <typename Ask>
    Event Await(Ask ask);  // the backend's answer, or the loss once the session is lost
    template <typename Ask>
    std::optional<Event> TypeScan(Ask ask);  // the barcode typed after the scan key
    // The input a message's answer passed on, for the wait that begins; refused aloud when
    // that wait is on another screen.
    std::optional<Event> TakePassedOn();
    void RefusePassed(const Event& event);
    // An input taken at the last wait that changed nothing (the same wait on the same screen,
    // no tone, no timed message) was given no meaning: it is refused aloud now.
    void RefuseUnanswered(const std::string& wait);
    void NoteAnswered(const Event& event, const std::string& wait, const Screen& before);
    Event Take(Event event);              // applies an input to the last-input state
    Event FindNamedWidget(Event event);   // a touch by name gets the number of that widget
    Event IntoFocusedField(Event event);  // typed text at a read goes to the focused field
    Event NextForRead();                  // the next input a read gets, unsent fields first
    std::shared_ptr<WidgetState> UnsentField(const Event& next) const;
    Event SendAhead(const WidgetState& field);
    bool TypedTextGoesAhead(const Event& next) const;
    void FollowTypedText(const Event& taken);
    void OpenScreen();
    void FillField(const Event& fill);
    void RefuseHeld();
    std::shared_ptr<WidgetState> FocusedField() const;
    void FocusFirstField();  // a screen of widgets opens on its first field
    void TraceScreen();
    void PaintWidget(const WidgetState& widget);
    void TraceDraw(const WidgetState& widget);
    void EraseWidget(WidgetState& widget);
    void HideAllWidgets();
    void PruneWidgets();
    void TraceDefaultFont();

    std::unique_ptr<Backend> backend_;
    DeviceSetup setup_;
    Screen screen_;
    // A saved screen keeps what its widgets showed and where the focus stood, so that a
    // restored field holds the text it shows and the screen opens as it did when saved.
    struct Saved {
        Screen screen;
        std::vector<std::shared_ptr<WidgetState>> shown;
        std::vector<WidgetState> states;
        int focus = -1;
        bool takes_typed = false;
    };
    std::map<std::string, Saved> saved_;
    std::map<std::string, StoredMenu> menus_;
    std::vector<std::string> sounds_;

    int last_error_ = kNoError;
    int last_input_type_ = 0;
    int last_symbology_ = kNoSymbology;
    int last_widget_ = -1;
    int lost_code_ = kNoError;
    int reads_after_loss_ = 0;
    // An input held while the fields that showed unsent text when it came are sent ahead of
    // it; it goes to the program only on the screen it was given on.
    struct Held {
        Event event;
        int screen = 0;
    };
    std::optional<Held> held_;
    bool last_sent_ahead_ = false;

    inline static const std::string kNothingTyped;
    std::optional<std::string> scan_entry_;      // the barcode typed after the scan key so far
    Event last_answer_ = Event::Lost(kNoError);  // the input that answered the last prompt
    // A message's answer, passed on to the next wait of the screen the message stood over:
    // the same screen, or one drawn again under the same title.
    struct PassedOn {
        Event event;
        int screen = 0;
        std::string title;
    };
    std::optional<PassedOn> passed_;
    bool passed_taken_ = false;  // the input the read returns is the one a message passed on
    // The input the last wait took, with that wait and the screen it began on, until the
    // next wait shows whether the program answered it.
    struct Taken {
        Event event;
        std::string wait;
        Screen screen;
        std::string typed;
    };
    std::optional<Taken> taken_;
    bool answered_aloud_ = false;  // a tone or a sleep since the last wait took its input

    // Every widget by number, for the events that name it; a widget lives while a collection,
    // the screen or the program holds it. Those gone are pruned as the map grows (one block a
    // widget: a weak entry keeps all of it), so a program that runs all day stays flat.
    std::map<int, std::weak_ptr<WidgetState>> widgets_;
    std::size_t prune_widgets_at_ = 0;
    std::vector<std::shared_ptr<WidgetState>> shown_;
    int next_widget_id_ = 0;
    int focus_ = -1;
    int screens_opened_ = 0;  // a clearing print or a restored screen opens one
    std::string typed_;
    bool takes_typed_ = false;  // the screen shown takes keys typed at its reads as text
    std::string default_font_name_;
    int default_font_size_ = -1;
};

}  // namespace ostrel::rfterm
