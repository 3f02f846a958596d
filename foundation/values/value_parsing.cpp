// Reading numbers and dates from text, as the variant conversions need.

#include <cctype>
#include <cstdlib>
#include <string>

#include "foundation/values/error.h"
#include "foundation/values/variant.h"
#include "platform/os/trim.h"

namespace ostrel {

namespace {

// A cursor over date text.
struct Scanner {
    // A view and not a copy: the text must outlive the scanner.
    std::string_view s;
    // The next character to read. Copying the scanner saves the position, which ParseDateText uses
    // for its trial run.
    size_t i = 0;

    bool AtEnd() const { return i >= s.size(); }
    // The '\0' at the end lets callers compare without a separate end test.
    char Peek() const { return AtEnd() ? '\0' : s[i]; }
    void SkipSpaces() {
        while (!AtEnd() && s[i] == ' ') ++i;
    }
    // Moves on only when the character matches, so an optional separator can be tried without
    // harm.
    bool Take(char c) {
        if (Peek() != c) return false;
        ++i;
        return true;
    }
    // 1 to maxDigits digits; returns digit count (0 when none).
    int Number(int& out, int maxDigits) {
        int n = 0;
        out = 0;
        while (n < maxDigits && !AtEnd() && std::isdigit(static_cast<unsigned char>(s[i]))) {
            out = out * 10 + (s[i] - '0');
            ++i;
            ++n;
        }
        // One digit too many makes the whole number fail: "12345" with a limit of 4 returns 0. The
        // digits read are passed over even so, and out holds them; a caller that gets 0 cannot
        // simply try again from here.
        if (n == maxDigits && !AtEnd() && std::isdigit(static_cast<unsigned char>(s[i]))) return 0;
        return n;
    }
    // Lower-cases the letters, as MonthFromName and the am/pm test expect. Without a letter at the
    // cursor the result is empty and nothing moves.
    std::string Word() {
        std::string w;
        while (!AtEnd() && std::isalpha(static_cast<unsigned char>(s[i]))) w += static_cast<char>(std::tolower(s[i++]));
        return w;
    }
};

// Returns 1 to 12, or 0 for an unknown name, which the caller takes as a failure.
int MonthFromName(const std::string& w) {
    static const char* kNames[] = {"jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"};
    static const char* kLong[] = {"january", "february", "march",     "april",   "may",      "june",
                                  "july",    "august",   "september", "october", "november", "december"};
    for (int m = 0; m < 12; ++m) {
        if (w == kNames[m] || w == kLong[m]) return m + 1;
    }
    if (w == "sept") return 9;
    return 0;
}

// Goes by the digits typed and not by the value: "24" becomes 2024, but "0024" stays the year 24,
// which FromParts then refuses. Two digits split at 30, so 29 is 2029 and 30 is 1930.
int FullYear(int y, int digits) {
    if (digits > 2) return y;
    return y < 30 ? 2000 + y : 1900 + y;
}

// Time of day: h:mm[:ss[.fff]] [am|pm]; then an optional zone offset, which is dropped.
bool ParseTime(Scanner& sc, int& h, int& mi, int& se) {
    se = 0;
    // The hour may have one digit, the minutes need two: "9:05" passes and "9:5" does not.
    if (!sc.Number(h, 2) || !sc.Take(':') || sc.Number(mi, 2) != 2) return false;
    if (sc.Take(':')) {
        if (sc.Number(se, 2) != 2) return false;
        if (sc.Take('.')) {
            int frac, digits = 0;
            while (!sc.AtEnd() && std::isdigit(static_cast<unsigned char>(sc.Peek()))) {
                // Called for its step of one digit. Its result is 0 whenever another digit
                // follows, so it must not be tested here; the fraction itself is dropped.
                sc.Number(frac, 1);
                ++digits;
            }
            if (digits == 0) return false;
        }
    }
    sc.SkipSpaces();
    // A word other than am or pm is given back, so that the caller finds text left over and
    // refuses it.
    size_t mark = sc.i;
    std::string w = sc.Word();
    if (w == "am" || w == "pm") {
        // With am or pm the hour runs from 1 to 12: 12 am is 0, 12 pm stays 12 and 1 pm is 13.
        if (h < 1 || h > 12) return false;
        if (w == "am" && h == 12) h = 0;
        if (w == "pm" && h != 12) h += 12;
    } else {
        sc.i = mark;
    }
    if (sc.Peek() == '+' || sc.Peek() == '-') {  // zone offset of a server timestamp
        ++sc.i;
        int z;
        if (!sc.Number(z, 2)) return false;
        if (sc.Take(':') && sc.Number(z, 2) != 2) return false;
    }
    // For a time without a date this is the only range check, as ParseDateText then builds the
    // value without FromParts.
    return h <= 23 && mi <= 59 && se <= 59;
}

// The number of leading digits and the separator behind them choose the form. Day and month are
// not checked against the calendar here; FromParts does that later.
bool ParseDatePart(Scanner& sc, int& y, int& m, int& d) {
    int a, b, c;
    int na = sc.Number(a, 4);
    if (!na) return false;
    if (na == 4 && sc.Take('-')) {  // yyyy-mm-dd
        y = a;
        if (!sc.Number(m, 2) || !sc.Take('-') || !sc.Number(d, 2)) return false;
        return true;
    }
    // Also catches four digits with no dash behind them.
    if (na > 2) return false;
    d = a;
    if (sc.Take('/')) {  // d/m/yyyy: day first
        int nc;
        if (!sc.Number(b, 2) || !sc.Take('/') || !(nc = sc.Number(c, 4))) return false;
        m = b;
        y = FullYear(c, nc);
        // A year of one or three digits is refused.
        return nc == 2 || nc == 4;
    }
    // d mmm[,] yyyy   or   d-mmm-yy[yy]
    bool dashed = sc.Take('-');
    if (!dashed) sc.SkipSpaces();
    // After a dash a month name must follow, so "5-3-2024" finds no word and fails.
    m = MonthFromName(sc.Word());
    if (!m) return false;
    if (dashed) {
        if (!sc.Take('-')) return false;
    } else {
        sc.Take(',');
        sc.SkipSpaces();
    }
    int nc = sc.Number(c, 4);
    if (nc != 2 && nc != 4) return false;
    y = FullYear(c, nc);
    return true;
}

}  // namespace

// Checks the form by hand before strtod sees it, because strtod would also take "inf", "nan" and
// hexadecimal. On failure out is left alone.
bool ParseNumberText(std::string_view text, double& out) {
    // Numbers and dates may come with blanks around them (a field read from a file, say).
    std::string_view t = os::Trim(text, os::kBlanks);
    size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    // Counts digits on both sides of the point, so "5." and ".5" pass while "." does not.
    size_t digits = 0;
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i, ++digits;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        size_t expDigits = 0;
        while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i, ++expDigits;
        if (expDigits == 0) return false;
    }
    if (i != t.size()) return false;
    // strtod needs a NUL at the end, which a view does not promise.
    std::string copy(t);
    out = std::strtod(copy.c_str(), nullptr);
    return true;
}

bool ParseDateText(std::string_view text, DateValue& out) {
    Scanner sc{os::Trim(text, os::kBlanks)};
    if (sc.s.empty()) return false;
    int y = 1899, m = 12, d = 30, h = 0, mi = 0, se = 0;

    // Time only?
    {
        // The trial runs on a copy, so sc still stands at the start if the text is no time. The
        // result is a fraction of a day: "06:00" gives 0.25.
        Scanner probe = sc;
        if (ParseTime(probe, h, mi, se) && probe.AtEnd()) {
            out = DateValue{(h * 3600.0 + mi * 60.0 + se) / 86400.0};
            return true;
        }
        // A failed trial may leave numbers behind: "12/3/2024" sets h to 12 before the missing
        // colon stops it. Uncleared, that would become the time of a date without one.
        h = mi = se = 0;
    }
    if (!ParseDatePart(sc, y, m, d)) return false;
    if (!sc.AtEnd()) {
        // A time must be set off from the date by a 'T' or by at least one space.
        if (!sc.Take('T')) {
            if (sc.Peek() != ' ') return false;
            sc.SkipSpaces();
        }
        if (!ParseTime(sc, h, mi, se) || !sc.AtEnd()) return false;
    }
    try {
        // Refuses days that the month does not have, such as 31/2/2024.
        out = DateValue::FromParts(y, m, d, h, mi, se);
    } catch (const AppError&) {
        return false;
    }
    return true;
}

}  // namespace ostrel
