#pragma once
// The boxes that interrupt a widget screen. The error box prints a framed error text on the
// terminal; the message box shows up to four lines as widgets under a heading, with a button
// when it waits for the operator. Both save the terminal screen first and restore it
// afterwards, so the screen beneath comes back unchanged. Each sounds the refusal tone as it
// appears.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/values/variant.h"
#include "terminal/widgets/rfw_screen.h"

namespace ostrel::widgets {

inline constexpr const char* kMessageHeading = "-------- Message ---------";
inline constexpr const char* kMessageFooter = "--------------------------";

// Saved as "TempErr": the title, the lines from row 4 at column 2, the footer; waits
// WaitSecs seconds (0: one event) and restores the screen.
void ShowErrorBox(int16_t WaitSecs, const std::vector<Variant>& Lines);

// Saved as "TempSave": heading, four line labels, footer and, when Seconds is 0, a
// "Continue..." button; waits Seconds seconds, or for an event when Seconds is 0 (an event in
// the same clock second as the drawing does not end the box: one more is read). Restores the
// screen unless KeepOnScreen. Waits are counted in 32 bits: no number of seconds overflows.
void ShowMessage(int16_t Seconds, bool KeepOnScreen, const std::vector<Variant>& Lines);
// The box of ShowMessage without button, wait or restore.
void ShowMessageNoWait(const std::vector<Variant>& Lines);
// Puts back the screen saved under "TempSave".
void RestoreMessageScreen();
// A box left on the screen (KeepOnScreen, or no wait) is taken off it, so that the screen
// beneath, drawn again, shows nothing of the box; nothing happens when none is shown.
void TakeOffKeptMessage();

// The screen whose collection holds the message box's widgets; made on first use.
clRFW_Screen& MessageScreen();

// Where the generations of the message box differ.
struct MessageBoxStyle {
    int16_t width = 0;  // of the heading, line and footer labels
    // Widgets made through the display settings (CreateLabel, CreateButton), or by the
    // factory as they are.
    bool scaled = true;
    std::string buttonCaption;
    int16_t buttonCol = 0, buttonRow = 0, buttonWidth = 0, buttonHeight = 0;
    int16_t buttonJustification = -1;  // -1: the button's own
    // An event in the second the box appeared is followed by one more read.
    bool ignoreEventInFirstSecond = true;
};

// The toolkit's own style, for the terminal size of now.
MessageBoxStyle StockMessageStyle();

// ShowMessage in the given style; wait false gives ShowMessageNoWait.
void ShowMessageStyled(const MessageBoxStyle& style, int16_t Seconds, bool KeepOnScreen,
                       const std::vector<Variant>& Lines, bool wait = true);

// The message screen dropped (tests: the next box makes a new one).
void ResetMessageScreen();

}  // namespace ostrel::widgets
