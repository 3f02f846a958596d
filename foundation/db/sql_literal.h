#pragma once
// Typed SQL literals: the one way code builds a value into a statement's text. Outside
// input reaches SQL only through these (or q); a table or column name never does.

#include <concepts>
#include <cstdint>
#include <string>

#include "foundation/values/variant.h"

namespace ostrel::sql {

// A whole number as written by the server: 42, -7.
std::string Number(int64_t n);
// A number from a value of any kind; throws AppError(kErrTypeMismatch) when the value is
// not a finite number (text that reads as one counts), so nothing else reaches SQL as a number.
std::string Number(const Variant& value);
// A real number, written with the digits of its own precision (a single 0.4 is "0.4").
// A template, so that a real number never goes to the whole-number form and a whole number
// never to this one.
template <std::floating_point Real>
std::string Number(Real d) {
    if constexpr (std::same_as<Real, float>) {
        return Number(Variant(d));
    } else {
        return Number(Variant(static_cast<double>(d)));
    }
}
// A text between single quotes, inner quotes doubled; a NUL byte is refused (AppError).
std::string Text(const std::string& text);
// A date and time in the one literal form, '05 Mar, 2018  14:03:22'.
std::string Date(const DateValue& date);
// The server's own clock, for "now" in a statement.
inline constexpr const char* kNow = "getdate()";
inline constexpr const char* kNull = "NULL";
// A literal cast to the type that the called function declares ("42::bigint"): PostgreSQL
// picks the best match among every function of that name, so an untyped literal could fit an
// overload that another role made beside the function meant better than the function itself.
std::string Typed(const std::string& literal, const char* type);
// A text literal cast to text ("'x'::text"), for an argument the function declares as text.
std::string TypedText(const std::string& text);

}  // namespace ostrel::sql
