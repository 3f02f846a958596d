/*
 * Builds a screen once and restores its saved picture on later visits, reads terminal events, and
 * sounds a refusal for input that nothing used.
 */
#include "foundation/db/failure_watch.h"
#include "foundation/session/refused_tone.h"
#include "foundation/values/helpers.h"
#include "platform/rfterm/terminal.h"
#include "stock/app/screens.h"
#include "terminal/text/event_decoding.h"
#include "terminal/widgets/rfw_global.h"

namespace ostrel::stock {

bool SetUpScreen(widgets::clRFW_Screen& screen, const std::string& uniqueName, const std::function<void()>& build,
                 const std::function<void()>& firstVisit, const std::string& baseScreen) {
    rfterm::TerminalIO terminal;
    screen.SetScrUniqueName(uniqueName);
    widgets::CurrentScreen = &screen;
    CurrentWidgets = &screen.WidgetColl;
    // Reset on each visit. It becomes true again only when this call draws and saves the screen,
    // and then the restore at the end is skipped because the display already shows it.
    screen.ScrJustSaved = false;
    if (!screen.ScrSaved) {
        CurrentWidgets->RemoveAll();
        CurrentWidgets->Clear();
        if (firstVisit) firstVisit();
        terminal.RestoreScreen(baseScreen);
        // Starts after firstVisit and the base restore, so it covers the build and nothing
        // earlier.
        const DbFailureWatch watch;
        build();
        if (watch.SawFailure()) return false;
        CurrentWidgets->Draw();
        terminal.SaveScreen(uniqueName);
        screen.ScrJustSaved = true;
        screen.ScrSaved = true;
    }
    if (!screen.ScrJustSaved) terminal.RestoreScreen(uniqueName);
    return true;
}

void ReadScreenEvent() { TermSessionOK = widgets::clRFW_Global::Instance().GetEventDetails(); }

void RefuseUntakenInput(bool listShown) {
    const widgets::clRFW_Global& rfw = widgets::clRFW_Global::Instance();
    if (!TermSessionOK) return;
    const std::string& type = rfw.LastInputTypeStr;
    // Other event types pass without a sound, as does everything once the session is lost.
    if (!TextEquals(type, "KEY") && !TextEquals(type, "FKEY") && !TextEquals(type, "BARCODE")) return;
    if (listShown && IsListArrow(type, rfw.LastInput)) return;
    PlayRefusedTone();
}

}  // namespace ostrel::stock
