#pragma once
// The barcode parser that every generation of clsBarcode runs: a type and category from the
// first character (a type letter) or, for the label kinds without a letter, from the length;
// then the barcode is cut into named parts by a layout. The layout of a type is built in,
// unless a file "<TypeName>-BarcodeDefinition.txt" in the program's folder overrides it (read
// afresh on every parse). The generations differ only in their type table and in when the
// parse writes its trace rows; each clsBarcode names its table and its trace.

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

// One part of a built-in layout; a part that holds a number is read only when it is all digits.
struct BuiltInPart {
    const char* name;
    int16_t length;  // -1: the rest
    bool digits = false;
};

// One barcode type of a generation: recognised by its type letter, or (no letter) by a length
// from minLength to maxLength characters.
struct BarcodeTypeDef {
    int32_t type;
    const char* name;
    char prefix;  // '\0': recognised by length
    size_t minLength, maxLength;
    int32_t category;
    std::vector<BuiltInPart> layout;  // built-in parts in order

    // Whether the part of this name holds a number (a definition file's part too, by its name).
    bool DigitsIn(std::string_view partName) const;
};

// A generation's barcode types and the names of its categories (category k at k - 1).
struct BarcodeTable {
    std::vector<BarcodeTypeDef> types;
    std::vector<const char*> categories;

    // "Unknown" for any number outside the table.
    std::string TypeText(int32_t type) const;
    std::string CatText(int32_t category) const;
    const BarcodeTypeDef* Find(int32_t type) const;
};

// When a parse writes its trace rows ("ParseBarcode(...", one "BarcodeVals: " per part):
// under the owner switch JAZ_LogScans, on every parse, or never.
enum class TraceRows { WhenSwitchedOn, Always, Never };

// Whether trace rows are written now; switchedOn is the owner switch that WhenSwitchedOn follows.
inline bool TraceRowsOn(TraceRows trace, bool switchedOn) {
    return trace == TraceRows::Always || (trace == TraceRows::WhenSwitchedOn && switchedOn);
}

class BarcodeParser {
public:
    int32_t BarcodeType = 0;
    int32_t BarcodeCategory = 0;
    bool IsValid = false;
    bool HasPrefixChar = false;

    // Recognises and cuts the barcode; returns IsValid. A barcode is read only when its whole
    // text has the form of its layout: each part of its length (a rest part at least one
    // character), nothing over, and digits in each part that holds a number. Any other text is
    // a barcode not recognised, so that no label is read by its head or its tail. Traps its
    // errors (false): a layout that names a part twice, or holds a part of negative length, is
    // one. A parse that fails leaves the object as for a barcode not recognised: invalid and
    // without parts.
    bool ParseBarcode(const std::string& barcode);

    // The named part of the last parse (names compared without regard to case), or the
    // default when there is no such part or no parse yet.
    std::string GetPartValue(std::string_view PartName, std::string_view DefaultValue = "") const;

    // The layout of the last parse, as calculated for its barcode.
    const BarcodeLayout& Layout() const { return layout_; }
    // The table the numbers of this parser belong to: code that compares kinds of barcode
    // across generations goes by the names it gives.
    const BarcodeTable& Table() const { return *table_; }

    // How the definition loader tests for a definition file: a program generation with a
    // file test of its own installs it here. Returns the previous one; nullptr restores the
    // built-in test.
    using DefinitionFileTest = bool (*)(const std::string& path);
    static DefinitionFileTest SetDefinitionFileTest(DefinitionFileTest test);

protected:
    BarcodeParser(const BarcodeTable& table, TraceRows trace) : table_(&table), trace_(trace) {}

private:
    std::optional<BarcodeLayout> LoadBarcodeTypeDefinition(int32_t type, const std::string& barcode,
                                                           bool hasPrefixChar);
    std::optional<BarcodeLayout> GetDefaultBarcodeTypeDefinition(int32_t type, const std::string& barcode,
                                                                 bool hasPrefixChar);
    static clsBarcodePart NewBarcodePart(const std::string& name, int16_t start, int16_t length);
    static void CalculateBarcodeLayout(BarcodeLayout& layout, const std::string& barcode, bool hasPrefixChar);
    static bool FileExists(const std::string& path);

    void Recognise(const std::string& barcode);
    bool HasLayoutForm(const std::string& barcode) const;
    void AddPartValue(const std::string& name, std::string value);
    // The state of a barcode that was not recognised: invalid, no layout, no parts.
    void Reset();

    const BarcodeTable* table_;
    TraceRows trace_;
    BarcodeLayout layout_;
    std::vector<std::pair<std::string, std::string>> values_;  // in layout order
};

}  // namespace ostrel
