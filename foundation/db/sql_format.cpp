// Values as SQL literals: dates in the one date-time form, and SqlFormat by kind.

#include <cstdio>
#include <string>

#include "foundation/db/gendb.h"
#include "foundation/values/date_text.h"
#include "foundation/values/error.h"
#include "foundation/values/helpers.h"
#include "foundation/values/report.h"

namespace ostrel {

// The literal brings its own single quotes, so callers add none. A Null gives an empty string, not
// the word NULL, so a caller that needs NULL must test for it first.
std::string ODBC_DateTime(const Variant& value) {
    return TrappedPlain("ODBC_DateTime", std::string(), [&]() -> std::string {
        if (value.IsNull()) return "";
        const DateValue::Parts p = value.ToDate().ToParts();
        char buf[48];
        std::snprintf(buf, sizeof buf, "'%02d %s, %04d  %02d:%02d:%02d'", p.day, MonthAbbrev(p.month), p.year, p.hour,
                      p.minute, p.second);
        return buf;
    });
}

std::string ODBC_Date(const Variant& value) {
    return TrappedPlain("ODBC_Date", std::string(), [&]() -> std::string {
        if (value.IsNull()) return "";
        const DateValue::Parts p = value.ToDate().ToParts();
        char buf[32];
        std::snprintf(buf, sizeof buf, "'%02d %s, %04d'", p.day, MonthAbbrev(p.month), p.year);
        return buf;
    });
}

// The quote flag and the length limit apply to text alone: dates come back quoted either way,
// numbers and booleans bare.
std::string SqlFormat(const Variant& value, bool quote, int16_t maxLength, bool /*useJet*/) {
    try {
        if (value.IsNumber()) return value.ToText();
        switch (value.type()) {
            case VarType::Date: return ODBC_DateTime(value);
            case VarType::Boolean: return value.ToBool() ? "1" : "0";
            case VarType::Null: return "NULL";
            case VarType::String: {
                std::string text = value.StringRef();
                // One matching outer pair is taken off before the cut, so "abc" and 'abc' both go
                // on as abc, while quotes further in stay.
                if (!text.empty() && (text.front() == '"' || text.front() == '\'') && text.back() == text.front()) {
                    // One quote character alone is both ends and has no inside.
                    if (text.size() < 2) RaiseInvalidCall();
                    text = text.substr(1, text.size() - 2);
                }
                // A negative limit means no cut, and 0 empties the text. Cutting before q keeps
                // added quotes out of the count: abcdef with limit 3 gives 'abc'.
                if (maxLength >= 0) text = LeftChars(text, static_cast<size_t>(maxLength));
                return quote ? q(Variant(text)) : text;
            }
            // This throw ends in the catch below, so the caller gets an empty string and a log
            // entry, not an exception.
            default: throw AppError(1, "Invalid Number (" + value.TypeName() + ") passed to function 'SqlFormat'");
        }
    } catch (...) {
        LogError(CaughtErrorText("SqlFormat: Error ") + "(typename=" + value.TypeName() + ")");
        return "";
    }
}

}  // namespace ostrel
