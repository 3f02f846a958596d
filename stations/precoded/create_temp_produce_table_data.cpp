// The internal-label packer's produce lines: grouped from the label cache, on each carton's
// label date, by employee when the owner packs by employee, at the lines' location.

#include <string>

#include "foundation/db/failure_watch.h"
#include "foundation/db/gendb.h"
#include "foundation/db/sql_literal.h"
#include "foundation/session/owner_defaults.h"
#include "foundation/values/helpers.h"
#include "foundation/values/process_values.h"
#include "foundation/values/report.h"
#include "stations/packer/packer_work.h"
#include "stations/precoded/precoded_packing.h"

namespace ostrel::precoded {

namespace {

std::string Session() { return sql::Number(GetSessionXID()); }

const char* GroupedView() {
    return DefRemoteUseEmployeeStr ? "v_LabelCache_GroupedData_WithEmpl" : "v_LabelCache_GroupedData";
}

packer::ProduceLines Lines() {
    packer::ProduceLines lines;
    lines.groupedView = GroupedView();
    lines.fullView = "v_LabelCache_FullData";
    lines.locationID = ProduceLocationID;
    lines.columns = {Variant("+PickingRef"), Variant("''"), Variant("+BatchPackDate"), Variant("LabelDate")};
    lines.markConditions = " AND vLCFD.LabelDate = tTSD.BatchPackDate ";
    if (DefRemoteUseEmployeeStr) {
        lines.columns.insert(lines.columns.end(), {Variant("+RcvContainerItemTypeID"), Variant("EmployeeID")});
        lines.markConditions += " AND vLCFD.EmployeeID = tTSD.RcvContainerItemTypeID ";
    } else {
        lines.columns.insert(lines.columns.end(), {Variant("RcvContainerItemTypeID"), Variant(0)});
    }
    return lines;
}

// Each line's picking reference is its employee's internal reference.
bool EmployeePickingRefs() {
    return ODBC_RunSQL(
        "UPDATE tblTempSaleDetails  SET PickingRef = tblEmployees.EmployeeInternalRef  FROM tblEmployees "
        " WHERE tblTempSaleDetails.RcvContainerItemTypeID=tblEmployees.EmployeeID  AND SessionID=" +
        Session());
}

}  // namespace

int32_t LinesLocationID() {
    if (JAZFloorLocationID != kAreaFloorLocationID) return JAZFloorLocationID;
    const DbFailureWatch watch;
    const Variant area =
        nz(ReturnRec("SELECT DISTINCT tblLocations.LocationAreaID  FROM " + std::string(GroupedView()) +
                     " v1  , tblSummBatch, tblSummLocation, tblLocations "
                     " WHERE v1.BatchXID = tblSummBatch.BatchXID "
                     " AND tblSummBatch.SummaryXID = tblSummLocation.SummaryXID "
                     " AND tblSummLocation.LocationID = tblLocations.LocationID  AND SessionID=" +
                     Session() + " ORDER BY 1"),
           Variant(0));
    // Shipping to another entity first, then a floor by its description; the key decides ties.
    const Variant location = ReturnRec(
        "SELECT LocationID  FROM tblLocations  WHERE EntityID = " + sql::Number(packer::GetPackerRegEntityID()) +
        " AND LocationTypeID = " + sql::Number(kPackerFloorLocationTypeID) +
        " AND LocationAreaID = " + sql::Number(area) +
        " ORDER BY ShipToOtherEntity DESC NULLS LAST, case when LocationDesc like '%floor%' then 1 else 0 end DESC, "
        "LocationID");
    // A place that could not be read would put the lines at place 1: the grouping stops.
    watch.StopOnFailure();
    return nz(location, Variant(1)).ToLong();
}

bool CreateTempProduceTableData() {
    return Trapped("CreateTempProduceTableData", false, [] {
        ProduceLocationID = LinesLocationID();
        const bool grouped = packer::CreateTempProduceTableData(Lines());
        return (!DefRemoteUseEmployeeStr || EmployeePickingRefs()) && grouped;
    });
}

}  // namespace ostrel::precoded
