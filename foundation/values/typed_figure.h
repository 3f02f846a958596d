#pragma once
// Figures an operator types into a field or prompt: counts, weights, spaces and dates. Each
// reader takes only text of its kind within its range, whole, so that a screen refuses
// anything else and keeps the value it held. No typed figure carries a sign, an exponent or
// a thousands mark; blanks around it are allowed.

#include <cstdint>
#include <optional>
#include <string_view>

#include "foundation/values/variant.h"

namespace ostrel {

// Digits only: a whole number from low to high; none for anything else.
std::optional<int64_t> ReadWholeFigure(std::string_view typed, int64_t low, int64_t high);

// Digits with at most one decimal point among or around them: a number from low to high;
// none for anything else.
std::optional<double> ReadDecimalFigure(std::string_view typed, double low, double high);

// Six digits ddmmyy naming a day of the calendar (years 00 to 29 in this century, 30 to 99 in
// the last); none for anything else.
std::optional<DateValue> ReadDayMonthYearFigure(std::string_view typed);

}  // namespace ostrel
