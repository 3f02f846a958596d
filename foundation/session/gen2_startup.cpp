/*
 * Hands both texts unchanged to the foundation's start-up and fixes the posting to None.
 */
#include "foundation/session/gen2_startup.h"

#include "foundation/session/startup.h"

namespace ostrel::gen2 {

void App_Startup(const std::string& connectionString, const std::string& applicationTag) {
    ostrel::App_Startup(connectionString, applicationTag, EventLogPosting::None);
}

}  // namespace ostrel::gen2
