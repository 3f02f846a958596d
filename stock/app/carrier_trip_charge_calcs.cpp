// Freight: the consignment's or transfer's own (LINE, then after the trip's costs DIST) and its
// carrier trip's (FLAT per record carried, CONT per container type), at both calc points.

#include "foundation/db/failure_watch.h"
#include "foundation/db/gen2_sql_runners.h"
#include "foundation/db/gendb.h"
#include "foundation/db/sql_literal.h"
#include "foundation/values/helpers.h"
#include "foundation/values/report.h"
#include "stock/app/cost_recalculation.h"
#include "stock/app/lookup_values.h"
#include "stock/legacy/charge_procedures.h"

namespace ostrel::stock {
namespace {

// Where a consignment's freight and a transfer's differ.
struct FreightKind {
    const char* source;       // of the trip routine's error report
    const char* tripView;     // the carrier trips of such records
    const char* processType;  // of the record's freight costs
    // Stops right after the equals sign, because the record's id is appended as an SQL literal
    // straight behind it.
    const char* keyPiece;     // " WHERE <key>="
    const char* lineView;     // LINE at PO
    const char* lineGrower;   // LINE at PI (with the consignment link)
    const char* distView;     // DIST at both points
    const char* tripKind;     // handed to CarrierTripChargeCalcs
    // When false, the freight rows carry the record's own id as their ProcessXID.
    bool costsByPriceGroup;   // a consignment's freight belongs to its price group
};

constexpr FreightKind kSaleFreight{"vba Odds and Ends:SaleCarrierTripChargeCalcs",
                                   "v_CarrierTripsProcesses_SAL",
                                   "SAL",
                                   " WHERE SaleXID=",
                                   " FROM vCostCalc_SaleFreight vCCSF ",
                                   " FROM vCostCalc_SaleFreight_grower vCCSF ",
                                   " FROM vCostCalc_SaleFreight vCCSF ",
                                   "S",
                                   true};

// Unlike a consignment, a transfer reads the grower view for DIST at PO as well as at PI; only
// LINE at PO uses the plain view.
constexpr FreightKind kTransferFreight{"vba Odds and Ends:TransferCarrierTripChargeCalcs",
                                       "v_CarrierTripsProcesses_TRS",
                                       "TRS",
                                       " WHERE StockTransferXID=",
                                       " FROM vCostCalc_StockTransferFreight vCCSF ",
                                       " FROM vCostCalc_StockTransferFreight_grower vCCSF ",
                                       " FROM vCostCalc_StockTransferFreight_grower vCCSF ",
                                       "T",
                                       false};

// Replaces the freight costs of one record at both calc points: finds its trip, deletes the
// record's old rows, then runs LINE, the trip's own charges and DIST. It has to run inside
// Trapped, which ends a stop raised here. Everything that could make the delete wrong is read and
// checked before the delete.
void RecordFreight(const FreightKind& kind, const std::string& id, const std::string& prefix,
                   const DateValue& sendDate) {
    const DbFailureWatch watch;
    // The ORDER BY settles which trip is meant when the view lists several for the record; a
    // missing value becomes "1", the mark for no trip tested below.
    const std::string trip = nz(ReturnRecVal(std::string("SELECT CarrierTripXID FROM ") + kind.tripView +
                                             " WHERE ProcessXID=" + IdSql(id) + " ORDER BY CarrierTripXID"),
                                Variant("1"))
                                 .ToText();
    if (trip == "1") return;  // no carrier trip: no freight
    // Consignment costs are stored under the price group, while the freight views are still read
    // by SaleXID, so the two ids must not be swapped further down. For a transfer both are the
    // same id.
    const std::string costOwner = kind.costsByPriceGroup ? GetSalePriceGroupXIDFromSaleXID(id) : id;
    // A trip or price group that could not be read would have the freight costs deleted and
    // charged to none: they stay as they are.
    watch.StopOnFailure();
    // Asked for after the reads are checked and before the first delete, so a refusal would leave
    // the earlier costs in place.
    if (!ApplyCostLock("FREIGHT")) return;
    // A prefix of "P" gives the calc points PO and PI.
    const std::string po = prefix + "O";
    const std::string pi = prefix + "I";
    const std::string type = kind.processType;
    // Both points are cleared at once, before any new row is written, so that a repeated
    // calculation does not add to the earlier one. The process type is SAL or TRS here, so the
    // trip's own CAR rows are not touched; CarrierTripChargeCalcs deletes those itself.
    gen2::ODBC_RunSQL(std::string("DELETE FROM tblCosts ") + " WHERE tblCosts.CalcPointStr IN (" + sql::Text(po) + "," +
                      sql::Text(pi) + ") " + " AND tblCosts.CostCatStr = 'FRT' " + " AND tblCosts.ProcessTypeStr IN (" +
                      sql::Text(type) + ") " + " AND ProcessXID = " + IdSql(costOwner));
    const std::string date = ODBC_Date(Variant(sendDate));
    const std::string line = std::string("SELECT vCCSF.* ") + kind.lineView + kind.keyPiece + IdSql(id);
    // The CostLink condition is added for both kinds, so the transfer's grower view needs that
    // column too. DIST reads without it.
    const std::string lineGrower =
        std::string("SELECT vCCSF.* ") + kind.lineGrower + kind.keyPiece + IdSql(id) + " AND CostLink = 'SAL'";
    const std::string dist = std::string("SELECT vCCSF.* ") + kind.distView + kind.keyPiece + IdSql(id);
    stockgen::EXEC_CarrierLegCharges(line, po, type, 1, 1, date, false, 0, "LINE");
    stockgen::EXEC_CarrierLegCharges(lineGrower, pi, type, 1, 1, date, false, 0, "LINE");
    // The trip's costs at both points come between LINE and DIST, and that order must stay. The
    // trip is calculated whole, from all the records of this kind that it carries, so sending one
    // consignment rewrites the freight of a trip it shares with others. An error inside is trapped
    // there, and DIST still runs.
    CarrierTripChargeCalcs(trip, po, sendDate, kind.tripKind);
    CarrierTripChargeCalcs(trip, pi, sendDate, kind.tripKind);
    stockgen::EXEC_CarrierLegCharges(dist, po, type, 1, 1, date, false, 0, "DIST");
    stockgen::EXEC_CarrierLegCharges(dist, pi, type, 1, 1, date, false, 0, "DIST");
    ReleaseCostLock();
}

// The trip's rows for the carrier-leg procedure: one per record carried (flat), or one per
// record and container type with the number of distinct containers (containers).
std::string TripSelection(bool containers, const std::string& keyColumn, const std::string& view,
                          const std::string& trip) {
    // Take a trip with two consignments, each holding 3 distinct containers of one type and 1 of
    // another, alike in the other grouped columns. The flat form gives two rows of quantity 1; the
    // container form gives four rows, of quantities 3, 1, 3 and 1. Both forms put their columns in
    // the same order, with 0 or 'xxx' as fillers, though some column names differ.
    std::string s = "SELECT 0 as SummaryXID, CarrierTripXID, 0 as ProduceXID, OwnerEntityID, ";
    s += containers ? " count(distinct ContainerItemXID) AS TotalQty, 0 as SupplierEntityID, 0 as "
                      "SupplierBillingLocationID, 0 as ProduceTypeID, ContainerItemTypeID as ItemTypeID, "
                    : " 1 AS TotalQty, 0 as SupplierEntityID, 0 as SupplierBillingLocationID, 0 as ProduceTypeID, 0 "
                      "as ItemTypeID, ";
    s += containers ? " 0 as ContainerItemTypeID1, 0 as ContainerItemXID1, 0 AS ActualPackWeight, 0 AS "
                      "NominalPackWeight, FromEntityID, "
                    : " 0 as ContainerItemTypeID, 0 as ContainerItemXID, 0 AS ActualPackWeight, 0 AS "
                      "NominalPackWeight, FromEntityID, ";
    s += " FromBillingLocationID, ToEntityID, ToBillingLocationID, ReceivedDate, 0 AS SourceEntityTypeID, ";
    s += " CarrierTripXID, CostCarrierID, _CarrierEntityID, _CarrierBillingLocationID, ToLocationAreaID, "
         "FromLocationAreaID, TripRef, FreightChargeUnitCount,  ";
    s += containers ? " CTStatusStr, TransportStatusStr, '1 Jan 70' as BatchPackDate1, SentDate, ETA, FinalisedDate, "
                    : " CTStatusStr, TransportStatusStr, '1 Jan 70' as BatchPackDate1, SentDate, ETA, FinalisedDate,  ";
    s += " 'xxx' as ReceivalTypeStr, 'xxx' as ReceivalTransTypeStr, 'xxx' as CostLink, " + keyColumn;
    // Only the container form reads the real pack weight mode, so it must group by it as well:
    // containers of one type in two modes come out as two rows. The flat form's 'X' is a constant
    // and needs no grouping.
    s += containers ? ", PackWeightModeStr " : ", 'X' as PackWeightModeStr ";
    s += " FROM " + view + " vCCSF " + " WHERE CarrierTripXID=" + IdSql(trip);
    // The grouping is what folds the view's many rows into one per record in the flat form, which
    // has no aggregate. A column added to the select list from the view has to be added here too,
    // or the database refuses the statement.
    s += containers ? " GROUP BY ProcessXID, OwnerEntityID, ContainerItemTypeID, FromEntityID, FromBillingLocationID, "
                      "ToEntityID, ToBillingLocationID, ReceivedDate, "
                    : " GROUP BY ProcessXID, OwnerEntityID, FromEntityID, FromBillingLocationID, ToEntityID, "
                      "ToBillingLocationID, ReceivedDate, ";
    s += " CarrierTripXID, CostCarrierID, _CarrierEntityID, _CarrierBillingLocationID, ToLocationAreaID, "
         "FromLocationAreaID, TripRef, FreightChargeUnitCount, ";
    s += containers ? " CTStatusStr, TransportStatusStr, SentDate, ETA, FinalisedDate, PackWeightModeStr, "
                    : " CTStatusStr, TransportStatusStr, SentDate, ETA, FinalisedDate, ";
    // The key column closes the GROUP BY just as it is named in the select list.
    return s + keyColumn;
}

}  // namespace

void SaleCarrierTripChargeCalcs(const std::string& saleXID, const std::string& calcPointPrefix,
                                const DateValue& sendDate) {
    Trapped(kSaleFreight.source, [&] { RecordFreight(kSaleFreight, saleXID, calcPointPrefix, sendDate); });
}

void TransferCarrierTripChargeCalcs(const std::string& stockTransferXID, const std::string& calcPointPrefix,
                                    const DateValue& sendDate) {
    Trapped(kTransferFreight.source,
            [&] { RecordFreight(kTransferFreight, stockTransferXID, calcPointPrefix, sendDate); });
}

// Takes the full calc point, such as PO, and not the prefix the two routines above are given. The
// old rows are deleted first, then FLAT and CONT are written from two selections over the same
// trip.
void CarrierTripChargeCalcs(const std::string& carrierTripXID, const std::string& calcPoint, const DateValue& sendDate,
                            const std::string& kind) {
    Trapped("vba Odds and Ends:CarrierTripChargeCalcs", [&] {
        const bool sale = TextEquals(kind, "S");
        const std::string keyColumn = sale ? "SaleXID" : "StockTransferXID";
        const std::string view = sale ? "vCostCalc_SaleFreight" : "vCostCalc_StockTransferFreight";
        // Limited to the one calc point, so that the call for PI does not delete what the call for
        // PO has just written.
        gen2::ODBC_RunSQL(std::string("DELETE FROM tblCosts ") + " WHERE tblCosts.CalcPointStr IN (" +
                          sql::Text(calcPoint) + ") " + " AND tblCosts.CostCatStr = 'FRT' " +
                          " AND tblCosts.ProcessTypeStr IN ('CAR') " + " AND ProcessXID = " + IdSql(carrierTripXID));
        const std::string date = ODBC_Date(Variant(sendDate));
        stockgen::EXEC_CarrierLegCharges(TripSelection(false, keyColumn, view, carrierTripXID), calcPoint, "CAR", 1, 1,
                                         date, false, 0, "FLAT");
        stockgen::EXEC_CarrierLegCharges(TripSelection(true, keyColumn, view, carrierTripXID), calcPoint, "CAR", 1, 1,
                                         date, false, 0, "CONT");
    });
}

}  // namespace ostrel::stock
