#pragma once
// The small database routines the stock-control screens share: which pallet or bin a label or
// typed code names, where a pallet stands and moving it to a bay, which consignment or
// transfer holds a pallet, descriptions and counts of consignments and transfers, and the
// travel days of their carrier legs. Identifiers travel as decimal texts; a missing row gives
// the routine's default, a refused statement (reported by the runner) the empty text or 0.

#include <cstdint>
#include <string>

#include "foundation/values/variant.h"

namespace ostrel::stock {

// ---- finding a pallet or bin

// The item of a pallet or bin label (raw bins too unless packedOnly); empty when none. Text that
// is no label of its layout's form is a packed pallet's or bin's own number, typed.
std::string ItemXIDFromBarcode(const std::string& label, bool packedOnly);
// The pallet or bin number that an entry names: its label's, or the text that is no label of
// its layout's form as it stands.
std::string PackNumberOfEntry(const std::string& entry);
// The item of a typed pallet or bin number: kind "P" (any case) packed, else raw bins.
std::string ItemXIDFromRef(const std::string& code, const std::string& kind);
// Not mixed, and of the variety when one is given.
bool ItemIsSingleVariety(const std::string& itemXID, const std::string& varietyID);

// ---- where a pallet stands

// The consignment mark ("", "!", "!!") followed by the bay's full reference, or "-".
std::string Find_Pallets(const std::string& itemXID);
// Moves every summary of the item to the bay; the number of items then in the bay, -1 when
// the move did not run.
int64_t cmdMove_Click(const std::string& bayID, const std::string& itemXID);

// ---- the consignment or transfer of a pallet

std::string GetSaleXIDFromItemXID(const std::string& itemXID);           // "-1" when none
std::string GetStockTransferXIDFromItemXID(const std::string& itemXID);  // "-1" when none
std::string FindSaleXIDForItem(const std::string& itemXID);              // "0" when none
std::string FindStockTransferXIDForItem(const std::string& itemXID);     // "0" when none
std::string GetSaleRefAndBuyer(const std::string& itemXID);              // "(No Cons)"
std::string GetTransferRefAndReceiver(const std::string& itemXID);       // "(No Transfer)"
// The first argument is not read: the pallet's first summary decides.
bool IsSalePalletConfirmed(const std::string& saleXID, const std::string& itemXID);
bool IsTransferPalletConfirmed(const std::string& stockTransferXID, const std::string& itemXID);

// ---- consignments and transfers

std::string GetSaleVarietyID(const std::string& saleXID, const std::string& saleMode);
std::string GetOrderXIDFromSaleXID(const std::string& saleXID);
std::string GetBuyerOrderXIDFromOrderXID(const std::string& orderXID);
std::string GetSaleDescription(const std::string& saleXID);
std::string GetTransferDescription(const std::string& stockTransferXID);
int64_t GetSalePalletCount(const std::string& saleXID);
int64_t GetTransferPalletCount(const std::string& stockTransferXID);
int32_t GetSaleLocationAddressID(const std::string& saleXID);
int32_t GetTransferLocationAddressID(const std::string& stockTransferXID);

// The days of travel of the visible carrier legs of a consignment or transfer, leaving out
// the trip excludeTrip (Null or empty: none); -1 when no leg counts.
int64_t TotalDaysTravelForConsignment(const Variant& saleXID, const Variant& excludeTrip = Variant::Null());
int64_t TotalDaysTravelForTransfer(const Variant& stockTransferXID, const Variant& excludeTrip = Variant::Null());

}  // namespace ostrel::stock
