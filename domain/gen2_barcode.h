#pragma once
// The barcode parser of the later generation: thirteen types in six categories, numbered
// otherwise than the first generation's (no employee, block-code or variety labels), so that
// category 5 is the internal carton label here. Code that exchanges type or category numbers
// with the other generation goes by their names (Table()).
//
// The packers of this generation trace every parse to the code error log (no switch);
// stock control parses with the same table and writes no trace rows.

#include <cstdint>
#include <string>

#include "domain/barcode_parser.h"

namespace ostrel::gen2 {

// Barcode types (0: not recognised).
enum BarcodeTypes : int32_t {
    kBcPpPkPalletOld = 1,
    kBcPpPkBinOld = 2,
    kBcPpPkPallet = 3,
    kBcPpPkBin = 4,
    kBcPpRwBinOld = 5,
    kBcPpRwBin = 6,
    kBcPpPkCartonDrom = 7,
    kBcPpPkCartonDromPlus = 8,
    kBcPkPalletBinOld = 9,
    kBcPkPalletBin = 10,
    kBcPkCartonOld = 11,
    kBcPkCarton = 12,
    kBcPkLineCode = 13,
};

// Barcode categories (0: not recognised).
enum BarcodeCategories : int32_t {
    kBcCatPreprintPackedPalletBin = 1,
    kBcCatPreprintRawBin = 2,
    kBcCatPreprintPackedCarton = 3,
    kBcCatPackedPalletBin = 4,
    kBcCatPackedCarton = 5,
    kBcCatPackedLineCode = 6,
};

class clsBarcode : public BarcodeParser {
public:
    // TraceRows::Always for the packers; stock control passes TraceRows::Never.
    explicit clsBarcode(TraceRows trace = TraceRows::Always) : BarcodeParser(Types(), trace) {}

    // "Unknown" for any number outside the tables.
    static std::string GetBarcodeTypeText(int32_t BarcodeType) { return Types().TypeText(BarcodeType); }
    static std::string GetBarcodeCatText(int32_t BarcodeType) { return Types().CatText(BarcodeType); }

    static const BarcodeTable& Types();
};

}  // namespace ostrel::gen2
