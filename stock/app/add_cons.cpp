/*
 * Writes a consignment: the sale with its split and price group, and the carrier trip linked to
 * it. The caller gets an id from NewSaleXID and passes it to AddCons, which runs WriteConsignment
 * under the trap. That function first reads locations, legs, levy and trip stream, then opens one
 * transaction, draws the trip number and inserts the rows in order. A failed read or insert
 * returns before the commit, and a sale number already taken is reported apart from other
 * failures.
 */
#include "stock/app/add_cons.h"

#include <vector>

#include "domain/number_stream.h"
#include "foundation/db/failure_watch.h"
#include "foundation/db/gen2_sql_runners.h"
#include "foundation/db/sql_literal.h"
#include "foundation/db/transaction.h"
#include "foundation/session/startup.h"
#include "foundation/tables/db_tools.h"
#include "foundation/values/helpers.h"
#include "foundation/values/report.h"
#include "stock/app/lookup_values.h"
#include "stock/legacy/owner_flags.h"

namespace ostrel::stock {
namespace {

// A leg that no carrier schedule names: the one a trip is charged by when no leg of the
// carrier reaches the delivery area.
constexpr int16_t kDefaultLeg = 12;
// Location types: an entity's billing place and its pickup or delivery place.
constexpr const char* kBilling = "103";
constexpr const char* kPickup = "105";

// The fallback passes through TextOr as text: 12 comes back as "12" and is read as 12 again. An
// empty text gives 0 and not the fallback, so callers can receive 0 as well.
int32_t LongOr(const std::string& sql, int32_t whenNone) {
    const std::string text = TextOr(sql, std::to_string(whenNone));
    return text.empty() ? 0 : Variant(text).ToLong();
}

// An entity may have several locations of a type; the lowest id is taken, so the choice is the
// same each time. With none, the answer is location 1.
int32_t FirstLocation(const char* type, int32_t entityID) {
    return LongOr(std::string("SELECT LocationID FROM tblLocations ") + " WHERE LocationTypeID=" + type +
                      " AND EntityID=" + sql::Number(entityID) + " ORDER BY LocationID LIMIT 1",
                  1);
}

// Falls back on area 1 when the location yields none.
int32_t AreaOf(int32_t locationID) {
    return LongOr("SELECT LocationAreaID FROM tblLocations  WHERE LocationID=" + sql::Number(locationID), 1);
}

// The carrier's leg to the area; chargeLeg picks the schedules a trip is charged by.
int32_t CarrierLeg(int32_t carrierEntityID, int32_t toArea, bool chargeLeg) {
    // The two conditions overlap. A schedule whose third letter is not O serves both purposes.
    // With O in third place, the second letter decides: G makes it a charging schedule only,
    // another letter a trip schedule only. The lowest leg id wins, and kDefaultLeg stands in when
    // none fits.
    return LongOr(std::string("SELECT CostCarrierLegID ") + " FROM v_CostCarrier_Legs" +
                      " WHERE TPEntityID = " + sql::Number(carrierEntityID) +
                      " AND ToLocationAreaID = " + sql::Number(toArea) + " AND CostCarrierID>9999" +
                      (chargeLeg ? " AND (substring(CalcTypeStr,3,1)<>'O' OR substring(CalcTypeStr,2,1)='G') "
                                 : " AND (substring(CalcTypeStr,3,1)<>'O' OR substring(CalcTypeStr,2,1)<>'G') ") +
                      " ORDER BY CostCarrierLegID LIMIT 1",
                  kDefaultLeg);
}

// Uses the same letter test as the trip's leg, not the charging one, so the levy comes from the
// schedules that a trip can run under.
Variant FuelLevy(int32_t carrierEntityID) {
    const Variant levy = gen2::ReturnRec(std::string("SELECT FuelLevyPercent FROM tblCostCarriers") +
                                         " WHERE TPEntityID=" + sql::Number(carrierEntityID) +
                                         " AND (substring(CalcTypeStr,3,1)<>'O' OR substring(CalcTypeStr,2,1)<>'G') " +
                                         " AND CostCarrierID>9999" + " ORDER BY CostCarrierID");
    // No row becomes a null, so that the trip is stored without a levy figure rather than with one
    // of 0.
    return levy.IsEmpty() ? Variant::Null() : levy;
}

// Gives 0 both for a leg with no days and for one that is not found; the caller takes 0 as "try
// the other leg".
int64_t DaysOfLeg(int32_t legID) {
    return WholeOr("SELECT DaysTravel FROM tblCostCarrierLegs  WHERE CostCarrierLegID=" + sql::Number(legID), 0);
}

// The defaults are a complete answer in themselves: "-" together with the free-entry stream. The
// two fields must change together, since the stream id says where the number came from.
struct Trip {
    std::string ref = "-";
    int32_t streamID = kFreeEntryStreamID;
};

// The trip's number from the carrier's stream, committed at once; "-" from the free-entry
// stream when the carrier has no single stream or the stream gives none.
Trip TripNumber(clNextStreamID& stream, int32_t tripStreamID) {
    Trip trip;
    // Negative means that the carrier has no trip stream (-1) or more than one (-2); either way
    // there is no single stream to draw from.
    if (tripStreamID < 0) return trip;
    stream.SetInitialVals(tripStreamID, Variant(""), false, false);
    const std::string code = stream.UpdateRefAuto(tripStreamID, Variant(""));
    if (code.empty()) return trip;
    // A number whose stream could not be committed must not be used, so the plain default goes
    // back instead.
    if (!stream.commitNextStreamID()) return Trip{};
    trip.ref = code;
    trip.streamID = tripStreamID;
    return trip;
}

// Logs the statement and runs it; an empty statement (refused by the builder) fails.
bool RunLogged(const std::string& sql) {
    // Logged before it runs, so the log holds the statement even when the database refuses it.
    LogString(sql);
    return !sql.empty() && gen2::ODBC_RunSQL(sql);
}

// RunLogged for the row that holds the consignment's number, which one consignment may hold.
ConsWrite RunLoggedKeyed(const std::string& sql) {
    LogString(sql);
    if (sql.empty()) return ConsWrite::NotWritten;
    // A taken key is kept apart from other failures, because the caller can do something about it:
    // choose another number.
    switch (ODBC_RunKeyedWrite(sql)) {
        case KeyedWrite::Written: return ConsWrite::Written;
        case KeyedWrite::KeyTaken: return ConsWrite::NumberInUse;
        case KeyedWrite::Failed: break;
    }
    return ConsWrite::NotWritten;
}

// The same as RunLogged but without the log entry.
bool Run(const std::string& sql) { return !sql.empty() && gen2::ODBC_RunSQL(sql); }

// An empty text means that no id could be had. Callers must test for it before they build a
// statement, since the id is placed in the SQL as it stands.
std::string NewID(const char* table, const char* column) {
    const Variant id = gen2::GetNextFullAutoID(table, column);
    if (mt(id) || id.ToLongLong() <= 0) return "";
    return id.ToText();
}

// The saleXID goes into two of the statements below as bare text, so it must be a number as
// NewSaleXID gives it, not the empty text returned on failure. Each return before the commit
// leaves the transaction uncommitted, so the rows are kept together or not at all.
ConsWrite WriteConsignment(const std::string& saleXID, int32_t toEntityID, int32_t carrierEntityID,
                           int32_t deliverLocationID, const std::string& saleRef, const DateValue& sentDate,
                           int32_t saleRefStreamID) {
    // Places, legs, levy and days that could not be read would be written as defaults.
    const DbFailureWatch watch;
    const int32_t packer = stockgen::QORPackerEntityID();
    const int32_t packerBilling = FirstLocation(kBilling, packer);
    const int32_t pickup = FirstLocation(kPickup, packer);
    const int32_t fromArea = AreaOf(pickup);
    // The buyer is billed at its own billing place, while the goods go to the delivery location
    // the caller chose; the area of that location picks the legs.
    const int32_t buyerBilling = FirstLocation(kBilling, toEntityID);
    const int32_t toArea = AreaOf(deliverLocationID);
    // The leg that is charged and the leg that is travelled may differ, so both are looked up and
    // both are stored on the trip.
    const int32_t chargeLeg = CarrierLeg(carrierEntityID, toArea, true);
    const int32_t tripLeg = CarrierLeg(carrierEntityID, toArea, false);
    const Variant fuelLevy = FuelLevy(carrierEntityID);
    // Looked up while the watch is active and before the transaction opens, so a failed read of
    // the streams also stops the write below.
    const int32_t tripStreamID = GetSingleCarrierTripStreamID(carrierEntityID);

    DbTransaction tx;
    if (!tx.IsOpen()) return ConsWrite::NotWritten;
    clNextStreamID stream;
    const Trip trip = TripNumber(stream, tripStreamID);
    int64_t days = DaysOfLeg(tripLeg);
    // When the trip's leg has no travel days, the charging leg's are used. With 0 and 3 days,
    // goods sent on the 2nd are expected on the 5th; with 0 on both, the arrival is the day of
    // sending.
    if (days == 0) days = DaysOfLeg(chargeLeg);
    // Stands after the last of the lookups and before the first insert, so defaults that merely
    // cover a failed read do not reach the tables.
    if (watch.SawFailure()) return ConsWrite::NotWritten;
    const DateValue eta = DateValue::FromSerial(sentDate.serial + days);

    const Variant owner(GetOwnerEntityID());
    // The sale goes first because it carries the consignment number. If that is already in use,
    // the function ends here, before the split, price group and trip rows that refer to this sale.
    const ConsWrite sale = RunLoggedKeyed(MakeUpdateOrInsertFromVals("tblSales", true, "",
                                                                     {"SaleXID",
                                                                      Variant(saleXID),
                                                                      "OwnerEntityID",
                                                                      owner,
                                                                      "SaleRef",
                                                                      Variant(saleRef),
                                                                      "SaleRefStreamID",
                                                                      Variant(saleRefStreamID),
                                                                      "PaymentModelStr",
                                                                      "NONE",
                                                                      "SaleTypeStr",
                                                                      "CON",
                                                                      "TransportStatusStr",
                                                                      "D",
                                                                      "ReportTypeStr",
                                                                      "MKT",
                                                                      "FromEntityID",
                                                                      Variant(packer),
                                                                      "FromBillingLocationID",
                                                                      Variant(packerBilling),
                                                                      "FromContactID",
                                                                      Variant(1),
                                                                      "PickupEntityID",
                                                                      Variant(packer),
                                                                      "PickupLocationID",
                                                                      Variant(pickup),
                                                                      "ToEntityID",
                                                                      Variant(toEntityID),
                                                                      "ToBillingLocationID",
                                                                      Variant(buyerBilling),
                                                                      "ToContactID",
                                                                      Variant(1),
                                                                      "DeliverEntityID",
                                                                      Variant(toEntityID),
                                                                      "DeliverLocationID",
                                                                      Variant(deliverLocationID),
                                                                      "SentDate",
                                                                      Variant(sentDate),
                                                                      "ETA",
                                                                      Variant(eta),
                                                                      "PayMethodStr",
                                                                      "ACC",
                                                                      "RejectTypeStr",
                                                                      "X"}));
    // Passed on unchanged, so that the caller can tell a number in use from a failed write.
    if (sale != ConsWrite::Written) return sale;
    // The first split takes the sale's own id as its id. The price group below relies on this when
    // it gives saleXID as its SaleSplitXID.
    if (!Run("INSERT INTO tblSaleSplit (SaleXID, SaleSplitXID, SaleSplitRef)  VALUES (" + saleXID + ", " + saleXID +
             ", '1') "))
        return ConsWrite::NotWritten;
    const std::string priceGroupXID = NewID("tblSalePriceGroup", "SalePriceGroupXID");
    if (priceGroupXID.empty()) return ConsWrite::NotWritten;
    if (!Run("INSERT INTO tblSalePriceGroup (SalePriceGroupXID, SalePriceRef, PricingStatusStr, PriceDate, "
             " BillAgencyEntityID, BillAgencyBillingLocationID, PartPriceStr, CreditMult, SaleSplitXID, RecType) "
             " VALUES (" +
             priceGroupXID + ", '1', 'U', null, 0, 0, 'F', 1, " + saleXID + ", 0) "))
        return ConsWrite::NotWritten;
    // The trip's id is drawn here because two rows need it: the trip itself and the link to the
    // sale.
    const std::string tripXID = NewID("tblCarrierTrips", "CarrierTripXID");
    if (tripXID.empty()) return ConsWrite::NotWritten;
    if (!RunLogged(MakeUpdateOrInsertFromVals("tblCarrierTrips", true, "",
                                              {"OwnerEntityID",
                                               owner,
                                               "CarrierTripXID",
                                               Variant(tripXID),
                                               "CostCarrierID",
                                               Variant(tripLeg),
                                               "_CarrierEntityID",
                                               Variant(carrierEntityID),
                                               "ToLocationAreaID",
                                               Variant(toArea),
                                               "FromLocationAreaID",
                                               Variant(fromArea),
                                               "CTStatusStr",
                                               "D",
                                               "CTConNoteNum",
                                               "",
                                               "InsuranceRef",
                                               "",
                                               "Comments",
                                               "",
                                               "DriverName",
                                               "",
                                               "DriverContact",
                                               "",
                                               "TripRef",
                                               Variant(trip.ref),
                                               "TripRefStreamID",
                                               Variant(trip.streamID),
                                               "FreightChargeUnitCount",
                                               Variant(0),
                                               "_CarrierBillingLocationID",
                                               Variant(1),
                                               "ChargeCostCarrierID",
                                               Variant(chargeLeg),
                                               "AddlCostGSTCategoryID",
                                               Variant(3),
                                               "AddCostFuelPercent",
                                               fuelLevy})))
        return ConsWrite::NotWritten;
    // This row alone ties the trip to the sale, since the trip's own row does not hold the sale's
    // id. It has to come after both.
    if (!Run(MakeUpdateOrInsertFromVals(
            "tblCarrierTripsProcesses", true, "",
            {"ProcessTypeStr", "SAL", "CarrierTripXID", Variant(tripXID), "ProcessXID", Variant(saleXID)})))
        return ConsWrite::NotWritten;
    // Success is reported only once the commit itself has succeeded; a failed commit counts as
    // nothing written.
    return tx.Commit() ? ConsWrite::Written : ConsWrite::NotWritten;
}

}  // namespace

// Lets the caller know the sale's id before the sale exists. The text is empty when no id could be
// had.
std::string NewSaleXID() { return NewID("tblSales", "SaleXID"); }

ConsWrite AddCons(const std::string& saleXID, int32_t toEntityID, int32_t carrierEntityID, int32_t deliverLocationID,
                  const std::string& saleRef, const DateValue& sentDate, int32_t saleRefStreamID) {
    // NotWritten is the answer when the trap catches an error, so a caller does not take an
    // interrupted write for a finished one.
    return TrappedPlain("AddCons", ConsWrite::NotWritten, [&] {
        return WriteConsignment(saleXID, toEntityID, carrierEntityID, deliverLocationID, saleRef, sentDate,
                                saleRefStreamID);
    });
}

// Gives the stream's id only when the carrier has exactly one trip stream under this owner.
// TripNumber relies on the two other outcomes being negative.
int32_t GetSingleCarrierTripStreamID(int32_t carrierEntityID) {
    return Trapped("vba Odds and Ends:GetSingleCarrierTripStreamID()", int32_t{0}, [&]() -> int32_t {
        const std::string where = std::string(" FROM tblNumberStreams ") +
                                  " WHERE OwnerEntityID=" + sql::Number(GetOwnerEntityID()) +
                                  " AND EntityID=" + sql::Number(carrierEntityID) + " AND NSUseTypeStr = 'TRP'";
        // Counted first, because a plain read would return one of several streams and hide that
        // the choice was not clear.
        const int32_t count = LongOr("SELECT count(NumberStreamID) " + where, 0);
        if (count == 0) return -1;
        if (count != 1) return -2;
        return LongOr("SELECT NumberStreamID " + where, -1);
    });
}

}  // namespace ostrel::stock
