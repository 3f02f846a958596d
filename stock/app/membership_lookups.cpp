// Which consignment or transfer holds a pallet, its reference with the receiver, and whether
// the pallet is confirmed as loaded.

#include "foundation/db/gen2_sql_runners.h"
#include "stock/app/lookup_values.h"
#include "stock/app/stock_lookups.h"

namespace ostrel::stock {
namespace {

// The caller supplies the start of the SELECT. The order makes the lowest SaleXID the answer if
// several rows match.
std::string SaleOfItem(const std::string& select, const std::string& itemXID, const std::string& whenNone) {
    return TextOr(select + " FROM tblSummSales, tblSummItems " +
                      " WHERE tblSummSales.SummaryXID=tblSummItems.SummaryXID " +
                      " AND tblSummItems.ItemXID=" + IdSql(itemXID) + " ORDER BY SaleXID",
                  whenNone);
}

std::string TransferOfItem(const std::string& select, const std::string& itemXID, const std::string& whenNone) {
    return TextOr(
        select + " FROM tblItemsStockTransfer " + " WHERE ItemXID=" + IdSql(itemXID) + " ORDER BY StockTransferXID",
        whenNone);
}

// The summary with the lowest SummaryXID answers for the whole pallet; MarkPalletSummaries writes
// its flags to all summaries of a pallet in one statement.
bool FirstSummaryPicked(const std::string& itemXID) {
    const Variant value =
        gen2::ReturnRec(std::string("SELECT IsSalePicked ") + " FROM tblSummProduce, tblSummItems " +
                        " WHERE tblSummProduce.SummaryXID=tblSummItems.SummaryXID " +
                        " AND tblSummItems.ItemXID=" + IdSql(itemXID) + " ORDER BY tblSummItems.SummaryXID");
    // Null means no summary was found and Empty that the statement was refused; both count as not
    // confirmed.
    return !value.IsNull() && !value.IsEmpty() && value.ToBool();
}

}  // namespace

// Answers "-1" when no consignment holds the pallet and empty text when the read failed, so
// callers can tell the two apart.
std::string GetSaleXIDFromItemXID(const std::string& itemXID) {
    return SaleOfItem("SELECT DISTINCT SaleXID ", itemXID, "-1");
}

// The same lookup, but with "0" for no consignment; a caller must test for the value of the
// function it uses.
std::string FindSaleXIDForItem(const std::string& itemXID) { return SaleOfItem("SELECT SaleXID ", itemXID, "0"); }

std::string GetStockTransferXIDFromItemXID(const std::string& itemXID) {
    return TransferOfItem("SELECT DISTINCT StockTransferXID ", itemXID, "-1");
}

std::string FindStockTransferXIDForItem(const std::string& itemXID) {
    return TransferOfItem("SELECT StockTransferXID ", itemXID, "0");
}

// A holder that could not be read (reported) gives the empty text, not "none".
std::string GetSaleRefAndBuyer(const std::string& itemXID) {
    const std::string sale = GetSaleXIDFromItemXID(itemXID);
    // Passed on, the empty text would become NULL in IdSql, match no row and come out as "(No
    // Cons)".
    if (sale.empty()) return "";
    // For a pallet without a consignment sale is "-1", which IdSql accepts as a number; the query
    // then finds no row and the default is returned. The inner join gives the default as well when
    // the receiver is not in tblEntities.
    return TextOr(std::string("SELECT SaleRef || ' - ' || tblEntities.EntityRef ") + "FROM tblSales " +
                      "INNER JOIN tblEntities ON tblSales.ToEntityID = tblEntities.EntityID " +
                      "WHERE tblSales.SaleXID=" + IdSql(sale),
                  "(No Cons)");
}

// Works as GetSaleRefAndBuyer does, with the same early return for a failed read.
std::string GetTransferRefAndReceiver(const std::string& itemXID) {
    const std::string transfer = GetStockTransferXIDFromItemXID(itemXID);
    if (transfer.empty()) return "";
    return TextOr(std::string("SELECT TransferRef || ' - ' || tblEntities.EntityRef ") + "FROM tblStockTransfer " +
                      "INNER JOIN tblEntities ON tblStockTransfer.ToEntityID = tblEntities.EntityID " +
                      "WHERE tblStockTransfer.StockTransferXID=" + IdSql(transfer),
                  "(No Transfer)");
}

// The flag lies on the pallet's summaries and not on its link to a record, so the record's
// identifier plays no part and both kinds share one lookup.
bool IsSalePalletConfirmed(const std::string&, const std::string& itemXID) { return FirstSummaryPicked(itemXID); }

bool IsTransferPalletConfirmed(const std::string&, const std::string& itemXID) { return FirstSummaryPicked(itemXID); }

}  // namespace ostrel::stock
