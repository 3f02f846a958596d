#include "stock/app/date_entry.h"

#include <cmath>
#include <cstdio>

namespace ostrel::stock {

std::string DateText(const DateValue& date) {
    const DateValue::Parts p = date.ToParts();
    char text[16];
    std::snprintf(text, sizeof text, "%02d%02d%02d", p.day % 100, p.month % 100, p.year % 100);
    return text;
}

DateValue Today() { return DateValue::FromSerial(std::floor(DateValue::Now().serial)); }

bool ReadDateText(const std::string& text, DateValue& out) {
    if (text.size() != 6) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    const int day = std::stoi(text.substr(0, 2));
    const int month = std::stoi(text.substr(2, 2));
    const int yy = std::stoi(text.substr(4, 2));
    try {
        out = DateValue::FromParts(yy < 30 ? 2000 + yy : 1900 + yy, month, day);
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace ostrel::stock
