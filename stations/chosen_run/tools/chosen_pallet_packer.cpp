// One chosen-batch terminal committing new cartons to a pallet, for the race test of its
// pallet transaction: every terminal process has the programs' one shared connection, so a
// race needs real processes.
//
//   chosen_pallet_packer CONNECTION GATE BATCH PALLET SERIAL...
//
// Opens a session of the demo owner, makes BATCH the active batch, loads the cartons of the
// serials (line 01) and checks them as the commit does, then waits until the test releases
// the advisory lock GATE (so that two packers have both loaded before either writes), groups
// the cartons and writes the pallet. Exit 0 when the pallet was written, 3 when it was
// refused, 1 when the session could not start.

#include <iostream>
#include <string>

#include "foundation/db/gendb.h"
#include "foundation/db/sql_literal.h"
#include "foundation/session/owner_defaults.h"
#include "stations/chosen_run/chosen_packing.h"
#include "stations/chosen_run/chosen_state.h"
#include "stations/packer/tools/tool_session.h"

int main(int argc, char** argv) {
    using namespace ostrel;
    if (argc < 6) {
        std::cerr << "usage: chosen_pallet_packer CONNECTION GATE BATCH PALLET SERIAL...\n";
        return 2;
    }
    if (!packer::OpenToolSession(argv[1], "C")) return 1;
    LoadAppDefaults();
    chosen_run::ActiveBatchXID = argv[3];

    clList cartons;
    cartons.Setup(2);
    for (int k = 5; k < argc; ++k) cartons.AddVals({Variant("01"), Variant(argv[k])});
    const std::string pallet = argv[4];
    bool written = chosen_run::AddListToTempJAZTable(cartons) && chosen_run::CheckCartonsUnique(pallet, true, "");
    const std::string gate = sql::Number(Variant(std::string(argv[2])));
    ODBC_RunSQL("SELECT pg_advisory_lock_shared(" + gate + ")");
    ODBC_RunSQL("SELECT pg_advisory_unlock_shared(" + gate + ")");
    written = written && chosen_run::CreateTempProduceTableData() && chosen_run::CreatePalletData(pallet, false);
    ODBC_RunSQL("DELETE FROM tblTempJAZPack WHERE SessionID=" + sql::Number(GetSessionXID()));
    DropAllSessionObjects();
    return written ? 0 : 3;
}
