// Days of travel of the carrier legs of a consignment or transfer: the sum over its visible
// trips, each counted by the leg it runs on.

#include "foundation/values/helpers.h"
#include "foundation/values/report.h"
#include "stock/app/lookup_values.h"
#include "stock/app/stock_lookups.h"

namespace ostrel::stock {
namespace {

int64_t TotalDaysTravel(const char* processType, const Variant& processXID, const Variant& excludeTrip) {
    return Trapped("vba Odds and Ends:TotalDaysTravelForConsignment", int64_t{0}, [&] {
        std::string sql = std::string("SELECT sum(DaysTravel) ") +
                          " FROM tblCarrierTripsProcesses tCCT, tblCarrierTrips tCT, tblCostCarrierLegs tCC " +
                          " WHERE tCT.IsHidden = 0 " + " AND tCT.CostCarrierID = tCC.CostCarrierLegID " +
                          " AND tCCT.CarrierTripXID = tCT.CarrierTripXID ";
        if (!mt(excludeTrip)) sql += " AND tCCT.CarrierTripXID <> " + IdSql(excludeTrip.ToText());
        sql += std::string(" AND tCCT.ProcessTypeStr='") + processType + "' " +
               " AND tCCT.ProcessXID =" + IdSql(nz(processXID, Variant("0")).ToText());
        return WholeOr(sql, -1);
    });
}

}  // namespace

int64_t TotalDaysTravelForConsignment(const Variant& saleXID, const Variant& excludeTrip) {
    return TotalDaysTravel("SAL", saleXID, excludeTrip);
}

int64_t TotalDaysTravelForTransfer(const Variant& stockTransferXID, const Variant& excludeTrip) {
    return TotalDaysTravel("TRS", stockTransferXID, excludeTrip);
}

}  // namespace ostrel::stock
