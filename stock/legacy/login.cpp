/*
 * Hands its arguments unchanged to the shared login and returns its answer, fixing only
 * PasswordCase::Ignored.
 */
#include "stock/legacy/login.h"

#include "foundation/session/login.h"

namespace ostrel::stockgen {

std::string Do_Login(const std::string& userName, const std::string& password, bool skipPasswordCheck) {
    return ostrel::Do_Login(userName, password, skipPasswordCheck, PasswordCase::Ignored);
}

}  // namespace ostrel::stockgen
