#pragma once
// The "message box on the server's desktop": nobody sits at a server desktop here, so the
// message goes to standard error and to the event log, and the caller carries on at once
// (as if the box had been dismissed).

#include <string_view>

namespace ostrel::os {

void ShowDesktopMessage(std::string_view text, std::string_view title = {});

}  // namespace ostrel::os
