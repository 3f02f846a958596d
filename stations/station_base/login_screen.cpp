/*
 * Draws the welcome screen and logs the default user in. The sign-in switch and the user are read
 * first, and a failed read ends the login before anything is drawn. The switch then decides
 * whether a password is asked for or an event is awaited, and the result of Do_Login becomes the
 * caller's session flag.
 */
#include "foundation/db/failure_watch.h"
#include "foundation/db/gendb.h"
#include "foundation/session/error_box.h"
#include "foundation/session/error_log.h"
#include "foundation/session/login.h"
#include "foundation/values/helpers.h"
#include "foundation/values/process_values.h"
#include "foundation/values/report.h"
#include "platform/rfterm/terminal.h"
#include "stations/station_base/device_setup.h"
#include "terminal/text/rfw_global.h"
#include "terminal/text/wait_for_any_key_press.h"

namespace ostrel::stations {

namespace {

bool SignInSwitchedOn() {
    const Variant value = ReturnRecVal("SELECT JAZSignIn FROM tblSharedGlobal");
    // A missing row or a null counts as switched off. A failed read could look the same here,
    // which is why the caller asks its failure watch before it uses the answer.
    if (value.IsNull() || value.IsEmpty()) return false;
    return value.ToBool();
}

void PrintLoginHeading(rfterm::TerminalIO& terminal, const LoginTitles& titles) {
    terminal.PrintAt(0, 0, "Velmora Fieldwarden", 5);
    terminal.PrintAt(0, 1, "-------------------", 1);
    terminal.PrintAt(0, 3, titles.line3, 1);
    terminal.PrintAt(0, 4, titles.line4, 1);
    terminal.PrintAt(0, 5, std::string("Rev ") + titles.revision, 1);
    terminal.PrintAt(0, 8, "Screen: ", 1);
    terminal.PrintAt(0, 9, " " + std::to_string(ScreenColCount) + " Cols", 1);
    terminal.PrintAt(0, 10, " " + std::to_string(ScreenRowCount) + " Rows", 1);
    if (titles.line15) terminal.PrintAt(0, 15, titles.line15, 1);
}

}  // namespace

void Login_Screen(bool& sessionOK, const LoginTitles& titles) {
    Trapped("Login_Screen", [&] {
        // A switch or user that could not be read is neither "off" nor nobody: the login is
        // refused after the reader's error box, and no password check is skipped.
        const DbFailureWatch watch;
        const bool signIn = SignInSwitchedOn();
        const std::string user = nz(ReturnRecVal("SELECT DefJazUser FROM tblSharedGlobal"), Variant("")).ToText();
        // The check stands after both reads, so a failure in either one refuses the login.
        if (watch.SawFailure()) {
            sessionOK = false;
            return;
        }
        rfterm::TonePlayer().Play("Chord.wav");

        rfterm::TerminalIO terminal;
        PrintLoginHeading(terminal, titles);
        std::string password;
        if (signIn) {
            terminal.PrintAt(0, 12, "User: ", 1);
            terminal.PrintAt(8, 12, user, 1);
            terminal.PrintAt(0, 13, "Passwd: ", 1);
            password = terminal.PromptInput("", 12, 8, 13, "", 0, 89);
        } else {
            terminal.PrintAt(0, 12, "<Press a key>", 1);
            if (titles.anyEventGoesOn) {
                clRFW_Global::Instance().GetEventDetails();
            } else {
                WaitForAnyKeyPress();
            }
            password = "frond";  // not checked: sign-in is off
        }

        // The last argument tells the login that sign-in is off, so that the fixed password above
        // is not compared. An empty answer means success; otherwise it is the reason for the
        // refusal.
        const std::string refusal = Do_Login(user, password, !signIn);
        sessionOK = refusal.empty();
        // A statement that failed has had the logger's box already.
        if (!sessionOK && refusal != kServerErrorOccurred) ShowErrorBox(4, {Variant(refusal)});
    });
}

}  // namespace ostrel::stations
