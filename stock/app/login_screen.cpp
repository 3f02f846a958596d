// The login of the default user and the bay-notation screen that follows it, accepted or not.

#include "foundation/db/failure_watch.h"
#include "foundation/db/gendb.h"
#include "foundation/session/error_log.h"
#include "foundation/values/helpers.h"
#include "platform/rfterm/terminal.h"
#include "stock/app/screens.h"
#include "stock/legacy/login.h"
#include "terminal/widgets/display_settings.h"
#include "terminal/widgets/factory_wrappers.h"
#include "terminal/widgets/message_boxes.h"
#include "terminal/widgets/rfw_global.h"

namespace ostrel::stock {
namespace {

using widgets::CreateButton;
using widgets::CreateField;
using widgets::CreateLabel;
using widgets::kJustifyOwn;

bool SignInSwitchedOn() {
    const Variant value = ReturnRecVal("SELECT JAZSignIn FROM tblSharedGlobal");
    return !mt(value) && value.ToBool();
}

void LoginHeading(rfterm::WidgetCollection& w) {
    const int16_t cols = widgets::TermCols;
    CreateLabel(0, 0, cols, 0, " Velmora Fieldwarden", w, kJustifyOwn);
    CreateLabel(0, 1, cols, 0, " -------------------", w, kJustifyOwn);
    CreateLabel(0, 3, cols, 0, " Mobile Stock Control", w, kJustifyOwn);
    CreateLabel(0, 4, cols, 0, " Rev 2.0", w, kJustifyOwn);
    rfterm::TerminalIO terminal;
    terminal.PrintAt(0, 3, "Stock Control", 1);
    terminal.PrintAt(0, 4, std::string("Rev ") + "202" + "  widget terminals", 1);
    CreateLabel(0, 9, cols, 0, " Screen: ", w, kJustifyOwn);
    CreateLabel(0, 10, cols, 0,
                "   " + std::to_string(widgets::TermCols) + " Cols by " + std::to_string(widgets::TermRows) + " Rows",
                w, kJustifyOwn);
}

// The text of one event: what the operator entered or scanned.
std::string ReadPassword() {
    widgets::clRFW_Global& rfw = widgets::clRFW_Global::Instance();
    rfw.GetEventDetails();
    return rfw.LastInput;
}

}  // namespace

void LoginScreen() {
    // A switch or user that could not be read is neither "off" nor nobody: the login is
    // refused after the reader's error box, and no password check is skipped.
    const DbFailureWatch watch;
    const bool signIn = SignInSwitchedOn();
    const std::string user = nz(ReturnRecVal("SELECT DefJazUser FROM tblSharedGlobal"), Variant("")).ToText();
    if (watch.SawFailure()) {
        TermSessionOK = false;
        return;
    }
    rfterm::WidgetCollection& w = LoginWidgets();
    w.RemoveAll();
    w.Clear();
    LoginHeading(w);
    std::string password;
    if (signIn) {
        CreateLabel(0, 12, 10, 0, " User: ", w, kJustifyOwn);
        CreateLabel(10, 12, 15, 0, user, w, kJustifyOwn);
        CreateLabel(0, 13, 10, 0, " Password: ", w, kJustifyOwn);
        CreateField(10, 13, 15, 1, "", w);
        w.Draw();
        password = ReadPassword();
    } else {
        CreateButton(1, 12, static_cast<int16_t>(widgets::TermCols - 2), 2, "Continue", w, widgets::kJustifyCentre);
        w.Draw();
        ReadPassword();
        password = "frond";  // not checked: sign-in is off
    }
    w.Clear();
    const std::string refusal = stockgen::Do_Login(user, password, !signIn);
    TermSessionOK = refusal.empty();
    // A statement that failed has had the logger's box already.
    if (!TermSessionOK && refusal != kServerErrorOccurred) widgets::ShowErrorBox(4, {Variant(refusal)});
}

void ShowBayNotation() {
    rfterm::WidgetCollection& w = LoginWidgets();
    w.RemoveAll();
    w.ClearAll();
    CreateLabel(0, 0, 30, 0, "Velmora Fieldwarden", w, kJustifyOwn);
    CreateLabel(0, 3, 30, 0, " Bay Notation :", w, kJustifyOwn);
    CreateLabel(0, 4, 30, 0, "  - = no bay assigned", w, kJustifyOwn);
    CreateLabel(0, 5, 30, 0, "  ! = consigned, unconfirmed", w, kJustifyOwn);
    CreateLabel(0, 6, 30, 0, " !! = confirmed", w, kJustifyOwn);
    CreateButton(1, 12, static_cast<int16_t>(widgets::TermCols - 2), 2, "Continue", w, widgets::kJustifyCentre);
    w.Draw();
    widgets::clRFW_Global::Instance().GetEventDetails();
    w.Clear();
}

}  // namespace ostrel::stock
