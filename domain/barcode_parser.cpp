#include "domain/barcode_parser.h"

#include <algorithm>
#include <utility>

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

constexpr int16_t kRest = -1;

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

// ---------------------------------------------------------------- the table

bool BarcodeTypeDef::DigitsIn(std::string_view partName) const {
    for (const BuiltInPart& part : layout)
        if (TextEquals(part.name, partName, TextCompare::IgnoreCase)) return part.digits;
    return false;
}

const BarcodeTypeDef* BarcodeTable::Find(int32_t type) const {
    for (const BarcodeTypeDef& row : types)
        if (row.type == type) return &row;
    return nullptr;
}

std::string BarcodeTable::TypeText(int32_t type) const {
    const BarcodeTypeDef* row = Find(type);
    return row ? row->name : "Unknown";
}

std::string BarcodeTable::CatText(int32_t category) const {
    if (category >= 1 && category <= static_cast<int32_t>(categories.size()))
        return categories[static_cast<size_t>(category - 1)];
    return "Unknown";
}

// ---------------------------------------------------------------- the parser

void BarcodeParser::Reset() {
    IsValid = false;
    HasPrefixChar = true;
    BarcodeType = 0;
    BarcodeCategory = 0;
    layout_.clear();
    values_.clear();
}

// A type letter first; only then the lengths of the kinds without a letter.
void BarcodeParser::Recognise(const std::string& barcode) {
    if (!barcode.empty()) {
        char first = barcode[0];
        if (first >= 'a' && first <= 'z') first = static_cast<char>(first - 'a' + 'A');
        for (const BarcodeTypeDef& row : table_->types) {
            if (row.prefix != '\0' && row.prefix == first) {
                BarcodeType = row.type;
                BarcodeCategory = row.category;
                IsValid = true;
                return;
            }
        }
    }
    const size_t length = CharLength(barcode);
    for (const BarcodeTypeDef& row : table_->types) {
        if (row.prefix == '\0' && length >= row.minLength && length <= row.maxLength) {
            BarcodeType = row.type;
            BarcodeCategory = row.category;
            IsValid = true;
            HasPrefixChar = false;
            return;
        }
    }
}

bool BarcodeParser::ParseBarcode(const std::string& barcode) {
    try {
        Reset();
        Recognise(barcode);

        const bool trace = TraceRowsOn(trace_, JAZ_LogScans);
        if (trace)
            LogString("ParseBarcode(" + barcode + "): BC_Type: " + table_->TypeText(BarcodeType) +
                      " ,BC_Cat: " + table_->CatText(BarcodeCategory) + " ,IsValid: " + TrueFalse(IsValid) +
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
            // A part shorter than nothing moves every later part back: their values would be cut
            // from the wrong places and pass for a good scan. (A rest part still at -1 is one
            // whose layout could not be calculated: it has no start and is skipped below.)
            if (part.PartLength < kRest) RaiseInvalidCall();
            const bool good = !part.PartName.empty() && part.PartLength >= 1 && part.PartStartPosition >= 1;
            // A part that is skipped (no name, or no length) traces as empty.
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
        if (IsValid && !HasLayoutForm(barcode)) Reset();
        return IsValid;
    } catch (...) {
        ReportCaughtDetails("ParseBarcode()");
        // Half-cut parts must not pass for a good scan: a failed parse holds nothing.
        Reset();
        return false;
    }
}

// The layout, as calculated for the barcode, covers its text exactly: a rest part that had to
// be stretched to one character, or a second rest part, runs past the end; a part that holds
// a number is all digits.
bool BarcodeParser::HasLayoutForm(const std::string& barcode) const {
    const BarcodeTypeDef* row = table_->Find(BarcodeType);
    int64_t covered = HasPrefixChar ? 1 : 0;
    for (const clsBarcodePart& part : layout_) {
        if (part.PartLength < 0) return false;  // a rest part that could not be laid out
        covered += part.PartLength;
        if (row != nullptr && part.PartLength > 0 && row->DigitsIn(part.PartName)) {
            const std::string text = MidChars(barcode, part.PartStartPosition, part.PartLength);
            if (text.size() != static_cast<size_t>(part.PartLength) ||
                !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
                return false;
        }
    }
    return covered == static_cast<int64_t>(CharLength(barcode));
}

// Part names are keys that ignore letter case; a layout naming one part twice is an error.
void BarcodeParser::AddPartValue(const std::string& name, std::string value) {
    for (const auto& entry : values_)
        if (TextEquals(entry.first, name, TextCompare::IgnoreCase))
            throw AppError(kErrInvalidCall, "This key is already associated with an element of this collection");
    values_.emplace_back(name, std::move(value));
}

std::string BarcodeParser::GetPartValue(std::string_view PartName, std::string_view DefaultValue) const {
    for (const auto& entry : values_)
        if (TextEquals(entry.first, PartName, TextCompare::IgnoreCase)) return entry.second;
    return std::string(DefaultValue);
}

clsBarcodePart BarcodeParser::NewBarcodePart(const std::string& name, int16_t start, int16_t length) {
    return clsBarcodePart{name, start, length};
}

namespace {
BarcodeParser::DefinitionFileTest g_definitionFileTest = nullptr;
}  // namespace

BarcodeParser::DefinitionFileTest BarcodeParser::SetDefinitionFileTest(DefinitionFileTest test) {
    return std::exchange(g_definitionFileTest, test);
}

bool BarcodeParser::FileExists(const std::string& path) {
    return g_definitionFileTest ? g_definitionFileTest(path) : os::FileExists(path);
}

std::optional<BarcodeLayout> BarcodeParser::LoadBarcodeTypeDefinition(int32_t type, const std::string& barcode,
                                                                      bool hasPrefixChar) {
    return Trapped("LoadBarcodeTypeDefinition()", MaybeLayout(), [&]() -> MaybeLayout {
        std::string name = table_->TypeText(type);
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

std::optional<BarcodeLayout> BarcodeParser::GetDefaultBarcodeTypeDefinition(int32_t type, const std::string& barcode,
                                                                            bool hasPrefixChar) {
    return Trapped("GetDefaultBarcodeTypeDefinition()", MaybeLayout(), [&]() -> MaybeLayout {
        BarcodeLayout layout;
        if (const BarcodeTypeDef* row = table_->Find(type))
            for (const BuiltInPart& part : row->layout) layout.push_back(NewBarcodePart(part.name, 0, part.length));
        CalculateBarcodeLayout(layout, barcode, hasPrefixChar);
        return layout;
    });
}

void BarcodeParser::CalculateBarcodeLayout(BarcodeLayout& layout, const std::string& barcode, bool hasPrefixChar) {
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
