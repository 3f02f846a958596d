#pragma once
// The pack-house barcode parser. Every scanned label passes through clsBarcode: its type and
// category come from the first character (a type letter) or, for the two label kinds without
// a letter, from its length; the barcode is then cut into named parts by a layout. The
// layout of a type is built in, unless a file "<TypeName>-BarcodeDefinition.txt" in the
// program's folder overrides it (read afresh on every parse).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ostrel {

// One named part of a layout. PartLength -1 means "the rest of the barcode" until the
// layout has been calculated for a barcode.
struct clsBarcodePart {
    std::string PartName;
    int16_t PartStartPosition = 0;  // 1-based, counting the prefix letter
    int16_t PartLength = 0;
};

using BarcodeLayout = std::vector<clsBarcodePart>;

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

class clsBarcode {
public:
    int32_t BarcodeType = 0;
    int32_t BarcodeCategory = 0;
    bool IsValid = false;
    bool HasPrefixChar = false;

    // Recognises and cuts the barcode; returns IsValid. Traps its errors (false). A parse that
    // fails leaves the object as for a barcode not recognised: invalid and without parts.
    bool ParseBarcode(const std::string& barcode);

    // The named part of the last parse (names compared without regard to case), or the
    // default when there is no such part or no parse yet.
    std::string GetPartValue(std::string_view PartName, std::string_view DefaultValue = "") const;

    // "Unknown" for any number outside the tables.
    static std::string GetBarcodeTypeText(int32_t BarcodeType);
    static std::string GetBarcodeCatText(int32_t BarcodeType);

    // How the definition loader tests for a definition file: a program generation with a
    // file test of its own installs it here. Returns the previous one; nullptr restores the
    // built-in test.
    using DefinitionFileTest = bool (*)(const std::string& path);
    static DefinitionFileTest SetDefinitionFileTest(DefinitionFileTest test);

    // The layout of the last parse, as calculated for its barcode.
    const BarcodeLayout& Layout() const { return layout_; }

private:
    std::optional<BarcodeLayout> LoadBarcodeTypeDefinition(int32_t type, const std::string& barcode,
                                                           bool hasPrefixChar);
    std::optional<BarcodeLayout> GetDefaultBarcodeTypeDefinition(int32_t type, const std::string& barcode,
                                                                 bool hasPrefixChar);
    static clsBarcodePart NewBarcodePart(const std::string& name, int16_t start, int16_t length);
    static void CalculateBarcodeLayout(BarcodeLayout& layout, const std::string& barcode, bool hasPrefixChar);
    static bool FileExists(const std::string& path);

    void AddPartValue(const std::string& name, std::string value);
    // The state of a barcode that was not recognised: invalid, no layout, no parts.
    void Reset();

    BarcodeLayout layout_;
    std::vector<std::pair<std::string, std::string>> values_;  // in layout order
};

}  // namespace ostrel
