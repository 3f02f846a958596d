#pragma once
// The screen holder of widget screens: one screen's widget collection, whether the screen is
// saved on the terminal, and the unique name it is saved under.

#include <string>

#include "platform/rfterm/widgets.h"

namespace ostrel::widgets {

// The terminal keeps saved screens and stored menus under names of at most this length.
inline constexpr std::size_t kMaxTerminalNameLength = 8;

class clRFW_Screen {
public:
    rfterm::WidgetCollection WidgetColl;
    // The screen has been drawn once and saved under ScrUniqueName.
    bool ScrSaved = false;
    // The screen was drawn and saved in the current pass (no restore needed).
    bool ScrJustSaved = false;

    // A name over eight characters is a design error: it is reported to the event log and
    // kept whole all the same (the terminal keeps any name).
    void SetScrUniqueName(const std::string& name);
    const std::string& ScrUniqueName() const { return name_; }

private:
    std::string name_;
};

// The screen now running, whose widgets the event decoding looks up; none until a screen
// sets it.
inline clRFW_Screen* CurrentScreen = nullptr;

// Reports `designError` (the event log and standard error, nothing that waits for someone)
// for a name over the length the terminal is meant to keep; the caller keeps the name.
void ReportLongTerminalName(const std::string& name, const std::string& designError);

}  // namespace ostrel::widgets
