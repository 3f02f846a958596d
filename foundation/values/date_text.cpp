/*
 * Writes dates with fixed English month names, whatever the locale; both formatters split the date
 * with ToParts and look the month up through MonthAbbrev.
 */
#include "foundation/values/date_text.h"

#include <cstdio>

namespace ostrel {

const char* MonthAbbrev(int month) {
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return month >= 1 && month <= 12 ? kMonths[month - 1] : "";
}

std::string FormatDayMonthYear(DateValue date) {
    const DateValue::Parts p = date.ToParts();
    // "07-Mar-2024" takes 11 characters and the terminator; snprintf would cut a longer text to
    // 15.
    char text[16];
    std::snprintf(text, sizeof text, "%02d-%s-%04d", p.day, MonthAbbrev(p.month), p.year);
    return text;
}

std::string FormatDayMonthNameYear(DateValue date) {
    const DateValue::Parts p = date.ToParts();
    char text[24];
    std::snprintf(text, sizeof text, "%d %s %04d", p.day, MonthAbbrev(p.month), p.year);
    return text;
}

}  // namespace ostrel
