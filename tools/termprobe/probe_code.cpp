#include "tools/termprobe/probe_code.h"

#include <string>

#include "foundation/values/variant.h"
#include "platform/os/files.h"
#include "platform/rfterm/terminal.h"
#include "tools/termprobe/probe_event_state.h"
#include "tools/termprobe/probe_message_box.h"
#include "tools/termprobe/test_screens.h"

namespace ostrel::termprobe {

namespace {

// The code of the text's first character; nothing for an empty text (a lost session's read).
std::string FirstCharacterCode(const std::string& text) {
    return text.empty() ? std::string() : std::to_string(static_cast<unsigned char>(text.front()));
}

}  // namespace

int Main() {
    InstallProbeLogger();
    ProbeEventState::Instance().ClearScreen();
    ReadTerminalInfo();
    UploadTones();

    rfterm::WidgetCollection& tests = TestCollection();
    tests.RemoveAll();
    tests.Clear();
    tests.Draw();
    for (const TestScreen& screen : TestScreens()) {
        // A lost terminal ends the run: no later screen could be answered.
        if (!screen()) return 0;
    }
    KeyTest();
    return 0;
}

void ReadTerminalInfo() {
    rfterm::TerminalInfo info;
    info.Ready();  // asked, not acted on: a lost terminal shows at the first read
    TermH = static_cast<int16_t>(info.Columns());
    TermV = static_cast<int16_t>(info.Rows());
}

void UploadTones() {
    rfterm::ToneStore store;
    if (store.Count("Chimes.wav") > 0) return;
    rfterm::TerminalIO terminal;
    terminal.PrintAt(2, 3, "Uploading Tones", 21);
    store.Upload(os::BesideProgram("c:\\Chimes.wav"), "Chimes.wav", true);
    terminal.PrintAt(2, 3, "", 21);
}

void KeyTest() {
    rfterm::WidgetCollection& tests = TestCollection();
    rfterm::WidgetFactory factory;
    factory.NewLabel(0, 1, 20, 2, "ZEM Test - Keys", tests);
    factory.NewLabel(1, 3, 20, 2, "Test Keys", tests);
    factory.NewLabel(1, 5, 20, 2, "'.' to Exit", tests);
    tests.Draw();

    ProbeEventState& g = ProbeEventState::Instance();
    rfterm::TerminalIO terminal;
    while (!TextEquals(g.LastInput, ".")) {
        if (!g.GetEventDetails()) return;  // a lost terminal answers no more keys
        terminal.PrintAt(0, 8, "IN  : " + g.LastInput + " (ASC=" + FirstCharacterCode(g.LastInput) + ")", 5);
        terminal.PrintAt(0, 9, "TYPE: " + g.LastInputTypeStr, 9);
        terminal.PrintAt(0, 10, "BCOD: " + g.LastBarcodeTypeStr, 9);
        terminal.InputTaken();  // shown, also when the same key comes again
    }
}

}  // namespace ostrel::termprobe
