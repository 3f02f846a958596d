/*
 * Writes a date as day, month and year digits, and cuts the current time down to its whole day.
 */
#include "stock/app/date_entry.h"

#include <cmath>
#include <cstdio>

namespace ostrel::stock {

std::string DateText(const DateValue& date) {
    const DateValue::Parts p = date.ToParts();
    char text[16];
    // 7 March 2024 gives 070324.
    std::snprintf(text, sizeof text, "%02d%02d%02d", p.day % 100, p.month % 100, p.year % 100);
    return text;
}

DateValue Today() { return DateValue::FromSerial(std::floor(DateValue::Now().serial)); }

}  // namespace ostrel::stock
