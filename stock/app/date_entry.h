#pragma once
// Dates as the stock-control screens show them in a field: six digits ddmmyy (a typed one
// is read by ReadDayMonthYearFigure).

#include <string>

#include "foundation/values/variant.h"

namespace ostrel::stock {

// The date as six digits ddmmyy.
std::string DateText(const DateValue& date);
// Today at midnight.
DateValue Today();

}  // namespace ostrel::stock
