#pragma once
// The new password, from standard input and never from the command line (where any user's
// `ps` shows it): one line; at a terminal, typed twice without echo.

#include <optional>
#include <string>

namespace ostrel::userpassword {

// The password; nullopt when the two typed at a terminal differ (said on standard error).
std::optional<std::string> ReadNewPassword(const std::string& userName);

}  // namespace ostrel::userpassword
