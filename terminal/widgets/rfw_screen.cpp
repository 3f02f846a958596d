#include "terminal/widgets/rfw_screen.h"

#include "foundation/values/helpers.h"
#include "platform/os/message_box.h"

namespace ostrel::widgets {

bool AcceptTerminalName(const std::string& name, const std::string& designError) {
    if (CharCount(name) <= kMaxTerminalNameLength) return true;
    os::ShowDesktopMessage(designError + " (" + name + ")");
    return false;
}

void clRFW_Screen::SetScrUniqueName(const std::string& name) {
    if (AcceptTerminalName(name, "Design Error: Please use a unique name of 8 characters or less !")) name_ = name;
}

}  // namespace ostrel::widgets
