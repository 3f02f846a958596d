// The pallets of a consignment or transfer, its unconfirmed ones, and the stock that could
// still be added, each as a list of ItemXIDs for the pallet list screens.

#include "foundation/db/gen2_sql_runners.h"
#include "stock/app/lookup_values.h"
#include "stock/app/membership.h"
#include "stock/app/screens.h"

namespace ostrel::stock {
namespace {

// Fixes the separator in one place, so that every list has the form the pallet screens are given.
std::string PalletList(const std::string& sql) { return gen2::SQLRecsToDelimStr(sql, "", ", ", false); }

}  // namespace

std::string GetSalePalletList(const std::string& saleXID) {
    // A pallet has a row for each of its summaries in the consignment; DISTINCT lists it once.
    return PalletList(std::string("SELECT DISTINCT ItemXID ") + " FROM tblSummSales, tblSummItems " +
                      " WHERE tblSummSales.SummaryXID=tblSummItems.SummaryXID " +
                      " AND tblSummSales.SaleXID=" + IdSql(saleXID) + " ORDER BY ItemXID");
}

std::string GetStockTransferPalletList(const std::string& stockTransferXID) {
    return PalletList(std::string("SELECT DISTINCT ItemXID ") + " FROM tblItemsStockTransfer " +
                      " WHERE StockTransferXID=" + IdSql(stockTransferXID) + " ORDER BY ItemXID");
}

std::string GetSaleUnconfirmedPalletList(const std::string& saleXID) {
    // One unpicked summary is enough: a pallet with one summary at 1 and another at 0 is listed,
    // and it leaves the list only when both are 1.
    return PalletList(std::string("SELECT DISTINCT ItemXID ") + " FROM tblSummSales, tblSummItems, tblSummProduce " +
                      " WHERE tblSummSales.SummaryXID=tblSummItems.SummaryXID " +
                      " AND tblSummProduce.SummaryXID=tblSummItems.SummaryXID " +
                      " AND tblSummProduce.IsSalePicked=0 " + " AND tblSummSales.SaleXID=" + IdSql(saleXID) +
                      " ORDER BY ItemXID");
}

std::string GetStockTransferUnconfirmedPalletList(const std::string& stockTransferXID) {
    // The transfer table knows whole pallets only, so the flags are reached through tblSummItems.
    // ItemXID is in both tables and has to be qualified.
    return PalletList(std::string("SELECT DISTINCT tblItemsStockTransfer.ItemXID ") +
                      " FROM tblItemsStockTransfer, tblSummItems, tblSummProduce " +
                      " WHERE tblItemsStockTransfer.ItemXID=tblSummItems.ItemXID " +
                      " AND tblSummProduce.SummaryXID=tblSummItems.SummaryXID " +
                      " AND tblSummProduce.IsSalePicked=0 " + " AND tblItemsStockTransfer.StockTransferXID=" +
                      IdSql(stockTransferXID) + " ORDER BY tblItemsStockTransfer.ItemXID");
}

std::string GetUnallocatedPalletList() {
    // IsSold is tested for each summary, so a pallet with some summaries sold and one unsold still
    // appears.
    std::string sql =
        std::string("SELECT DISTINCT tblItems.ItemXID ") + " FROM tblProduce, tblSummProduce, tblSummItems, tblItems " +
        " WHERE tblSummProduce.SummaryXID=tblSummItems.SummaryXID " + " AND tblSummItems.ItemXID=tblItems.ItemXID " +
        " AND tblSummProduce.ProduceXID=tblProduce.ProduceXID " + " AND left(tblProduce.ProductTypeStr,1) = 'P' " +
        " AND tblItems.ItemStatusStr IN ('PCP','PCB') " + " AND tblSummProduce.IsSold=0";
    if (!CurrentSaleMode.empty()) {
        // An empty variety would become NULL in IdSql and match nothing, so the condition is added
        // only when a variety is set.
        if (!CurrentSaleVarietyID.empty()) sql += " AND VarietyID = " + IdSql(CurrentSaleVarietyID);
        // The variety condition alone would let a mixed pallet in through its one matching row. A
        // pallet with varieties 3 and 5 counts 2 and is left out; one with two rows of variety 3
        // counts 1 and stays.
        sql += std::string(" AND tblItems.ItemXID NOT IN ( ") + " SELECT vIPL.ItemXID " +
               " FROM v_Item_ProduceLink vIPL " + " GROUP BY vIPL.ItemXID " +
               " HAVING Count(DISTINCT vIPL.VarietyID) > 1) ";
    }
    // The order is added last because the conditions above extend the WHERE clause.
    return PalletList(sql + " ORDER BY tblItems.ItemXID");
}

}  // namespace ostrel::stock
