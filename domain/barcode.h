#pragma once
// The pack-house barcode parser of the first generation. Every scanned label passes through
// clsBarcode: its type and category come from the first character (a type letter) or, for the
// two label kinds without a letter, from its length; the barcode is then cut into named parts
// by a layout (barcode_parser.h).

#include <cstdint>
#include <string>

#include "domain/barcode_parser.h"

namespace ostrel {

// Barcode types (0: not recognised).
enum BarcodeTypes : int32_t {
    kBcPpPkPalletOld = 1,
    kBcPpPkBinOld = 2,
    kBcPpPkPallet = 3,
    kBcPpPkBin = 4,
    kBcPpRwBinOld = 5,
    kBcPpRwBin = 6,
    kBcPpRwEmployee = 7,
    kBcPpPkCartonDrom = 8,
    kBcPpPkCartonDromPlus = 9,
    kBcPkPalletBinOld = 10,
    kBcPkPalletBin = 11,
    kBcPkCartonOld = 12,
    kBcPkCarton = 13,
    kBcPkLineCode = 14,
    kBcPkBlockCode = 15,
    kBcPkBrackmereCode = 16,
};

// Barcode categories (0: not recognised).
enum BarcodeCategories : int32_t {
    kBcCatPreprintPackedPalletBin = 1,
    kBcCatPreprintRawBin = 2,
    kBcCatPreprintRawEmployee = 3,
    kBcCatPreprintPackedCarton = 4,
    kBcCatPackedPalletBin = 5,
    kBcCatPackedCarton = 6,
    kBcCatPackedLineCode = 7,
    kBcCatRawBlockCode = 8,
};

// The parser of this generation: sixteen types in eight categories, tracing its parses when
// the owner switch JAZ_LogScans is on.
class clsBarcode : public BarcodeParser {
public:
    clsBarcode() : BarcodeParser(Types(), TraceRows::WhenSwitchedOn) {}

    // "Unknown" for any number outside the tables.
    static std::string GetBarcodeTypeText(int32_t BarcodeType) { return Types().TypeText(BarcodeType); }
    static std::string GetBarcodeCatText(int32_t BarcodeType) { return Types().CatText(BarcodeType); }

    static const BarcodeTable& Types();
};

}  // namespace ostrel
