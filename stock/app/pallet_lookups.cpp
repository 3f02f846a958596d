// Finding a pallet or bin from its label or typed number, and whether it holds one variety.

#include "domain/gen2_barcode.h"
#include "domain/scanned_code.h"
#include "foundation/db/gen2_sql_runners.h"
#include "foundation/values/helpers.h"
#include "stock/app/lookup_values.h"
#include "stock/app/stock_lookups.h"
#include "stock/legacy/pack_number.h"

namespace ostrel::stock {
namespace {

// The status filter is part of the match: a code on file under a status outside the chosen set
// gives "", just as an unknown code does.
std::string ItemByOtherCode(bool rawBins, const std::string& code) {
    // A code that cannot be on file is looked up nowhere.
    if (!CanBeCode(code)) return "";
    return TextOr(std::string("SELECT ItemXID ") + " FROM tblItems " + " WHERE ItemStatusStr IN " +
                      (rawBins ? "('RWU')" : "('PCP','PCB')") + " AND OtherCode = " + q(Variant(code)),
                  "");
}

// A null first value counts as no row, so the query should select a column that is filled in each
// row it finds.
bool Returns(const std::string& sql) {
    const Variant value = gen2::ReturnRec(sql);
    return !value.IsNull() && !value.IsEmpty();
}

}  // namespace

// Text that does not parse as a barcode is tried unchanged as the code of a packed item; a parsed
// one is searched by its formatted pack number.
std::string ItemXIDFromBarcode(const std::string& label, bool packedOnly) {
    if (label.empty() || !CanBeCode(label)) return "";
    stockgen::clsBarcode barcode;
    barcode.ParseBarcode(label);
    if (!barcode.IsValid) return ItemByOtherCode(false, label);
    const int32_t category = barcode.BarcodeCategory;
    const bool rawBin = category == gen2::kBcCatPreprintRawBin;
    // packedOnly turns away preprinted raw bins and nothing else; categories not named here end in
    // "" without a query.
    const bool taken = category == gen2::kBcCatPreprintPackedPalletBin || category == gen2::kBcCatPackedPalletBin ||
                       (rawBin && !packedOnly);
    if (!taken) return "";
    return ItemByOtherCode(rawBin, stockgen::FormatPackNum(barcode));
}

// Gives the form ItemXIDFromBarcode searches by. Unparsed text comes back unchanged, so a result
// is no proof of a valid pack number.
std::string PackNumberOfEntry(const std::string& entry) {
    stockgen::clsBarcode barcode;
    barcode.ParseBarcode(entry);
    return barcode.IsValid ? stockgen::FormatPackNum(barcode) : entry;
}

// Any kind other than "P", an empty one included, searches the raw bins. The code is matched as
// given, without barcode parsing.
std::string ItemXIDFromRef(const std::string& code, const std::string& kind) {
    if (code.empty()) return "";
    return ItemByOtherCode(!TextEquals(kind, "P"), code);
}

bool ItemIsSingleVariety(const std::string& itemXID, const std::string& varietyID) {
    const std::string item = IdSql(itemXID);
    // HAVING lets a row through only for two or more varieties: 7 and 7 is not mixed, 7 and 9 is.
    const bool mixed =
        Returns(std::string(" SELECT ItemXID ") + " FROM v_Item_ProduceLink " + " WHERE ItemXID = " + item +
                " GROUP BY ItemXID " + " HAVING Count(DISTINCT VarietyID) > 1 ");
    bool hasVariety = true;
    // Without a varietyID only mixing counts, so an item with no produce rows passes; with one,
    // the item must also hold that variety.
    if (!varietyID.empty())
        hasVariety = Returns(std::string(" SELECT ItemXID ") + " FROM v_Item_ProduceLink " +
                             " WHERE ItemXID = " + item + " AND VarietyID = " + IdSql(varietyID));
    return !mixed && hasVariety;
}

}  // namespace ostrel::stock
