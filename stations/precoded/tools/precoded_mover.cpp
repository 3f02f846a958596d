// One internal-label packer terminal moving cartons to a pallet, for the race test of its
// carton transfer: every terminal process has the programs' one shared connection, so a race
// needs real processes.
//
//   precoded_mover CONNECTION DESTINATION SOURCE SERIAL...
//
// Opens a session of owner 100001 (the demo owner), moves the cartons of the serials (shed
// 0002) from the source pallet to the destination as the box-move screen does, and ends the
// session. Exit status 0 when the move was kept, 3 when it was not. Reports go to the
// database's code error log, as a terminal's do.

#include <iostream>
#include <string>

#include "foundation/db/gendb.h"
#include "foundation/db/sql_literal.h"
#include "foundation/session/gen2_error_log.h"
#include "stations/packer/tools/tool_session.h"
#include "stations/precoded/precoded_packing.h"

int main(int argc, char** argv) {
    using namespace ostrel;
    if (argc < 5) {
        std::cerr << "usage: precoded_mover CONNECTION DESTINATION SOURCE SERIAL...\n";
        return 2;
    }
    if (!packer::OpenToolSession(argv[1], "M")) return 1;
    gen2::InstallErrorLogger();

    clList boxes;
    boxes.Setup(2);
    for (int k = 4; k < argc; ++k) boxes.AddVals({Variant("0002"), Variant(argv[k])});
    const bool moved = precoded::TransferCartons(boxes, argv[2], argv[3], false);
    ODBC_RunSQL("DELETE FROM tblTempJAZPack WHERE SessionID=" + sql::Number(GetSessionXID()));
    DropAllSessionObjects();
    return moved ? 0 : 3;
}
