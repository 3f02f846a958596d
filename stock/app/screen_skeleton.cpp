#include "foundation/db/failure_watch.h"
#include "platform/rfterm/terminal.h"
#include "stock/app/screens.h"
#include "terminal/widgets/rfw_global.h"

namespace ostrel::stock {

bool SetUpScreen(widgets::clRFW_Screen& screen, const std::string& uniqueName, const std::function<void()>& build,
                 const std::function<void()>& firstVisit, const std::string& baseScreen) {
    rfterm::TerminalIO terminal;
    screen.SetScrUniqueName(uniqueName);
    widgets::CurrentScreen = &screen;
    CurrentWidgets = &screen.WidgetColl;
    screen.ScrJustSaved = false;
    if (!screen.ScrSaved) {
        CurrentWidgets->RemoveAll();
        CurrentWidgets->Clear();
        if (firstVisit) firstVisit();
        terminal.RestoreScreen(baseScreen);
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

}  // namespace ostrel::stock
