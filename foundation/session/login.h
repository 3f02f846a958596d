#pragma once
// The login check: user name and password against the users table, the user's rights,
// the owner entity the user works for in this database and that entity's defaults.

#include <cstdint>
#include <string>

#include "foundation/session/password_cipher.h"

namespace ostrel {

// Values the login leaves for the process (0 until a login has set them). The owner entity
// is GetOwnerEntityID() (startup.h).
inline int32_t LoginUserID = 0;
inline int32_t LoginDatabaseID = 0;

// The empty text when the user may work; otherwise the message of the first check that
// failed. With skipPasswordCheck the stored password is not read. A statement that failed
// (reported by its reader, in the error logger's box) ends the login with the logger's words,
// kServerErrorOccurred, never with a fact about the user that its neutral value would
// suggest; the screen shows no second box for it. An unexpected error is reported
// ("Do_Login: Error ...") and its report text is returned, never the empty text.
// The password is never logged or written anywhere.
std::string Do_Login(const std::string& userName, const std::string& password, bool skipPasswordCheck,
                     PasswordCase compare = PasswordCase::Exact);

}  // namespace ostrel
