#pragma once
// Which pallets (and packed bins) a consignment or stock transfer holds. A consignment holds
// a pallet's summaries (tblSummSales, and tblSummOrders when tied to a buyer order line); a
// transfer holds whole pallets (tblItemsStockTransfer). Both mark the pallet's summaries in
// tblSummProduce: IsSold while held, IsSalePicked once confirmed as loaded.
//
// Each write runs its statements in one transaction, so a refused statement leaves nothing
// half done, and answers whether it was kept. Identifiers travel as decimal texts.

#include <string>

namespace ostrel::stock {

// ---- writes

// A pallet is in one record at most, and a sent record is read, never changed: every write
// below is refused, writing nothing, when the record was sent, and the writes of a pallet
// that the record does not hold (or, adding, that another record holds) too.

// Marks the pallet's summaries (unconfirmed again when already here) and links them to the
// consignment. Refused while another consignment or a transfer holds the pallet: of two
// terminals adding one pallet at once, the second waits for the first and is refused.
bool AddPalletToSale(const std::string& saleXID, const std::string& itemXID);
// Ties the pallet's summaries to a buyer order line; writes nothing (and answers true) unless
// the consignment is not a repack one and buyer orders come into play.
bool AddPalletToBuyerOrder(const std::string& buyerOrderXID, const std::string& buyerOrderProduceXID,
                           const std::string& suppOrderXID, const std::string& itemXID);
// The transfer twin of AddPalletToSale.
bool AddPalletToStockTransfer(const std::string& stockTransferXID, const std::string& itemXID);
// The pallet leaves this record; its flags are cleared once no record holds it.
bool RemovePalletFromSale(const std::string& saleXID, const std::string& itemXID);
bool RemovePalletFromStockTransfer(const std::string& stockTransferXID, const std::string& itemXID);
// Confirming and unconfirming the pallet of this record.
bool ConfirmSalePallet(const std::string& saleXID, const std::string& itemXID);
bool UnconfirmSalePallet(const std::string& saleXID, const std::string& itemXID);
bool ConfirmPalletInTransfer(const std::string& stockTransferXID, const std::string& itemXID);
bool UnconfirmPalletInTransfer(const std::string& stockTransferXID, const std::string& itemXID);
// The flags alone, whichever record holds the pallet: for a write that has made sure of it.
bool ConfirmTransferPallet(const std::string& itemXID);
bool UnconfirmTransferPallet(const std::string& itemXID);

// ---- pallet lists: ItemXIDs joined with ", ", empty when none

std::string GetSalePalletList(const std::string& saleXID);
std::string GetStockTransferPalletList(const std::string& stockTransferXID);
// A pallet is unconfirmed while any of its summaries is.
std::string GetSaleUnconfirmedPalletList(const std::string& saleXID);
std::string GetStockTransferUnconfirmedPalletList(const std::string& stockTransferXID);
// Packed pallets and bins with unsold packed produce; for a repack consignment (the current
// consignment's mode set) only single-variety ones, of its variety when it has one.
std::string GetUnallocatedPalletList();

// ---- description columns

// The produce list, the list with quantities (each cut to 498 characters) and, for a
// consignment, whether weights are still to be entered.
void MaintainSaleProduceDNColumns(const std::string& saleXID);
void MaintainStockTransferProduceDNColumns(const std::string& stockTransferXID);

}  // namespace ostrel::stock
