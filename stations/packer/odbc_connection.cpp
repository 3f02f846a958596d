#include "foundation/db/gendb.h"
#include "foundation/session/error_box.h"
#include "foundation/values/report.h"
#include "stations/packer/packer_generation.h"

namespace ostrel::packer {

namespace {

// The packers tell the operator and the trace log, not the database they could not reach.
void ReportConnectFailure() {
    Trace(CaughtErrorText("ODBC_Connection: ERROR - "));
    // The leading False is the same first line that the error logger's box carries.
    ShowErrorBox(2, {Variant(false), Variant("Error connecting to"), Variant("SQL Server"),
                     Variant("Check ODBC config"), Variant("& in SQL Auth mode")});
}

}  // namespace

DbConnection* ODBC_Connection(const std::string& connectionString, bool reset) {
    // From here on every database routine's reconnect reports in this generation's way.
    SetConnectFailureReport(ReportConnectFailure);
    return ostrel::ODBC_Connection(connectionString, reset);
}

}  // namespace ostrel::packer
