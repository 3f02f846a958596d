// clList: sorting, the text dump and the joins of a field, a record or the whole table.

#include <algorithm>
#include <string>
#include <utility>

#include "foundation/tables/cl_list.h"
#include "foundation/values/helpers.h"
#include "foundation/values/report.h"

namespace ostrel {

namespace {

// compareValue: a greater than b under the ordering of variant values; a failure counts as
// not greater.
bool compareValue(const Variant& a, const Variant& b) {
    try {
        return VariantGreater(a, b);
    } catch (...) {
        ReportCaughtDetails("clList:compareValue");
        return false;
    }
}

// compareEquValue: a equal to b under the same ordering; a failure counts as not equal.
bool compareEquValue(const Variant& a, const Variant& b) {
    try {
        return VariantEquals(a, b);
    } catch (...) {
        ReportCaughtDetails("clList:compareEquValue");
        return false;
    }
}

std::string NameText(const Variant& name) { return name.IsEmpty() || name.IsNull() ? std::string() : name.ToText(); }

// The text the dump shows for a value.
std::string ShownText(const Variant& value) {
    if (value.IsEmpty()) return "EMPTY";
    if (value.IsNull()) return "NULL";
    return value.ToText();
}

int16_t Width(size_t chars) { return static_cast<int16_t>(std::min<size_t>(chars, 32000)); }

}  // namespace

std::string clList::ItemText(const Variant& value) { return value.IsNull() ? std::string() : value.ToText(); }

std::string clList::JoinItem(std::string item, bool quote) {
    if (quote && item.find_first_of(",;") != std::string::npos) return q(Variant(item));
    return item;
}

std::string clList::FieldValsAsList(int16_t FieldNo, bool QuoteStr, bool withQuote,
                                    std::string_view stringToken) const {
    try {
        if (rowCount_ == 0 || fieldCount_ == 0) return "";
        std::string out;
        for (int r = 0; r < rowCount_; ++r) {
            const std::string item = JoinItem(ItemText(RecordCell(FieldNo, r)), QuoteStr || withQuote);
            // A separator only once the text is not empty: leading empty items add nothing.
            if (!out.empty()) out += stringToken;
            out += item;
        }
        return out;
    } catch (...) {
        ReportCaughtDetails("clList:FieldValsAsList");
        return "";
    }
}

std::string clList::RecordValsAsList(int16_t IndexNo, bool QuoteStr, bool withQuote,
                                     std::string_view stringToken) const {
    try {
        if (rowCount_ == 0 || fieldCount_ == 0) return "";
        std::string out;
        for (int f = 0; f < fieldCount_; ++f) {
            const std::string item = JoinItem(ItemText(RecordCell(f, IndexNo)), QuoteStr || withQuote);
            if (!out.empty()) out += stringToken;
            out += item;
        }
        return out;
    } catch (...) {
        ReportCaughtDetails("clList:RecordValsAsList");
        return "";
    }
}

std::string clList::AllValsAsList(bool QuoteStr) const {
    try {
        std::string out;
        for (int r = 0; r < rowCount_; ++r) {
            for (int f = 0; f < fieldCount_; ++f) {
                const std::string item = JoinItem(ItemText(RecordCell(f, r)), QuoteStr);
                if (!out.empty()) out += ";";
                out += item;
            }
        }
        return out;
    } catch (...) {
        ReportCaughtDetails("clList:AllValsAsList");
        return "";
    }
}

void clList::SortListOnFields(int16_t FieldNo, int16_t SecondFieldNo) {
    try {
        if (rowCount_ < 2) return;
        // Exchange of neighbours until a pass swaps nothing; only strictly greater neighbours
        // move, so records equal on both keys keep their order.
        bool swapped = true;
        while (swapped) {
            swapped = false;
            for (int j = 1; j < rowCount_; ++j) {
                const Variant& a = RecordCell(FieldNo, j - 1);
                const Variant& b = RecordCell(FieldNo, j);
                bool swap = compareValue(a, b);
                if (!swap && SecondFieldNo >= 0 && compareEquValue(a, b)) {
                    swap = compareValue(RecordCell(SecondFieldNo, j - 1), RecordCell(SecondFieldNo, j));
                }
                if (swap) {
                    std::swap(grid_[static_cast<size_t>(j + 1)], grid_[static_cast<size_t>(j + 2)]);
                    swapped = true;
                }
            }
        }
    } catch (...) {
        ReportCaughtDetails("clList:SortListOnFields");
    }
}

Variant clList::PrintVals(bool WithTypes) const {
    try {
        const std::string eol = "\r\n";
        std::vector<int16_t> widths(static_cast<size_t>(fieldCount_ < 0 ? 0 : fieldCount_));
        for (int f = 0; f < fieldCount_; ++f) {
            size_t w = std::max(CharCount(NameText(Cell(f, 0))), CharCount(NameText(Cell(f, 1))));
            for (int r = 0; r < rowCount_; ++r) w = std::max(w, CharCount(ShownText(RecordCell(f, r))));
            widths[static_cast<size_t>(f)] = Width(w + 1);
        }

        std::string out =
            "Printing " + std::to_string(rowCount_) + " Rows: (" + std::to_string(fieldCount_) + " Columns)" + eol;
        for (int header = 0; header < 2; ++header) {
            out += "      ";
            for (int f = 0; f < fieldCount_; ++f) {
                out +=
                    "/" + std::to_string(f) + ":" + PadStr(NameText(Cell(f, header)), widths[static_cast<size_t>(f)]);
            }
            out += eol;
        }
        out += eol;
        for (int r = 0; r < rowCount_; ++r) {
            out += PadStr("i:" + std::to_string(r), 6);
            for (int f = 0; f < fieldCount_; ++f) {
                const Variant& value = RecordCell(f, r);
                out += "/" + std::to_string(f) + ":" + PadStr(ShownText(value), widths[static_cast<size_t>(f)]);
                if (WithTypes) out += PadStr("[" + value.TypeName() + "]", 10);
            }
            out += eol;
        }
        return Variant(out);
    } catch (...) {
        ReportCaughtDetails("clList:PrintVals");
        return Variant();
    }
}

}  // namespace ostrel
