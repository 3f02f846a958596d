// A consignment's pallets: adding, tying to a buyer order line, removing, confirming.

#include "foundation/db/gen2_sql_runners.h"
#include "foundation/db/transaction.h"
#include "stock/app/lookup_values.h"
#include "stock/app/membership.h"
#include "stock/app/membership_steps.h"
#include "stock/app/screens.h"
#include "stock/legacy/owner_flags.h"

namespace ostrel::stock {

// Puts a pallet on a consignment in one transaction. The steps are chained with &&, so the first
// one that fails stops the rest and makes the work answer false. The claim comes first, so no flag
// or row is written for a pallet that could not be claimed. The sale's number also goes in as
// SaleSplitXID (sale 100000 is written with split 100000), and the NOT IN keeps a repeated add
// from inserting a summary twice.
bool AddPalletToSale(const std::string& saleXID, const std::string& itemXID) {
    const std::string sale = IdSql(saleXID);
    const std::string item = IdSql(itemXID);
    return RunInTransaction([&] {
        return ClaimPallet(RecordKind::Sale, saleXID, itemXID) &&
               MarkPalletSummaries(itemXID, "IsSold = 1, IsSalePicked = 0 ") &&
               gen2::ODBC_RunSQL(std::string("INSERT INTO tblSummSales (SaleXID, SaleSplitXID, SummaryXID) ") +
                                 " SELECT " + sale + "," + sale + ",SummaryXID " + " FROM tblSummItems " +
                                 " WHERE ItemXID = " + item +
                                 " AND SummaryXID NOT IN (SELECT tblSummSales.SummaryXID FROM tblSummSales, "
                                 "tblSummItems " +
                                 " WHERE SaleXID=" + sale + " AND ItemXID=" + item + ") ") &&
               ForgetPalletIfClosed(itemXID);
    });
}

bool AddPalletToBuyerOrder(const std::string& buyerOrderXID, const std::string& buyerOrderProduceXID,
                           const std::string& suppOrderXID, const std::string& itemXID) {
    // True here means nothing needed writing, not that rows exist. The mode comes from the
    // process-wide state rather than an argument, so the right consignment must be current before
    // the call.
    if (!CurrentSaleMode.empty() || !stockgen::QORLinked_SM_PK()) return true;
    const std::string item = IdSql(itemXID);
    // The NOT IN looks at the pallet's order rows for whichever order line, so a summary already
    // tied to one keeps that tie and gets no second row.
    return gen2::ODBC_RunSQL(
        std::string("INSERT INTO tblSummOrders (SummaryXID, BuyerOrderProduceXID, SuppOrderXID, _BuyerOrderXID) ") +
        " SELECT tblSummItems.SummaryXID, " + IdSql(buyerOrderProduceXID) + "," + IdSql(suppOrderXID) + "," +
        IdSql(buyerOrderXID) + " FROM tblSummItems " + " WHERE ItemXID = " + item +
        " AND SummaryXID NOT IN (SELECT tblSummOrders.SummaryXID FROM tblSummOrders, tblSummItems " +
        " WHERE tblSummOrders.SummaryXID = tblSummItems.SummaryXID " + " AND ItemXID=" + item + ") ");
}

bool RemovePalletFromSale(const std::string& saleXID, const std::string& itemXID) {
    const std::string item = IdSql(itemXID);
    return RunInTransaction([&] {
        // This check guards the second delete as well: that one selects by pallet alone, so
        // without it a wrong saleXID would still strip the pallet's order rows.
        if (!PalletHeldBy(RecordKind::Sale, saleXID, itemXID)) return false;
        if (!gen2::ODBC_RunSQL(std::string("DELETE FROM tblSummSales ") + " USING tblSummItems " +
                               " WHERE tblSummSales.SummaryXID = tblSummItems.SummaryXID " + " AND ItemXID = " + item +
                               " AND tblSummSales.SaleXID = " + IdSql(saleXID)))
            return false;
        if (stockgen::QORLinked_SM_PK() &&
            !gen2::ODBC_RunSQL(std::string("DELETE FROM tblSummOrders ") + " USING tblSummItems " +
                               " WHERE tblSummOrders.SummaryXID = tblSummItems.SummaryXID " + " AND ItemXID = " + item))
            return false;
        // Comes after the deletes, so whatever it reads no longer includes the rows just removed.
        return ClearPalletFlagsIfFree(itemXID);
    });
}

// The confirming routine takes only the pallet, so the check before it is the one place where
// saleXID counts. Both run in one transaction, and a pallet the sale does not hold is left
// untouched.
bool ConfirmSalePallet(const std::string& saleXID, const std::string& itemXID) {
    return RunInTransaction(
        [&] { return PalletHeldBy(RecordKind::Sale, saleXID, itemXID) && ConfirmTransferPallet(itemXID); });
}

bool UnconfirmSalePallet(const std::string& saleXID, const std::string& itemXID) {
    return RunInTransaction(
        [&] { return PalletHeldBy(RecordKind::Sale, saleXID, itemXID) && UnconfirmTransferPallet(itemXID); });
}

}  // namespace ostrel::stock
