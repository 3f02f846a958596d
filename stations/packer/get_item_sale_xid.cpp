/*
 * Finds an item's sale through the summaries the two tables share. DISTINCT folds several
 * summaries on one sale into one row, and Null becomes an empty string.
 */
#include "foundation/db/gendb.h"
#include "foundation/db/sql_literal.h"
#include "foundation/values/helpers.h"
#include "stations/packer/packer_screens.h"

namespace ostrel::packer {

std::string GetItemSaleXID(const std::string& itemID) {
    return nz(ReturnRec("SELECT DISTINCT SaleXID  FROM tblSummSales, tblSummItems  WHERE "
                        "tblSummSales.SummaryXID=tblSummItems.SummaryXID  AND tblSummItems.ItemXID=" +
                        sql::Number(Variant(itemID))),
              Variant(""))
        .ToText();
}

}  // namespace ostrel::packer
