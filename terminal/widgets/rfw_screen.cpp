/*
 * Checks the length of terminal names but only reports: eight characters pass, a ninth brings the
 * message, and SetScrUniqueName stores the name either way.
 */
#include "terminal/widgets/rfw_screen.h"

#include "foundation/values/helpers.h"
#include "platform/os/message_box.h"

namespace ostrel::widgets {

void ReportLongTerminalName(const std::string& name, const std::string& designError) {
    if (CharCount(name) > kMaxTerminalNameLength) os::ShowDesktopMessage(designError + " (" + name + ")");
}

void clRFW_Screen::SetScrUniqueName(const std::string& name) {
    ReportLongTerminalName(name, "Design Error: Please use a unique name of 8 characters or less !");
    name_ = name;
}

}  // namespace ostrel::widgets
