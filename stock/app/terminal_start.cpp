// The terminal's sounds, size and the two title screens that later screens restore.

#include "foundation/values/process_values.h"
#include "platform/os/files.h"
#include "platform/rfterm/terminal.h"
#include "stock/app/screens.h"
#include "terminal/widgets/display_settings.h"
#include "terminal/widgets/factory_wrappers.h"

namespace ostrel::stock {
namespace {

rfterm::WidgetCollection& TitleWidgets() {
    static rfterm::WidgetCollection collection;
    return collection;
}

rfterm::WidgetCollection& BlankWidgets() {
    static rfterm::WidgetCollection collection;
    return collection;
}

}  // namespace

void LoadTerminalSounds() {
    rfterm::ToneStore store;
    if (store.Count("*.wav") >= 1) return;  // any sound at all: the terminal keeps its own
    // From the program's folder, like every file the program ships with.
    for (const char* sound : {"CHIMES.wav", "Chord.wav"}) store.Upload(os::BesideProgram(sound), sound, true);
}

void InitTerminal() {
    LoadTerminalSounds();
    if (!TermSessionOK) return;
    rfterm::TerminalInfo info;
    TermSessionOK = info.Ready();
    widgets::TermCols = static_cast<int16_t>(info.Columns());
    widgets::TermRows = static_cast<int16_t>(info.Rows());
}

void ShowTitleScreen() {
    rfterm::TerminalIO terminal;
    rfterm::WidgetCollection& blank = BlankWidgets();
    blank.RemoveAll();
    widgets::RefreshWidgets(blank);
    blank.Draw();
    blank.SetPersistent(true);
    terminal.SaveScreen("BLANKSCR");

    rfterm::WidgetCollection& title = TitleWidgets();
    title.RemoveAll();
    widgets::RefreshWidgets(blank);
    widgets::CreateLabel(0, 0, widgets::TermCols, 0, "Velmora Fieldwarden", title, widgets::kJustifyOwn);
    title.Draw();
    title.SetPersistent(true);
    terminal.SaveScreen("TITLE");
}

}  // namespace ostrel::stock
