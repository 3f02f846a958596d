// The internal-label packer's pallet transaction: the skeleton's, with the work rows logged
// first, the lines' location, cartons on file put under the pallet, and the batches and
// receivals of the lines marked as packing.

#include <string>

#include "foundation/db/gendb.h"
#include "foundation/db/sql_literal.h"
#include "foundation/tables/db_tools.h"
#include "foundation/values/process_values.h"
#include "stations/precoded/precoded_packing.h"

namespace ostrel::precoded {

namespace {

std::string Session() { return sql::Number(GetSessionXID()); }

bool LogWorkRows() {
    const std::string insert =
        SQLInsertFromSQL("tblLogTempJAZPack", "tblTempJAZPack  WHERE SessionID=" + Session(), true, {});
    return !insert.empty() && ODBC_RunSQL(insert);
}

int32_t LinesLocation() { return ProduceLocationID; }

// Marked also when finalised before: packing goes on.
bool MarkPacking() {
    const std::string lines = " AND tTSD.SessionID=" + Session();
    const std::string systemLast = sql::Number(kLastSystemRecordID);
    return ODBC_RunSQL(
               "UPDATE tblBatches SET BatchPackStatusStr = 'P'  FROM tblTempSaleDetails tTSD "
               " WHERE tTSD.BatchXID=tblBatches.BatchXID  AND tTSD.BatchXID > " +
               systemLast + lines) &&
           ODBC_RunSQL(
               "UPDATE tblReceivals SET ReceivalPackStatusStr = 'P'  FROM tblTempSaleDetails tTSD "
               " WHERE tTSD.ReceivalXID=tblReceivals.ReceivalXID  AND tTSD.ReceivalXID > " +
               systemLast + lines);
}

}  // namespace

bool CreatePalletData(const std::string& palletXID, bool finalise) {
    packer::PalletWriteSteps steps;
    steps.beforeProduce = LogWorkRows;
    steps.summaryLocation = LinesLocation;
    steps.cartonsOnFile = true;
    steps.afterLinks = MarkPacking;
    steps.listTaken = CheckCartonsUnique;
    return packer::CreatePalletData(palletXID, finalise, steps);
}

}  // namespace ostrel::precoded
