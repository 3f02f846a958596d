#pragma once
// Dates as the screens and statements write them, with the one set of month names.

#include <string>

#include "foundation/values/variant.h"

namespace ostrel {

// The three-letter month name, "Jan" to "Dec", of month 1 to 12; empty for any other.
const char* MonthAbbrev(int month);

// "dd-mmm-yyyy": two-digit day, three-letter month, four-digit year ("07-Mar-2024").
std::string FormatDayMonthYear(DateValue date);

// "d mmm yyyy": day without leading zero, three-letter month, four-digit year ("5 Mar 2007"),
// the form in which statements write a date that the server reads as a date.
std::string FormatDayMonthNameYear(DateValue date);

}  // namespace ostrel
