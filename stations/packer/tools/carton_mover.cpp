// One packer terminal moving cartons to a pallet, for the race test of the carton transfer:
// every terminal process has the programs' one shared connection, so a race needs real
// processes.
//
//   carton_mover CONNECTION DESTINATION SOURCE SERIAL...
//
// Opens a session of owner 100001 (the demo owner), moves the cartons of the serials (line
// 01, block K1) from the source pallet to the destination as the box-move screen does, and
// ends the session. Reports go to the database's code error log, as a terminal's do.

#include <iostream>
#include <string>

#include "foundation/db/gendb.h"
#include "foundation/db/sql_literal.h"
#include "foundation/session/owner_defaults.h"
#include "stations/packer/packer_work.h"
#include "stations/packer/tools/tool_session.h"

int main(int argc, char** argv) {
    using namespace ostrel;
    if (argc < 5) {
        std::cerr << "usage: carton_mover CONNECTION DESTINATION SOURCE SERIAL...\n";
        return 2;
    }
    if (!packer::OpenToolSession(argv[1], "M")) return 1;

    clList cartons;
    cartons.Setup(4);
    for (int k = 4; k < argc; ++k) cartons.AddVals({Variant("01"), Variant("K1"), Variant(argv[k]), Variant("W")});
    packer::TransferCartons(cartons, argv[2], argv[3], false);
    ODBC_RunSQL("DELETE FROM tblTempJAZPack WHERE SessionID=" + sql::Number(GetSessionXID()));
    DropAllSessionObjects();
    return 0;
}
