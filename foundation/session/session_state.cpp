/*
 * Assigns the globals of start-up and login their empty values one by one, so a global added to
 * either needs a line here too, or its value carries over into the next session of the process.
 */
#include "foundation/session/session_state.h"

#include "foundation/session/login.h"
#include "foundation/session/owner_defaults.h"
#include "foundation/session/password_cipher.h"
#include "foundation/session/startup.h"

namespace ostrel {

void ResetSessionState() {
    OwnerEntityIDValue = 0;
    LoginUserID = 0;
    LoginDatabaseID = 0;

    OwnerDefaultsList = clList();
    PkDefaultsList = clList();
    SysDefaultsList = clList();

    JAZPalletNSID = 0;
    JAZPalletItemTypeID = 0;
    JAZFloorLocationID = 0;
    DefRemotePackerShedTag.clear();
    JAZBarcodeFormatStr.clear();
    DefRemoteUseEmployeeStr = false;
    JAZ_LogScans = false;
    JAZ_LogNumberStreams = false;
    JAZ_LogGeneral = false;

    ResetCipherTable();
}

}  // namespace ostrel
