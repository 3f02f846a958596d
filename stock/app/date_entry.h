#pragma once
// Dates as the stock-control screens take them in a field: six digits ddmmyy.

#include <string>

#include "foundation/values/variant.h"

namespace ostrel::stock {

// The date as six digits ddmmyy.
std::string DateText(const DateValue& date);
// Today at midnight.
DateValue Today();
// Six digits ddmmyy as a date (years 00 to 29 in this century, 30 to 99 in the last); false
// for anything else.
bool ReadDateText(const std::string& text, DateValue& out);

}  // namespace ostrel::stock
