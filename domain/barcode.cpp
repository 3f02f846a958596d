#include "domain/barcode.h"

#include <algorithm>
#include <array>

#include "foundation/session/owner_defaults.h"
#include "foundation/values/error.h"
#include "foundation/values/helpers.h"
#include "foundation/values/report.h"
#include "foundation/values/variant.h"
#include "platform/os/files.h"
#include "platform/os/trim.h"
#include "platform/os/utf8.h"

namespace ostrel {
namespace {

struct TypeRow {
    int32_t type;
    const char* name;
    char prefix;  // '\0': recognised by length
    int32_t category;
};

constexpr std::array<TypeRow, 16> kTypes{{
    {1, "Pp_Pk_Pallet_Old", 'P', 1},
    {2, "Pp_Pk_Bin_Old", 'M', 1},
    {3, "Pp_Pk_Pallet", 'Z', 1},
    {4, "Pp_Pk_Bin", 'Y', 1},
    {5, "Pp_Rw_Bin_Old", 'B', 2},
    {6, "Pp_Rw_Bin", 'X', 2},
    {7, "Pp_Rw_Employee", 'E', 3},
    {8, "Pp_Pk_Carton_Drom", 'C', 4},
    {9, "Pp_Pk_Carton_DromPlus", 'U', 4},
    {10, "Pk_PalletBin_Old", '\0', 5},
    {11, "Pk_PalletBin", 'V', 5},
    {12, "Pk_Carton_Old", '\0', 6},
    {13, "Pk_Carton", 'W', 6},
    {14, "Pk_LineCode", 'L', 7},
    {15, "Pk_BlockCode", 'K', 8},
    {16, "Pk_BrackmereCode", 'J', 7},
}};

constexpr std::array<const char*, 8> kCategoryNames{{
    "Preprint_Packed_PalletBin",
    "Preprint_Raw_Bin",
    "Preprint_Raw_Employee",
    "Preprint_Packed_Carton",
    "Packed_PalletBin",
    "Packed_Carton",
    "Packed_LineCode",
    "Raw_BlockCode",
}};

constexpr int32_t kRest = -1;

// Byte offsets where each character of a UTF-8 text starts, plus the end. Malformed bytes
// count as one character each, so any input can be cut.
std::vector<size_t> CharStarts(const std::string& text) {
    std::vector<size_t> starts;
    size_t i = 0;
    while (i < text.size()) {
        starts.push_back(i);
        i += os::Utf8At(text, i).length;
    }
    starts.push_back(text.size());
    return starts;
}

// Characters start..start+length-1 (1-based), as far as the text reaches.
std::string MidChars(const std::string& text, int32_t start, int32_t length) {
    std::vector<size_t> starts = CharStarts(text);
    size_t count = starts.size() - 1;
    size_t first = static_cast<size_t>(start - 1);
    if (first >= count) return "";
    size_t last = std::min(count, first + static_cast<size_t>(length));
    return text.substr(starts[first], starts[last] - starts[first]);
}

size_t CharLength(const std::string& text) { return os::Utf8Count(text); }

std::string TrueFalse(bool b) { return b ? "True" : "False"; }

// What a definition loader answers: no layout when it has none for the type.
using MaybeLayout = std::optional<BarcodeLayout>;

// Splits a line at every comma.
std::vector<std::string> SplitCommas(const std::string& line) {
    std::vector<std::string> fields;
    size_t from = 0;
    for (;;) {
        size_t comma = line.find(',', from);
        fields.push_back(line.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
        if (comma == std::string::npos) break;
        from = comma + 1;
    }
    return fields;
}

}  // namespace

std::string clsBarcode::GetBarcodeTypeText(int32_t BarcodeType) {
    for (const TypeRow& row : kTypes)
        if (row.type == BarcodeType) return row.name;
    return "Unknown";
}

std::string clsBarcode::GetBarcodeCatText(int32_t BarcodeType) {
    if (BarcodeType >= 1 && BarcodeType <= static_cast<int32_t>(kCategoryNames.size()))
        return kCategoryNames[static_cast<size_t>(BarcodeType - 1)];
    return "Unknown";
}

void clsBarcode::Reset() {
    IsValid = false;
    HasPrefixChar = true;
    BarcodeType = 0;
    BarcodeCategory = 0;
    layout_.clear();
    values_.clear();
}

bool clsBarcode::ParseBarcode(const std::string& barcode) {
    try {
        Reset();

        if (!barcode.empty()) {
            char first = barcode[0];
            if (first >= 'a' && first <= 'z') first = static_cast<char>(first - 'a' + 'A');
            for (const TypeRow& row : kTypes) {
                if (row.prefix != '\0' && row.prefix == first) {
                    BarcodeType = row.type;
                    BarcodeCategory = row.category;
                    IsValid = true;
                    break;
                }
            }
        }
        size_t length = CharLength(barcode);
        if (length == 11 && !IsValid) {
            BarcodeType = kBcPkCartonOld;
            BarcodeCategory = kBcCatPackedCarton;
            IsValid = true;
            HasPrefixChar = false;
        }
        if (length >= 3 && length <= 7 && !IsValid) {
            BarcodeType = kBcPkPalletBinOld;
            BarcodeCategory = kBcCatPackedPalletBin;
            IsValid = true;
            HasPrefixChar = false;
        }

        const bool trace = JAZ_LogScans;
        if (trace)
            LogString("ParseBarcode(" + barcode + "): BC_Type: " + GetBarcodeTypeText(BarcodeType) +
                      " ,BC_Cat: " + GetBarcodeCatText(BarcodeCategory) + " ,IsValid: " + TrueFalse(IsValid) +
                      " ,HasPrefixChar: " + TrueFalse(HasPrefixChar));

        std::optional<BarcodeLayout> layout = LoadBarcodeTypeDefinition(BarcodeType, barcode, HasPrefixChar);
        if (!layout) layout = GetDefaultBarcodeTypeDefinition(BarcodeType, barcode, HasPrefixChar);
        if (!layout) {
            LogString("No Barcode Definition acquired !");
            Reset();
            return false;
        }
        layout_ = std::move(*layout);

        for (const clsBarcodePart& part : layout_) {
            const bool good = !part.PartName.empty() && part.PartLength >= 1 && part.PartStartPosition >= 1;
            std::string text = good ? MidChars(barcode, part.PartStartPosition, part.PartLength) : "";
            if (trace)
                LogString("BarcodeVals: " + q(Variant(part.PartName)) + ": " + std::to_string(part.PartStartPosition) +
                          "(" + std::to_string(part.PartLength) + ") :" + text);
            if (good) {
                AddPartValue(part.PartName, std::move(text));
            } else {
                LogString("Bad Barcode Part Name or Start/End: " + std::string(" PartName=") +
                          q(Variant(part.PartName)) + " PartStartPosition=" + std::to_string(part.PartStartPosition) +
                          " PartLength=" + std::to_string(part.PartLength));
            }
        }
        return IsValid;
    } catch (...) {
        ReportCaughtDetails("ParseBarcode()");
        // Half-cut parts must not pass for a good scan: a failed parse holds nothing.
        Reset();
        return false;
    }
}

// Part names are keys that ignore letter case; a layout naming one part twice is an error.
void clsBarcode::AddPartValue(const std::string& name, std::string value) {
    for (const auto& entry : values_)
        if (TextEquals(entry.first, name, TextCompare::IgnoreCase))
            throw AppError(kErrInvalidCall, "This key is already associated with an element of this collection");
    values_.emplace_back(name, std::move(value));
}

std::string clsBarcode::GetPartValue(std::string_view PartName, std::string_view DefaultValue) const {
    for (const auto& entry : values_)
        if (TextEquals(entry.first, PartName, TextCompare::IgnoreCase)) return entry.second;
    return std::string(DefaultValue);
}

clsBarcodePart clsBarcode::NewBarcodePart(const std::string& name, int16_t start, int16_t length) {
    return clsBarcodePart{name, start, length};
}

namespace {
clsBarcode::DefinitionFileTest g_definitionFileTest = nullptr;
}  // namespace

clsBarcode::DefinitionFileTest clsBarcode::SetDefinitionFileTest(DefinitionFileTest test) {
    return std::exchange(g_definitionFileTest, test);
}

bool clsBarcode::FileExists(const std::string& path) {
    return g_definitionFileTest ? g_definitionFileTest(path) : os::FileExists(path);
}

std::optional<BarcodeLayout> clsBarcode::LoadBarcodeTypeDefinition(int32_t type, const std::string& barcode,
                                                                   bool hasPrefixChar) {
    return Trapped("LoadBarcodeTypeDefinition()", MaybeLayout(), [&]() -> MaybeLayout {
        std::string name = GetBarcodeTypeText(type);
        if (name.empty()) return std::nullopt;
        std::string path = os::BesideProgram(name + "-BarcodeDefinition.txt");
        if (!FileExists(path)) return std::nullopt;

        std::vector<std::string> lines;
        try {
            lines = os::ReadTextLines(path);  // read whole, so the file is closed on every way out
        } catch (const std::exception& e) {
            throw AppError(kErrInternal, e.what());
        }
        BarcodeLayout layout;
        for (const std::string& line : lines) {
            if (os::Trim(line).empty() || line[0] == '#') continue;
            std::vector<std::string> fields = SplitCommas(line);
            if (fields.size() < 2) RaiseSubscriptOutOfRange();
            double length = 0;
            if (ParseNumberText(fields[1], length) && !fields[0].empty()) {
                layout.push_back(NewBarcodePart(fields[0], 0, Variant(fields[1]).ToInteger()));
            } else {
                LogString("Bad Barcode Definition Line " + std::string("(") + q(Variant(path)) +
                          "):" + " PartName=" + q(Variant(fields[0])) + " Length=" + q(Variant(fields[1])));
            }
        }
        CalculateBarcodeLayout(layout, barcode, hasPrefixChar);
        return layout;
    });
}

std::optional<BarcodeLayout> clsBarcode::GetDefaultBarcodeTypeDefinition(int32_t type, const std::string& barcode,
                                                                         bool hasPrefixChar) {
    return Trapped("GetDefaultBarcodeTypeDefinition()", MaybeLayout(), [&]() -> MaybeLayout {
        BarcodeLayout layout;
        auto add = [&layout](const char* name, int16_t length) { layout.push_back(NewBarcodePart(name, 0, length)); };
        switch (type) {
            case 1:
            case 2:
                add("LineNumber", kRest);
                add("SerialNumber", 6);
                break;
            case 3:
            case 4:
                add("LineNumber", kRest);
                add("PackNumber", 6);
                break;
            case 5:
                add("BlockNumber", 1);
                add("GrowerRef", 3);
                add("LineNumber", kRest);
                add("SerialNumber", 6);
                break;
            case 6:
                add("BlockNumber", 1);
                add("GrowerRef", 3);
                add("LineNumber", kRest);
                add("PackNumber", 6);
                break;
            case 7:
                add("WorkerCode", kRest);
                add("SerialNumber", 6);
                break;
            case 8:
                add("LineNumber", kRest);
                add("BlockCode", 2);
                add("SerialNumber", 8);
                break;
            case 9:
                add("LineNumber", kRest);
                add("BlockCode", 2);
                add("WorkerCode", 3);
                add("SerialNumber", 8);
                break;
            case 10:
            case 11: add("PackNumber", kRest); break;
            case 12:
            case 13:
                add("ShedCode", 4);
                add("SerialNumber", 7);
                break;
            case 14: add("LineNumber", kRest); break;
            case 15: add("Block", kRest); break;
            case 16:
                add("VarietyCode", 2);
                add("BrandCode", 1);
                add("ClassCode", 1);
                add("GradeCode", 3);
                add("PackCode", 3);
                add("BatchNum", kRest);
                break;
            default: break;
        }
        CalculateBarcodeLayout(layout, barcode, hasPrefixChar);
        return layout;
    });
}

void clsBarcode::CalculateBarcodeLayout(BarcodeLayout& layout, const std::string& barcode, bool hasPrefixChar) {
    Trapped("CalculateBarcodeLayout()", [&] {
        const int64_t start = hasPrefixChar ? 2 : 1;
        int64_t fixed = start - 1;
        for (const clsBarcodePart& part : layout)
            if (part.PartLength != kRest) fixed += part.PartLength;
        const int64_t restLength = std::max<int64_t>(1, static_cast<int64_t>(CharLength(barcode)) - fixed);
        for (clsBarcodePart& part : layout)
            if (part.PartLength == kRest) part.PartLength = NarrowOrOverflow<int16_t>(restLength);
        int64_t position = start;
        for (clsBarcodePart& part : layout) {
            part.PartStartPosition = NarrowOrOverflow<int16_t>(position);
            position += part.PartLength;
        }
    });
}

}  // namespace ostrel
