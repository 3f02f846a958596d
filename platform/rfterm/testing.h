#pragma once
// Driving the terminal in-process: tests install a script backend with a queue of events,
// run the code under test, and read back the screen and the transcript.
//
//   auto& script = ostrel::rfterm::UseScript({Event::Key("1"), Event::Scan("94123")});
//   ... code that reads the terminal ...
//   EXPECT_EQ(ostrel::rfterm::ScreenRow(0), "[QOR Ostrel Unit]   ");
//
// Each UseScript starts a fresh device (screen, saved screens, menus, sounds, widgets and
// the last input all reset); call it at the start of every test.

#include <string>
#include <string_view>
#include <vector>

#include "platform/rfterm/device.h"
#include "platform/rfterm/event.h"
#include "platform/rfterm/script_backend.h"

namespace ostrel::rfterm {

ScriptBackend& UseScript(std::vector<Event> events = {}, DeviceSetup setup = {});
// The same from the script format; its setup lines replace setup.terminal.
ScriptBackend& UseScriptText(std::string_view script, DeviceSetup setup = {});

// The script backend of the device now installed; throws std::logic_error when the device
// has another backend.
ScriptBackend& CurrentScript();

// The visible screen, one text of RFTERM_COLS characters a row.
std::vector<std::string> ScreenRows();
std::string ScreenRow(int row);
// The transcript so far, a line each.
const std::vector<std::string>& TranscriptLines();

// Drops the installed device; the next use makes one from the settings again.
void ResetTerminal();

}  // namespace ostrel::rfterm
