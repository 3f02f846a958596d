// One packer terminal committing new cartons to a pallet, for the race test of the pallet
// transaction: every terminal process has the programs' one shared connection, so a race
// needs real processes.
//
//   pallet_packer CONNECTION GATE PALLET SERIAL...
//
// Opens a session of owner 100001 (the demo owner), loads the cartons of the serials (line
// 01, block K1) and checks them as the commit does, then waits until the test releases the
// advisory lock GATE (so that two packers have both loaded before either writes), groups the
// cartons and writes the pallet. Exit 0 when the pallet was written, 3 when it was refused,
// 1 when the session could not start. Reports go to the code error log, as a terminal's do.

#include <iostream>
#include <string>

#include "foundation/db/gendb.h"
#include "foundation/db/sql_literal.h"
#include "foundation/session/owner_defaults.h"
#include "stations/packer/packer_work.h"
#include "stations/packer/tools/tool_session.h"
#include "stations/packer/write_path.h"

int main(int argc, char** argv) {
    using namespace ostrel;
    if (argc < 5) {
        std::cerr << "usage: pallet_packer CONNECTION GATE PALLET SERIAL...\n";
        return 2;
    }
    if (!packer::OpenToolSession(argv[1], "P")) return 1;
    LoadAppDefaults();

    clList cartons;
    cartons.Setup(4);
    for (int k = 4; k < argc; ++k) cartons.AddVals({Variant("01"), Variant("K1"), Variant(argv[k]), Variant("W")});
    const std::string pallet = argv[3];
    bool written = packer::AddListToTempJAZTable(cartons) && packer::CheckCartonsUnique(pallet, true);
    const std::string gate = sql::Number(Variant(std::string(argv[2])));
    ODBC_RunSQL("SELECT pg_advisory_lock_shared(" + gate + ")");
    ODBC_RunSQL("SELECT pg_advisory_unlock_shared(" + gate + ")");
    written = written && packer::CreateTempProduceTableData(DateValue::FromParts(2026, 3, 1)) &&
              packer::CreatePalletData(pallet, false);
    ODBC_RunSQL("DELETE FROM tblTempJAZPack WHERE SessionID=" + sql::Number(GetSessionXID()));
    DropAllSessionObjects();
    return written ? 0 : 3;
}
