#pragma once
// Probe_Code: the test client's main module. It shows the terminal's size, runs the test
// screens one after another and echoes keys and scans until ".".

namespace ostrel::termprobe {

// The program; the process's exit status.
int Main();
// TermH and TermV from the terminal information.
void ReadTerminalInfo();
// Puts the chime on the terminal, from the program's folder, when the terminal lacks it.
void UploadTones();
// Echoes each event's text, type and symbology until "."; ends early when the session is lost.
void KeyTest();

}  // namespace ostrel::termprobe
