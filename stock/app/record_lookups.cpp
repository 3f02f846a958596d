// Describing and counting consignments and transfers: their variety, orders, description
// line, number of pallets and report address.

#include "stock/app/lookup_values.h"
#include "stock/app/stock_lookups.h"

namespace ostrel::stock {
namespace {

// The address a consignment's or transfer's first stored summary stands at.
constexpr int32_t kNoAddress = 1;

// Tells two cases apart: a query that falls back gives kNoAddress, while an address that comes
// back as empty text gives 0. Other text must start with a number that fits an int, since
// std::stoi throws otherwise.
int32_t AddressOr(const std::string& sql) {
    const std::string text = TextOr(sql, std::to_string(kNoAddress));
    return text.empty() ? 0 : std::stoi(text);
}

}  // namespace

// Only a consignment with a mode is given a variety; for an empty mode the answer is "" without a
// query. When several varieties are linked, the lowest VarietyID comes first, so the result does
// not show that the consignment holds just one.
std::string GetSaleVarietyID(const std::string& saleXID, const std::string& saleMode) {
    if (saleMode.empty()) return "";
    return TextOr(std::string("SELECT VarietyID ") + " FROM v_Sale_ProduceLink " +
                      " WHERE SaleXID = " + IdSql(saleXID) + " ORDER BY VarietyID",
                  "");
}

// More than one order may name the same consignment; the sort makes the choice repeatable, lowest
// OrderXID first.
std::string GetOrderXIDFromSaleXID(const std::string& saleXID) {
    return TextOr(std::string("SELECT OrderXID ") + " FROM tblOrders " + " WHERE AssocSaleXID = " + IdSql(saleXID) +
                      " ORDER BY OrderXID",
                  "");
}

// Second step from a consignment to its buyer order: the OrderXID comes from
// GetOrderXIDFromSaleXID, whose "" for no order the caller has to handle before coming here.
std::string GetBuyerOrderXIDFromOrderXID(const std::string& orderXID) {
    return TextOr(std::string("SELECT _BuyerOrderXID ") + " FROM tblOrders " + " WHERE OrderXID = " + IdSql(orderXID),
                  "");
}

// A record whose place is not on file is still named by its reference: the refusals that
// name the record holding a pallet say which it is.
std::string GetSaleDescription(const std::string& saleXID) {
    // Joining text with a null gives null, so the coalesce drops the whole bracket when either
    // part is missing: "S12 (Depot North)" becomes "S12" if only the locality is null.
    return TextOr(std::string("SELECT SaleRef || coalesce(' (' || ToFPDesc || ' ' || ToFPLocality || ')', '') ") +
                      " FROM v_Sale_VitalData vSV " + " WHERE SaleXID = " + IdSql(saleXID),
                  "");
}

// The bracket follows the same null rule as in GetSaleDescription.
std::string GetTransferDescription(const std::string& stockTransferXID) {
    return TextOr(std::string("SELECT TransferRef || coalesce(' (' || ToFPDesc || ' ' || ToFPLocality || ')', '') ") +
                      " FROM v_StockTransfer_VitalData vSV " + " WHERE StockTransferXID = " + IdSql(stockTransferXID),
                  "");
}

// DISTINCT is needed because the join gives a row for each summary: a pallet with three summaries
// on the consignment counts once. An empty ID is answered with 0 before any SQL is built.
int64_t GetSalePalletCount(const std::string& saleXID) {
    if (saleXID.empty()) return 0;
    return WholeOr(std::string("SELECT count(distinct ItemXID) ") + " FROM tblSummSales, tblSummItems " +
                       " WHERE tblSummSales.SummaryXID=tblSummItems.SummaryXID " +
                       " AND tblSummSales.SaleXID=" + IdSql(saleXID),
                   0);
}

// Counts from the table linking items to transfers, so a pallet needs no summary to be counted
// here, unlike in GetSalePalletCount.
int64_t GetTransferPalletCount(const std::string& stockTransferXID) {
    if (stockTransferXID.empty()) return 0;
    return WholeOr(std::string("SELECT count(distinct ItemXID) ") + " FROM tblItemsStockTransfer " +
                       " WHERE StockTransferXID=" + IdSql(stockTransferXID),
                   0);
}

// One address stands for the whole consignment: that of its lowest SummaryXID with a known
// location, even if its pallets stand at several.
int32_t GetSaleLocationAddressID(const std::string& saleXID) {
    return AddressOr(std::string("SELECT tblLocations.LocationAddressID ") +
                     " FROM tblLocations, tblSummLocation, tblSummSales " +
                     " WHERE tblSummLocation.SummaryXID = tblSummSales.SummaryXID " +
                     " AND tblSummLocation.LocationID = tblLocations.LocationID " + " AND SaleXID=" + IdSql(saleXID) +
                     " ORDER BY tblSummSales.SummaryXID");
}

// Transfers are linked to items and not to summaries, so the path to a location runs through
// tblSummItems, one join more than for a consignment.
int32_t GetTransferLocationAddressID(const std::string& stockTransferXID) {
    return AddressOr(std::string("SELECT tblLocations.LocationAddressID ") +
                     " FROM tblLocations, tblSummLocation, tblSummItems, tblItemsStockTransfer " +
                     " WHERE tblSummLocation.SummaryXID = tblSummItems.SummaryXID " +
                     " AND tblSummLocation.LocationID = tblLocations.LocationID " +
                     " AND tblSummItems.ItemXID = tblItemsStockTransfer.ItemXID " +
                     " AND StockTransferXID=" + IdSql(stockTransferXID) + " ORDER BY tblSummItems.SummaryXID");
}

}  // namespace ostrel::stock
