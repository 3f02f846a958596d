/*
 * Marks a consignment or transfer as sent and writes all that follows from it in one transaction.
 * A SendKind table supplies the names and routines that differ, so both kinds run through the same
 * statements. SendRecord opens the transaction, WriteSend runs the steps in a fixed order, and
 * WritePackTrack adds one row per container type. The commit is reached only when each step
 * succeeded and the transaction saw no failure.
 */
#include "stock/app/send_record.h"

#include <algorithm>
#include <cmath>

#include "foundation/db/gen2_sql_runners.h"
#include "foundation/db/sql_literal.h"
#include "foundation/db/transaction.h"
#include "foundation/session/startup.h"
#include "foundation/tables/db_tools.h"
#include "foundation/values/date_text.h"
#include "foundation/values/helpers.h"
#include "stock/app/cost_recalculation.h"
#include "stock/app/lookup_values.h"
#include "stock/app/stock_lookups.h"
#include "stock/legacy/owner_flags.h"

namespace ostrel::stock {

// The values follow the member order of SendKind. The true lets the send close the linked supplier
// order, which the transfer table turns off.
const SendKind kSendConsignment{"tblSales",
                                "SaleXID",
                                "v_Sale_VitalData",
                                "v_CarrierTripsProcesses_SAL",
                                "v_Sale_ContainerItemTypes",
                                "SAL",
                                "SaleRef",
                                true,
                                TotalDaysTravelForConsignment,
                                RecalcSaleCostsAndCharges};

const SendKind kSendTransfer{"tblStockTransfer",
                             "StockTransferXID",
                             "v_StockTransfer_VitalData",
                             "v_CarrierTripsProcesses_TRS",
                             "v_StockTransfer_ContainerItemTypes",
                             "TRS",
                             "TransferRef",
                             false,
                             TotalDaysTravelForTransfer,
                             RecalcTransferCostsAndCharges};

namespace {

// The calc-point prefix of costs worked out when a record is sent.
constexpr const char* kSendCalcPoint = "P";

// An empty statement counts as a failure and never reaches the database, so a builder that returns
// no text ends the send.
bool Run(const std::string& sql) { return !sql.empty() && gen2::ODBC_RunSQL(sql); }

// Used for the stored dates and for the ETA comparison, so both sides have the same form.
std::string QuotedDate(const DateValue& date) { return "'" + FormatDayMonthNameYear(date) + "'"; }

// Adds the outgoing row of one container type, with the parties and places taken from the record's
// vital view. A name with a leading + is paired with a column of that view, the others with a
// plain value. SentDate is among the view columns, so the record's own update has to run first. A
// packsOut of 12 is written as 12, and the unknown -1 as 0.
bool WritePackTrack(const SendKind& kind, const std::string& id, const SentContainer& container) {
    const Variant packTrackXID = gen2::GetNextFullAutoID("tblPackTrack", "PackTrackXID");
    // Without a positive number no row is built, and the false answer ends the whole send.
    if (mt(packTrackXID) || packTrackXID.ToLongLong() <= 0) return false;
    return Run(SQLInsertFromSQL("tblPackTrack",
                                std::string(kind.vitalView) + "  WHERE " + kind.keyColumn + "=" + IdSql(id), false,
                                {"OwnerEntityID",
                                 Variant(GetOwnerEntityID()),
                                 "PackTrackXID",
                                 Variant(packTrackXID.ToText()),
                                 "PackTrackTypeStr",
                                 "DES",
                                 "DehireRefStreamID",
                                 Variant(10),
                                 "TransPartyStr",
                                 "XX",
                                 "ItemTypeID",
                                 container.itemTypeID,
                                 "PacksTallyIn",
                                 Variant::Null(),
                                 "PacksTallyOut",
                                 Variant(container.packsOut > 0 ? container.packsOut : 0),
                                 "+MovementAtLocationID",
                                 "ToBillingLocationID",
                                 "+MovedFromEntityID",
                                 "FromEntityID",
                                 "+MovedFromLocationID",
                                 "PickupLocationID",
                                 "+MovedFromLocationAddressID",
                                 "FromFPLocationAddressID",
                                 "+MovedToEntityID",
                                 "ToEntityID",
                                 "+MovedToLocationID",
                                 "DeliverLocationID",
                                 "+MovedToLocationAddressID",
                                 "ToFPLocationAddressID",
                                 "AssocProcessXID",
                                 Variant(id),
                                 "AssocProcessTypeStr",
                                 kind.processType,
                                 "+AssocProcessDateTime",
                                 "SentDate",
                                 "+AssocProcessRef",
                                 kind.refColumn,
                                 "_ReconPeriodID",
                                 Variant(1)}));
}

// Runs the statements of a send in order and stops at the first one that answers false. It neither
// opens nor commits a transaction: it relies on SendRecord for that, and calling it alone could
// leave a half-written send.
bool WriteSend(const SendKind& kind, const std::string& id, const DateValue& sentDate, const std::string& freightSql,
               const std::vector<SentContainer>& containers) {
    const std::string key = IdSql(id);
    // No leg to count (-1) is no day of travel: nothing arrives before it leaves.
    const int64_t days = std::max<int64_t>(kind.travelDays(Variant(id), Variant::Null()), 0);
    // Sent on 14 December with two days of travel, the record arrives on the 16th; a count of -1
    // was raised to 0 and gives the 14th. In the update below, a stored ETA of 20 December stays,
    // while one of 12 December becomes the 16th.
    const DateValue eta = DateValue::FromSerial(sentDate.serial + days);
    // No condition on the present status, so sending again overwrites the sent date.
    if (!Run(std::string("UPDATE ") + kind.table + " SET TransportStatusStr='S' " +
             " , SentDate=" + QuotedDate(sentDate) + " " + " WHERE " + kind.keyColumn + "=" + key))
        return false;
    // An arrival already stored stays, unless it falls before the day the record now leaves.
    if (!Run(std::string("UPDATE ") + kind.table + " SET ETA=" + QuotedDate(eta) + " " +
             " WHERE (ETA IS NULL OR ETA < " + QuotedDate(sentDate) + ") AND " + kind.keyColumn + "=" + key))
        return false;
    // The text "NULL" is not empty, so a freight entry that is no number clears the trips' count,
    // while an empty freightSql skips the update.
    if (!freightSql.empty() &&
        !Run("UPDATE tblCarrierTrips SET FreightChargeUnitCount=" + freightSql + " FROM " + kind.tripView + " vCP " +
             " WHERE tblCarrierTrips.CarrierTripXID = vCP.CarrierTripXID " + " AND ProcessXID = " + key))
        return false;
    if (kind.closesSupplierOrder && stockgen::QORLinked_SM_PK() &&
        !Run("UPDATE tblOrders SET OrderStatusStr='P'  WHERE AssocSaleXID =" + key))
        return false;
    // The returned text is dropped here. A statement that fails inside is caught later, by the
    // NoneFailed check in SendRecord. The freight count is stored by now, so a calculation that
    // reads it gets the new one.
    kind.recalcCosts(id, kSendCalcPoint);
    // Sending again replaces the earlier container rows.
    if (!Run(std::string("DELETE FROM tblPackTrack ") + " WHERE AssocProcessTypeStr=" + sql::Text(kind.processType) +
             " " + " AND AssocProcessXID=" + key))
        return false;
    // With an empty list the earlier rows are still gone and no new ones take their place.
    for (const SentContainer& container : containers)
        if (!WritePackTrack(kind, id, container)) return false;
    // Last, as when a pallet is sold: the packers' open-pallet marker loses the closed pallets
    // that an earlier look had to pass over (see ForgetPalletIfClosed).
    return Run("SELECT ForgetClosedPallets()");
}

}  // namespace

// The finite check keeps an infinite or not-a-number value out of the SQL; such a text gives NULL,
// as "abc" does.
std::string FreightSql(const std::string& freightText) {
    double spaces = 0;
    return ParseNumberText(freightText, spaces) && std::isfinite(spaces) ? sql::Number(spaces) : sql::kNull;
}

// True comes only from Commit, so a refused commit also counts as not sent.
bool SendRecord(const SendKind& kind, const std::string& id, const DateValue& sentDate, const std::string& freightSql,
                const std::vector<SentContainer>& containers) {
    // The cost routines report a refused statement and go on, but the send is kept only when
    // no statement of it failed: the first failure ends it.
    DbTransaction tx(DbTransaction::StatementFailure::EndsTheWork);
    if (!tx.IsOpen()) return false;
    // Both checks are needed: WriteSend answers for the statements whose results it tests,
    // NoneFailed also for those of the cost routines. Returning here skips the commit.
    if (!WriteSend(kind, id, sentDate, freightSql, containers) || !tx.NoneFailed()) return false;
    return tx.Commit();
}

}  // namespace ostrel::stock
