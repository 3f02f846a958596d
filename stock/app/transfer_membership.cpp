// A stock transfer's pallets: adding and removing whole pallets; confirming a pallet as
// loaded, which the consignment side shares.

#include "foundation/db/gen2_sql_runners.h"
#include "foundation/db/transaction.h"
#include "stock/app/lookup_values.h"
#include "stock/app/membership.h"
#include "stock/app/membership_steps.h"

namespace ostrel::stock {
// The steps are chained with &&, so the first one to fail skips the rest and makes the
// transaction's result false. The claim comes first: a pallet that cannot be claimed has no flags
// changed and gets no row.
bool AddPalletToStockTransfer(const std::string& stockTransferXID, const std::string& itemXID) {
    const std::string transfer = IdSql(stockTransferXID);
    const std::string item = IdSql(itemXID);
    return RunInTransaction([&] {
        return ClaimPallet(RecordKind::Transfer, stockTransferXID, itemXID) &&
               MarkPalletSummaries(itemXID, "IsSold = 1, IsSalePicked = 0 ") &&
               gen2::ODBC_RunSQL(std::string("INSERT INTO tblItemsStockTransfer (StockTransferXID, ItemXID) ") +
                                 " SELECT " + transfer + ", ItemXID " + " FROM tblItems " + " WHERE ItemXID = " + item +
                                 " AND ItemXID NOT IN (SELECT tSIT.ItemXID FROM tblItemsStockTransfer tSIT " +
                                 " WHERE tSIT.StockTransferXID=" + transfer + " AND tSIT.ItemXID=" + item + ") ") &&
               ForgetPalletIfClosed(itemXID);
    });
}

// The pallet must be held by this very transfer before anything is deleted. The flags step is
// given only the pallet, so it runs after the row is gone.
bool RemovePalletFromStockTransfer(const std::string& stockTransferXID, const std::string& itemXID) {
    return RunInTransaction([&] {
        return PalletHeldBy(RecordKind::Transfer, stockTransferXID, itemXID) &&
               gen2::ODBC_RunSQL("DELETE FROM tblItemsStockTransfer WHERE ItemXID = " + IdSql(itemXID) +
                                 " AND StockTransferXID = " + IdSql(stockTransferXID)) &&
               ClearPalletFlagsIfFree(itemXID);
    });
}

// The flag update below knows the pallet but not the transfer, so the held check is what ties the
// confirmation to this transfer.
bool ConfirmPalletInTransfer(const std::string& stockTransferXID, const std::string& itemXID) {
    return RunInTransaction([&] {
        return PalletHeldBy(RecordKind::Transfer, stockTransferXID, itemXID) && ConfirmTransferPallet(itemXID);
    });
}

bool UnconfirmPalletInTransfer(const std::string& stockTransferXID, const std::string& itemXID) {
    return RunInTransaction([&] {
        return PalletHeldBy(RecordKind::Transfer, stockTransferXID, itemXID) && UnconfirmTransferPallet(itemXID);
    });
}

// Checks no holder and opens no transaction itself; a caller that needs either must provide it, as
// ConfirmPalletInTransfer does.
bool ConfirmTransferPallet(const std::string& itemXID) { return MarkPalletSummaries(itemXID, "IsSalePicked=1 "); }

// Only the picked flag is reset and IsSold is left alone, so a pallet at 1/1 returns to 1/0, still
// on its transfer.
bool UnconfirmTransferPallet(const std::string& itemXID) { return MarkPalletSummaries(itemXID, "IsSalePicked=0 "); }

}  // namespace ostrel::stock
