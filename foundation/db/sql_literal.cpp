/*
 * Checks a value, then leaves its spelling to the shared formatters. A value that is no finite
 * number, or a text with a NUL byte, throws, where SqlFormat would log and return an empty string.
 */
#include "foundation/db/sql_literal.h"

#include <cmath>

#include "foundation/db/gendb.h"
#include "foundation/values/error.h"
#include "foundation/values/helpers.h"

namespace ostrel::sql {

std::string Number(int64_t n) { return std::to_string(n); }

std::string Number(const Variant& value) {
    if (value.IsNumber()) {
        if (!std::isfinite(value.ToDouble())) RaiseTypeMismatch();
        return value.ToText();
    }
    double d = 0;
    // Number text is written anew from the parsed double, so the input's own characters are not
    // copied into the statement.
    if (value.IsText() && ParseNumberText(value.StringRef(), d) && std::isfinite(d)) return Variant(d).ToText();
    RaiseTypeMismatch();
}

std::string Text(const std::string& text) {
    if (text.find('\0') != std::string::npos) RaiseInvalidCall();
    return q(Variant(text));
}

std::string Date(const DateValue& date) { return ODBC_DateTime(Variant(date)); }

std::string Typed(const std::string& literal, const char* type) { return literal + "::" + type; }

std::string TypedText(const std::string& text) { return Typed(Text(text), "text"); }

}  // namespace ostrel::sql
