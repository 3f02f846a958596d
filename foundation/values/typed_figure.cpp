/*
 * Turns typed text into a whole number, a decimal number or a date, or into nullopt when the text
 * does not fit. The readers share one path: trim the text, check its shape with AllDigits, convert
 * it, then check the result against the range or the calendar. The shape check has to come first,
 * because the library conversion would accept signs and, for decimals, exponents as well.
 */
#include "foundation/values/typed_figure.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "foundation/values/error.h"
#include "platform/os/trim.h"

namespace ostrel {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The test for empty is needed because all_of is true for an empty range.
bool AllDigits(std::string_view text) { return !text.empty() && std::all_of(text.begin(), text.end(), IsDigit); }

}  // namespace

std::optional<int64_t> ReadWholeFigure(std::string_view typed, int64_t low, int64_t high) {
    const std::string_view digits = os::Trim(typed);
    if (!AllDigits(digits)) return std::nullopt;
    int64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;  // too large
    if (value < low || value > high) return std::nullopt;
    return value;
}

std::optional<double> ReadDecimalFigure(std::string_view typed, double low, double high) {
    const std::string_view text = os::Trim(typed);
    const size_t point = text.find('.');
    // Without a point, find gives npos and substr takes the whole text.
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    // One side of the point may be missing, so "5." and ".5" go on, but "." alone has no digit and
    // is refused.
    if (whole.empty() && fraction.empty()) return std::nullopt;
    // A second point ends up in the fraction and fails there: "1.2.3" splits into "1" and "2.3".
    // This also keeps out "1e5", "inf" and "nan", which from_chars would read.
    if ((!whole.empty() && !AllDigits(whole)) || (!fraction.empty() && !AllDigits(fraction))) return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    if (value < low || value > high) return std::nullopt;
    return value;
}

std::optional<DateValue> ReadDayMonthYearFigure(std::string_view typed) {
    const std::string_view text = os::Trim(typed);
    if (text.size() != 6 || !AllDigits(text)) return std::nullopt;
    // Reads two digits as a number. The size and digit checks above make the positions 0, 2 and 4
    // valid: "311299" gives 31, 12 and 99, thus the year 1999.
    const auto two = [&](size_t at) { return (text[at] - '0') * 10 + (text[at + 1] - '0'); };
    const int day = two(0), month = two(2), yy = two(4);
    const int year = yy < 30 ? 2000 + yy : 1900 + yy;
    try {
        return DateValue::FromParts(year, month, day);
    } catch (const AppError&) {  // no such day in that month
        return std::nullopt;
    }
}

}  // namespace ostrel
