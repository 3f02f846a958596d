/*
 * Draws message boxes as labels and an optional button in a widget collection of their own, and
 * passes error boxes on with a layout fitted to the terminal. The plain entry points build the
 * stock style and go through ShowMessageStyled, which saves the terminal, draws, sounds the tone
 * and then waits or returns. The box's widgets live in one lazily made screen, so a box left
 * standing can still be taken off by a later call.
 */
#include "terminal/widgets/message_boxes.h"

#include <memory>

#include "foundation/session/error_box.h"
#include "foundation/session/refused_tone.h"
#include "platform/os/clock.h"
#include "platform/os/sleep.h"
#include "platform/rfterm/terminal.h"
#include "terminal/widgets/display_settings.h"
#include "terminal/widgets/factory_wrappers.h"

namespace ostrel::widgets {

namespace {

constexpr int16_t kShownLines = 4;
constexpr const char* kSaveName = "TempSave";

// Returns the owning pointer by reference, so that callers can test it, fill it or drop it. As a
// function-local static it is constructed at the first call.
std::unique_ptr<clRFW_Screen>& MessageScreenSlot() {
    static std::unique_ptr<clRFW_Screen> screen;
    return screen;
}

// Centring is set after creation in both branches, so the scaled path passes kJustifyOwn and
// leaves the choice to the last line.
void AddLabel(const MessageBoxStyle& style, int16_t row, const std::string& text,
              const rfterm::WidgetCollection& collection) {
    rfterm::Widget label = style.scaled ? CreateLabel(0, row, style.width, 0, text, collection, kJustifyOwn)
                                        : rfterm::WidgetFactory().NewLabel(0, row, style.width, 0, text, collection);
    label.SetJustification(kJustifyCentre);
}

void AddButton(const MessageBoxStyle& style, const rfterm::WidgetCollection& collection) {
    if (style.scaled) {
        CreateButton(style.buttonCol, style.buttonRow, style.buttonWidth, style.buttonHeight, style.buttonCaption,
                     collection, style.buttonJustification);
        return;
    }
    rfterm::Widget button = rfterm::WidgetFactory().NewButton(style.buttonCol, style.buttonRow, style.buttonWidth,
                                                              style.buttonHeight, style.buttonCaption, collection);
    // kJustifyOwn means no call at all, which leaves the button's justification as the factory
    // made it.
    if (style.buttonJustification != kJustifyOwn) button.SetJustification(style.buttonJustification);
}

// Waits for the operator: one event, or two when the first came in the second the box appeared.
void AwaitOperator(const MessageBoxStyle& style) {
    rfterm::TerminalIO terminal;
    // Whole clock seconds are compared, not elapsed time: shown at 10.9 s, an event at 10.95 s
    // gives 10 - 10 = 0 and a second read, while one at 11.1 s gives 1 and ends the box.
    const std::int64_t shownAt = os::NowMilliseconds() / 1000;
    terminal.ReadInput();
    if (style.ignoreEventInFirstSecond && os::NowMilliseconds() / 1000 - shownAt < 1) terminal.ReadInput();
    terminal.EndTypedText();  // the keys answered the box: no text typed on the screen beneath
}

}  // namespace

clRFW_Screen& MessageScreen() {
    // Also makes a new screen after ResetMessageScreen, which destroys the old one and so ends any
    // reference returned earlier.
    if (!MessageScreenSlot()) MessageScreenSlot() = std::make_unique<clRFW_Screen>();
    return *MessageScreenSlot();
}

void ResetMessageScreen() { MessageScreenSlot().reset(); }

void ShowErrorBox(int16_t WaitSecs, const std::vector<Variant>& Lines) {
    // The last print only ends the update: it falls inside the screen, on its last row.
    ostrel::ShowErrorBox(WaitSecs, Lines, ErrorBoxLayout{TermCols, 2, static_cast<int16_t>(TermRows - 1)});
}

MessageBoxStyle StockMessageStyle() {
    MessageBoxStyle style;
    style.width = TermCols;
    style.buttonCaption = "Continue...";
    style.buttonCol = 1;
    style.buttonRow = 9;
    // Leaves one free cell on either side: with 20 columns the button is 18 wide and covers
    // columns 1 to 18.
    style.buttonWidth = Checked16(TermCols - 2);
    style.buttonHeight = 2;
    style.buttonJustification = kJustifyCentre;
    return style;
}

void ShowMessageStyled(const MessageBoxStyle& style, int16_t Seconds, bool KeepOnScreen,
                       const std::vector<Variant>& Lines, bool wait) {
    rfterm::TerminalIO terminal;
    // The save must come before the running screen's widgets are cleared, or the restore would
    // bring back a screen without them.
    terminal.SaveScreen(kSaveName);
    if (CurrentScreen != nullptr) CurrentScreen->WidgetColl.Clear();
    rfterm::WidgetCollection& box = MessageScreen().WidgetColl;
    box.RemoveAll();
    box.Clear();

    AddLabel(style, 2, kMessageHeading, box);
    // Four labels are made whatever the size of Lines: missing lines become empty labels and a
    // fifth line or later is not shown. They fill rows 3 to 6, between the heading on row 2 and
    // the footer on row 7.
    for (int16_t i = 0; i < kShownLines; ++i) {
        const std::string text = static_cast<size_t>(i) < Lines.size() ? Lines[static_cast<size_t>(i)].ToText() : "";
        AddLabel(style, static_cast<int16_t>(3 + i), text, box);
    }
    AddLabel(style, 7, kMessageFooter, box);
    // Seconds alone does not decide: ShowMessageNoWait also passes 0, and its box must get no
    // button.
    const bool waitsForOperator = wait && Seconds == 0;
    if (waitsForOperator) AddButton(style, box);
    box.Draw();
    PlayRefusedTone();  // every box sounds as it appears, whatever it says
    // Leaves before the restore, so KeepOnScreen has no effect on a box without a wait.
    if (!wait) return;

    if (waitsForOperator) {
        AwaitOperator(style);
    } else {
        os::Sleep(static_cast<int>(Seconds) * 1000);  // in 32 bits: long waits do not overflow
    }
    if (!KeepOnScreen) terminal.RestoreScreen(kSaveName);
}

void ShowMessage(int16_t Seconds, bool KeepOnScreen, const std::vector<Variant>& Lines) {
    ShowMessageStyled(StockMessageStyle(), Seconds, KeepOnScreen, Lines);
}

void ShowMessageNoWait(const std::vector<Variant>& Lines) {
    ShowMessageStyled(StockMessageStyle(), 0, true, Lines, false);
}

void RestoreMessageScreen() { rfterm::TerminalIO().RestoreScreen(kSaveName); }

// Only the box's widgets still shown are erased: a box that a restored screen replaced
// already is gone.
void TakeOffKeptMessage() {
    // Tests the slot instead of calling MessageScreen, which would make a screen just to clear it.
    if (MessageScreenSlot()) MessageScreenSlot()->WidgetColl.Clear();
}

}  // namespace ostrel::widgets
