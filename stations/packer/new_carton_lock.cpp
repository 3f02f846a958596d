// The one lock per carton serial that a commit writing new cartons and a loader claiming
// them meet on, held to the end of the transaction that takes it.

#include "foundation/db/gendb.h"
#include "foundation/db/sql_literal.h"
#include "foundation/values/process_values.h"
#include "stations/packer/packer_work.h"

namespace ostrel::packer {

// By the serial's number (a carton's serial may be scanned with more or fewer zeros in
// front), in that order, so that two sessions locking overlapping sets never wait on each
// other in a ring.
bool LockNewCartonSerials() {
    const std::string session = sql::Number(GetSessionXID());
    return ODBC_RunSQL(
        "SELECT pg_advisory_xact_lock(hashtext('CartonSerial'), (CartonSerial % 2147483647)::integer) "
        " FROM (SELECT DISTINCT CAST(CartonSerial AS bigint) AS CartonSerial FROM tblTempJAZPack "
        " WHERE IsNew<>0 AND SessionID=" +
        session + " ORDER BY CartonSerial) tS");
}

}  // namespace ostrel::packer
