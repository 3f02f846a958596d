// Null and empty tests, kind codes, SQL quoting and the number and date checks.

#include <string>

#include "foundation/values/error.h"
#include "foundation/values/helpers.h"
#include "foundation/values/report.h"
#include "platform/os/ini_file.h"

namespace ostrel {

namespace {

// Puts the quote at both ends and doubles it inside, so that it cannot be taken for the end of the
// text: O'Brien becomes 'O''Brien' with the single quote.
std::string QuoteWith(const Variant& value, char quote) {
    // Null becomes a pair of quotes with nothing inside. It has to be caught here, as ToText
    // raises on Null.
    if (value.IsNull()) return std::string(2, quote);
    std::string text = value.ToText();
    // A reader that stops at a NUL would miss the closing quote, so such a text is refused and not
    // shortened.
    if (text.find('\0') != std::string::npos) {
        throw AppError(kErrInvalidCall, "Text holds a NUL character and cannot be quoted");
    }
    std::string out;
    out.reserve(text.size() + 2);
    out += quote;
    for (char c : text) {
        out += c;
        if (c == quote) out += quote;
    }
    out += quote;
    return out;
}

// The lower and upper bounds of IsValidDate, both excluded.
bool InValidDateRange(DateValue d) {
    // Worked out once, on the first call. As the bounds are excluded, 1900-01-01 at midnight
    // (serial 2) fails while one second later passes; the last second of 2078 passes too.
    static const double first = DateValue::FromParts(1900, 1, 1).serial;
    static const double end = DateValue::FromParts(2079, 1, 1).serial;
    return d.serial > first && d.serial < end;
}

}  // namespace

Variant nz(const Variant& value) { return value; }

// Only Null is replaced; an Empty value or a text of no length comes back as it is.
Variant nz(const Variant& value, const Variant& defaultValue) { return value.IsNull() ? defaultValue : value; }

Variant NullDefault(const Variant& value, const Variant& defaultValue) { return value.IsNull() ? defaultValue : value; }

// Decides by the codes of IntType: 1 (Empty or Null) and 7 (Error) count as empty, 4 (text) only
// when it has no characters. A text of blanks, the number 0 and False are not empty.
bool mt(const Variant& value, const Variant& /*unused*/) {
    switch (IntType(value)) {
        case 1:
        case 7: return true;
        case 4: return value.StringRef().empty();
        default: return false;
    }
}

// Groups the variant types into codes that mt tests as bare numbers, so a change of code here must
// be made there too. Currency belongs with the fractional numbers, although Variant stores it as
// an integer.
int16_t IntType(const Variant& value) {
    switch (value.type()) {
        case VarType::Empty:
        case VarType::Null: return 1;
        case VarType::Byte:
        case VarType::Integer:
        case VarType::Long:
        case VarType::LongLong: return 2;
        case VarType::Single:
        case VarType::Double:
        case VarType::Currency:
        case VarType::Decimal: return 3;
        case VarType::String: return 4;
        case VarType::Boolean: return 5;
        case VarType::Date: return 6;
        case VarType::Error: return 7;
    }
    return 7;
}

std::string q(const Variant& value) {
    return TrappedPlain("q", std::string(), [&]() -> std::string { return QuoteWith(value, '\''); });
}

std::string dq(const Variant& value) {
    return TrappedPlain("dq", std::string(), [&]() -> std::string { return QuoteWith(value, '"'); });
}

// Undoes q and dq. A text whose ends are not the same quote character comes back unchanged.
std::string Un_q_dq(const std::string& text) {
    return Trapped("_lib_DB_RW:Un_q_dq", text, [&]() -> std::string {
        if (text == "''" || text == "\"\"") return "";
        for (char quote : {'\'', '"'}) {
            if (!text.empty() && text.front() == quote && text.back() == quote) {
                // A lone quote character is both ends at once and has no inside.
                if (text.size() < 2) RaiseInvalidCall();
                const std::string one(1, quote);
                // The outer quotes go first, then doubled ones inside become single: 'O''Brien'
                // gives O'Brien. Only the quote that encloses the text is halved; the other kind
                // stays as it is.
                return ReplaceChars(text.substr(1, text.size() - 2), one + one, one);
            }
        }
        return text;
    });
}

// True is 1 here, whereas a Boolean Variant holds -1.
int16_t bool2bit(bool value) { return value ? 1 : 0; }

bool IsValidDate(const Variant& value) {
    return Trapped("_lib_GeneralBasic:IsValidDate", false, [&] {
        DateValue d;
        if (value.IsDate()) {
            d = value.ToDate();
        } else if (!value.IsText() || !ParseDateText(value.StringRef(), d)) {
            return false;
        }
        return InValidDateRange(d);
    });
}

// Goes through Variant, so "True" gives -1. A failed conversion gives 0, which the caller cannot
// tell from the text "0".
int16_t SafeCInt(const std::string& text) {
    try {
        return Variant(text).ToInteger();
    } catch (...) {
        return 0;
    }
}

int32_t SafeCLng(const std::string& text) {
    try {
        return Variant(text).ToLong();
    } catch (...) {
        return 0;
    }
}

std::string ReadINIString(const std::string& section, const std::string& key, const std::string& defaultValue,
                          const std::string& path) {
    return os::ReadINIString(section, key, defaultValue, path);
}

}  // namespace ostrel
