#pragma once
// The start of every station program's terminal: barcode set-up, terminal size and the
// sounds the terminal lacks; the login screen; the box shown when the terminal was lost.

#include <initializer_list>

namespace ostrel::stations {

// Barcode symbologies and set, the terminal's ready flag and size (into ScreenColCount and
// ScreenRowCount), then the program's sound upload whatever the flag says. sessionOK is the
// program's terminal-session flag; a step that fails leaves the rest of the set-up undone.
void Initialise_Device(bool& sessionOK, void (*soundUpload)());

// Uploads each named sound, from the program's folder, that the terminal does not hold yet.
// A failed upload skips the sounds after it. Always false.
bool CEWaveFileTranfer(std::initializer_list<const char*> sounds);

// The two lines under the title that tell the programs apart.
struct LoginTitles {
    const char* line3;
    const char* line4;
    const char* revision = "245a";
    const char* line15 = nullptr;  // how to switch the trace log on; none when not told
    // Sign-in off: any terminal event, a scan too, goes on; otherwise a key.
    bool anyEventGoesOn = false;
};

// The welcome screen and the login of the default user: with sign-in on the password is
// read, otherwise a key (or any event). Leaves the login's success in sessionOK.
void Login_Screen(bool& sessionOK, const LoginTitles& titles);

// After the terminal session was lost: the box with the terminal's error code and its name
// for 5 seconds. Nothing when the code is 0 (a refused login, the exit key).
void ShowLostSessionBox();

}  // namespace ostrel::stations
