/*
 * Performs the locked checks and flag updates from which a membership write is put together. A
 * write first calls ClaimPallet to add a pallet, or PalletHeldBy to work on one already there;
 * both lock the record and then the item row, and what they found stays true only while the
 * transaction holds those locks. The flag updates and ForgetPalletIfClosed check no record's
 * status themselves, so they belong after that step. The two sent-state lookups take no lock and
 * only report.
 */
#include "stock/app/membership_steps.h"

#include "foundation/db/gen2_sql_runners.h"
#include "foundation/db/sql_literal.h"
#include "stock/app/lookup_values.h"

namespace ostrel::stock {
namespace {

struct RecordTable {
    const char* table;
    const char* key;
    const char* ref;
};

// Lets one body serve both kinds. The names go into the SQL as they are, so they must remain
// constants.
RecordTable TableOf(RecordKind kind) {
    return kind == RecordKind::Sale ? RecordTable{"tblSales", "SaleXID", "SaleRef"}
                                    : RecordTable{"tblStockTransfer", "StockTransferXID", "TransferRef"};
}

// The records holding the item, of both kinds, leaving out the given record (none when the
// kind's key is empty).
std::string HoldersSql(const std::string& item, const std::string& notSale, const std::string& notTransfer) {
    // The identifiers must have been through IdSql. With item 7 and notSale 12 this finds any
    // other consignment holding 7 and every transfer holding it.
    return "SELECT 1 FROM tblSummSales, tblSummItems WHERE tblSummSales.SummaryXID = tblSummItems.SummaryXID "
           " AND tblSummItems.ItemXID = " +
           item + (notSale.empty() ? "" : " AND tblSummSales.SaleXID <> " + notSale) +
           " UNION ALL SELECT 1 FROM tblItemsStockTransfer WHERE ItemXID = " + item +
           (notTransfer.empty() ? "" : " AND StockTransferXID <> " + notTransfer);
}

// Locks the unsent record and then the item row.
bool LockRecordAndPallet(RecordKind kind, const std::string& recordXID, const std::string& itemXID) {
    // The record comes first in both callers; one fixed order keeps two terminals from each
    // waiting for the other's lock here.
    if (!RecordOpenForWork(kind, recordXID)) return false;
    return !gen2::ReturnRec("SELECT ItemXID FROM tblItems WHERE ItemXID = " + IdSql(itemXID) + " FOR UPDATE").IsEmpty();
}

}  // namespace

bool RecordOpenForWork(RecordKind kind, const std::string& recordXID) {
    const RecordTable t = TableOf(kind);
    // IS DISTINCT FROM keeps a record whose status is NULL open, where <> would drop it. FOR SHARE
    // lets several terminals load the same record at once.
    const Variant open = gen2::ReturnRec(std::string("SELECT 1 FROM ") + t.table + " WHERE " + t.key + " = " +
                                         IdSql(recordXID) + " AND TransportStatusStr IS DISTINCT FROM 'S' FOR SHARE");
    return !open.IsEmpty() && !open.IsNull();
}

std::string RecordSentState(RecordKind kind, const std::string& recordXID) {
    const RecordTable t = TableOf(kind);
    // A NULL status falls to ELSE and a missing record to the default, which leaves empty text for
    // a failed read alone.
    return TextOr(std::string("SELECT CASE WHEN TransportStatusStr = 'S' THEN 'S' ELSE '-' END FROM ") + t.table +
                      " WHERE " + t.key + " = " + IdSql(recordXID),
                  "-");
}

std::string RecordOfRefSentState(RecordKind kind, const std::string& ref) {
    if (ref.find('\0') != std::string::npos) return "-";  // names no record
    const RecordTable t = TableOf(kind);
    // The reference is not taken to be unique: one sent record among several is enough.
    return TextOr(std::string("SELECT 'S' FROM ") + t.table + " WHERE " + t.ref + " = " + sql::Text(ref) +
                      " AND TransportStatusStr = 'S' LIMIT 1",
                  "-");
}

bool ClaimPallet(RecordKind kind, const std::string& recordXID, const std::string& itemXID) {
    // This also stops a malformed record identifier: IdSql makes it NULL, and "= NULL" matches no
    // row to lock.
    if (!LockRecordAndPallet(kind, recordXID, itemXID)) return false;
    // Read after the locks: a statement of its own sees what the other terminal committed.
    const std::string record = IdSql(recordXID);
    // The record itself is left out, so a pallet it already holds can be claimed again.
    const std::string sql =
        kind == RecordKind::Sale ? HoldersSql(IdSql(itemXID), record, "") : HoldersSql(IdSql(itemXID), "", record);
    // Only Null, no other holder, means free. A refused statement gives Empty and so answers
    // false.
    return gen2::ReturnRec(sql + " LIMIT 1").IsNull();
}

bool PalletHeldBy(RecordKind kind, const std::string& recordXID, const std::string& itemXID) {
    if (!LockRecordAndPallet(kind, recordXID, itemXID)) return false;
    const std::string item = IdSql(itemXID);
    const std::string record = IdSql(recordXID);
    const Variant held = gen2::ReturnRec(
        kind == RecordKind::Sale
            ? "SELECT 1 FROM tblSummSales, tblSummItems WHERE tblSummSales.SummaryXID = tblSummItems.SummaryXID "
              " AND tblSummItems.ItemXID = " +
                  item + " AND tblSummSales.SaleXID = " + record + " LIMIT 1"
            : "SELECT 1 FROM tblItemsStockTransfer WHERE ItemXID = " + item + " AND StockTransferXID = " + record);
    // Here a row must be found, so Null and Empty both mean no.
    return !held.IsEmpty() && !held.IsNull();
}

bool MarkPalletSummaries(const std::string& itemXID, const std::string& flags) {
    // The flags text becomes part of the statement unchanged, so callers must pass fixed column
    // assignments.
    return gen2::ODBC_RunSQL("UPDATE tblSummProduce SET " + flags + " FROM tblSummItems " +
                             " WHERE tblSummProduce.SummaryXID=tblSummItems.SummaryXID " +
                             " AND tblSummItems.ItemXID=" + IdSql(itemXID));
}

bool ClearPalletFlagsIfFree(const std::string& itemXID) {
    const std::string item = IdSql(itemXID);
    // Nothing is left out of the holders, so the calling record counts too: its own link must be
    // deleted first, or the flags stay set.
    return gen2::ODBC_RunSQL(
        "UPDATE tblSummProduce SET IsSold = 0, IsSalePicked = 0 FROM tblSummItems "
        " WHERE tblSummProduce.SummaryXID = tblSummItems.SummaryXID "
        " AND tblSummItems.ItemXID = " +
        item + " AND NOT EXISTS (" + HoldersSql(item, "", "") + ")");
}

bool ForgetPalletIfClosed(const std::string& itemXID) {
    return gen2::ODBC_RunSQL("SELECT ForgetClosedPallet(" + IdSql(itemXID) + ")");
}

}  // namespace ostrel::stock
