#pragma once
// The start of a packer terminal process that a race test runs: a script terminal without
// events (boxes and prompts wait for nothing), the error logger, the connection, the demo
// owner (100001) with its defaults, and a database session with its per-session procedures.

#include <string>

#include "foundation/db/gendb.h"
#include "foundation/session/error_log.h"
#include "foundation/session/owner_defaults.h"
#include "foundation/session/startup.h"
#include "foundation/values/process_values.h"
#include "platform/rfterm/testing.h"

namespace ostrel::packer {

// False when the connection or the session could not be made.
inline bool OpenToolSession(const std::string& connection, const std::string& tag) {
    rfterm::UseScript();
    ScreenColCount = 20;
    ScreenRowCount = 16;
    ApplicationTag = tag;
    InstallErrorLogger();
    if (!ODBC_Connection(connection, true)) return false;
    Sync_Recs();
    OwnerEntityIDValue = 100001;
    OwnerDefaultsList.AddRecordSet(false, "SELECT * FROM tblOwnerEntityDefaults");
    SysDefaultsList.AddRecordSet(false, "SELECT * FROM tblOwnerEntitySysDefaults");
    return CreateSession(kSessionName) && CreateSessionTables();
}

}  // namespace ostrel::packer
