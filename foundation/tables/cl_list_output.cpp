// clList: the text dump and the joins of a field, a record or the whole table.

#include <algorithm>
#include <string>

#include "foundation/tables/cl_list.h"
#include "foundation/values/helpers.h"
#include "foundation/values/report.h"

namespace ostrel {

namespace {

// A table set up without names has Empty header cells, and a column copied from an unknown field
// has a Null name; both print as blanks here, whereas ShownText spells them out for record cells.
std::string NameText(const Variant& name) { return name.IsEmpty() || name.IsNull() ? std::string() : name.ToText(); }

// The text the dump shows for a value.
std::string ShownText(const Variant& value) {
    if (value.IsEmpty()) return "EMPTY";
    if (value.IsNull()) return "NULL";
    return value.ToText();
}

// The cap of 32000 comes before the cast, because a longer count might not fit int16_t, whose top
// is 32767.
int16_t Width(size_t chars) { return static_cast<int16_t>(std::min<size_t>(chars, 32000)); }

}  // namespace

std::string clList::ItemText(const Variant& value) { return value.IsNull() ? std::string() : value.ToText(); }

std::string clList::JoinItem(std::string item, bool quote) {
    // Only an item holding a comma or semicolon goes through q, so plain items stay bare even with
    // quote set. These two characters count whatever separator the caller joins with.
    if (quote && item.find_first_of(",;") != std::string::npos) return q(Variant(item));
    return item;
}

std::string clList::FieldValsAsList(int16_t FieldNo, bool QuoteStr, bool withQuote,
                                    std::string_view stringToken) const {
    return Trapped("clList:FieldValsAsList", std::string(), [&]() -> std::string {
        // An empty table answers before RecordCell sees FieldNo, so a bad field is reported only
        // when there are records; RecordCell then throws and Trapped returns the empty text.
        if (rowCount_ == 0 || fieldCount_ == 0) return "";
        std::string out;
        for (int r = 0; r < rowCount_; ++r) {
            const std::string item = JoinItem(ItemText(RecordCell(FieldNo, r)), QuoteStr || withQuote);
            // A separator only once the text is not empty: leading empty items add nothing.
            if (!out.empty()) out += stringToken;
            out += item;
        }
        return out;
    });
}

std::string clList::RecordValsAsList(int32_t IndexNo, bool QuoteStr, bool withQuote,
                                     std::string_view stringToken) const {
    return Trapped("clList:RecordValsAsList", std::string(), [&]() -> std::string {
        if (rowCount_ == 0 || fieldCount_ == 0) return "";
        std::string out;
        for (int f = 0; f < fieldCount_; ++f) {
            const std::string item = JoinItem(ItemText(RecordCell(f, IndexNo)), QuoteStr || withQuote);
            // As in FieldValsAsList, empty items vanish only before the first text: fields "",
            // "a", "", "b" give "a,,b", so a position in the list need not be a field number.
            if (!out.empty()) out += stringToken;
            out += item;
        }
        return out;
    });
}

std::string clList::AllValsAsList(bool QuoteStr) const {
    return Trapped("clList:AllValsAsList", std::string(), [&]() -> std::string {
        std::string out;
        for (int r = 0; r < rowCount_; ++r) {
            for (int f = 0; f < fieldCount_; ++f) {
                const std::string item = JoinItem(ItemText(RecordCell(f, r)), QuoteStr);
                // Nothing marks where a record ends: records (1, "x") and (2, Null) give "1;x;2;",
                // the last item being the empty text of the Null.
                if (!out.empty()) out += ";";
                out += item;
            }
        }
        return out;
    });
}

Variant clList::PrintVals(bool WithTypes) const {
    return Trapped("clList:PrintVals", Variant(), [&] {
        const std::string eol = "\r\n";
        std::vector<int16_t> widths(static_cast<size_t>(fieldCount_ < 0 ? 0 : fieldCount_));
        for (int f = 0; f < fieldCount_; ++f) {
            // Measured before any printing, because the header lines and the record lines share
            // one width per column: names "Qty" and "Quantity" over values of up to 3 characters
            // give 8, plus 1 for a gap, so 9.
            size_t w = std::max(CharCount(NameText(Cell(f, 0))), CharCount(NameText(Cell(f, 1))));
            for (int r = 0; r < rowCount_; ++r) w = std::max(w, CharCount(ShownText(RecordCell(f, r))));
            widths[static_cast<size_t>(f)] = Width(w + 1);
        }

        std::string out =
            "Printing " + std::to_string(rowCount_) + " Rows: (" + std::to_string(fieldCount_) + " Columns)" + eol;
        for (int header = 0; header < 2; ++header) {
            // Six blanks stand over the "i:0" label, which is padded to 6 below, so that the
            // columns start at the same place.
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
    });
}

}  // namespace ostrel
