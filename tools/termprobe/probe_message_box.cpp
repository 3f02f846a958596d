/*
 * Shows message boxes by passing the toolkit's box a fixed style, and points the report sink at
 * one such box.
 */
#include "tools/termprobe/probe_message_box.h"

#include "foundation/values/report.h"
#include "terminal/widgets/message_boxes.h"

namespace ostrel::termprobe {

namespace {

widgets::MessageBoxStyle ProbeStyle() {
    widgets::MessageBoxStyle style;
    // Read anew for each box, since TermH stays 0 until the terminal information has been read.
    style.width = TermH;
    style.scaled = false;
    style.buttonCaption = "Press a Key";
    style.buttonCol = 7;
    style.buttonRow = 8;
    style.buttonWidth = 16;
    style.buttonHeight = 2;
    style.ignoreEventInFirstSecond = false;
    return style;
}

void LogToBox(const std::string&) {
    ShowMessage(2, false, {Variant("Server Error Occurred"), Variant("(Logged to table)")});
}

}  // namespace

void ShowMessage(int16_t Seconds, bool KeepOnScreen, const std::vector<Variant>& Lines) {
    widgets::ShowMessageStyled(ProbeStyle(), Seconds, KeepOnScreen, Lines);
}

void InstallProbeLogger() {
    // The sink's second function does nothing, so reports sent to it vanish.
    SetReportSink({LogToBox, [](const std::string&) {}});
}

}  // namespace ostrel::termprobe
