#include "foundation/values/variant.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <ostream>

#include "foundation/values/error.h"

namespace ostrel {

namespace {

// Currency is an integer count of ten-thousandths: 12.5 is held as 125000. FormatCurrency divides
// by the same 10000 written out, so the two must stay equal.
constexpr double kCurrencyScale = 10000.0;

// Days from 1970-01-01 to a civil date (proleptic Gregorian).
constexpr int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Counts the year from March, with January and February as the end of the year before. The
    // leap day then comes last and does not shift the other months.
    y -= m <= 2;
    // Subtracting 399 makes the division round down for negative years as well. An era is 400
    // years, or 146097 days.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of the year with 1 March as 0; the 153 / 5 formula yields the month lengths, so 1 April
    // comes out as 31.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // The last number moves the zero point to 1970-01-01. For that date the year is 1969, the era
    // 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 = 719468, which leaves 0.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// The inverse of DaysFromCivil, by way of the same eras and March years; the two must be changed
// together.
void CivilFromDays(int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out of the day count before dividing by 365. For day 0, doe is 135080
    // and the result 369.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months from March as 0. With doy 306 this is 10, which the lines below turn into month 1,
    // day 1, and the year goes up from 1969 to 1970.
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2));
}

// Serial 0 is 1899-12-30, so 1970-01-01 has the serial 25569.
constexpr int64_t kSerialEpoch = DaysFromCivil(1899, 12, 30);
// Ties the limits in the header to the calendar arithmetic: if one changes without the other, the
// build stops.
static_assert(DaysFromCivil(100, 1, 1) - kSerialEpoch == DateValue::kFirstDay);
static_assert(DaysFromCivil(9999, 12, 31) - kSerialEpoch == DateValue::kLastDay);

// The month must be 1 to 12, as it indexes the table. FromParts tests the month before it calls
// this.
int DaysInMonth(int y, int m) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) return 29;
    return kDays[m - 1];
}

std::string FormatReal(double d, int digits) {
    // Also turns a negative zero into "0", which %G would print as "-0".
    if (d == 0.0) return "0";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*G", digits, d);
    std::string s = buf;
    // "%G" keeps trailing zeros out already; normalise the exponent to E+n / E-n.
    auto e = s.find('E');
    if (e != std::string::npos) {
        std::string mant = s.substr(0, e);
        std::string exp = s.substr(e + 1);
        char sign = exp[0];
        exp = exp.substr(1);
        while (exp.size() > 1 && exp[0] == '0') exp.erase(0, 1);
        s = mant + "E" + sign + exp;
    }
    return s;
}

std::string FormatCurrency(int64_t scaled) {
    bool neg = scaled < 0;
    // Adding 1 before the negation keeps it from overflowing for the lowest integer, whose
    // magnitude does not fit in int64_t.
    uint64_t a = neg ? static_cast<uint64_t>(-(scaled + 1)) + 1 : static_cast<uint64_t>(scaled);
    std::string s = std::to_string(a / 10000);
    uint64_t frac = a % 10000;
    if (frac != 0) {
        char buf[8];
        // The leading zeros hold the decimal places: 120500 leaves 500, printed as "0500" and
        // trimmed to "05", which gives 12.05.
        std::snprintf(buf, sizeof buf, "%04u", static_cast<unsigned>(frac));
        std::string f = buf;
        while (!f.empty() && f.back() == '0') f.pop_back();
        s += "." + f;
    }
    return neg ? "-" + s : s;
}

unsigned char Fold(unsigned char c) { return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c; }

}  // namespace

// ---------------------------------------------------------------- DateValue

DateValue DateValue::FromParts(int year, int month, int day, int hour, int minute, int second) {
    // The order matters: DaysInMonth runs only once year and month are known to be in range.
    if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour < 0 ||
        hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
        RaiseInvalidCall();
    }
    const double days = static_cast<double>(DaysFromCivil(year, month, day) - kSerialEpoch);
    const double time = (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
    // Before the epoch the time is subtracted, so the fraction counts away from zero: 06:00 on
    // 1899-12-29 is -1.25 and not -0.75. ToParts relies on this when it takes the fraction without
    // its sign.
    return DateValue{days >= 0 ? days + time : days - time};
}

DateValue DateValue::Now() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    // Local time, to the whole second.
    localtime_r(&t, &tm);
    return FromParts(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
}

// The checked way to build a date from a number; filling in the struct directly tests nothing.
DateValue DateValue::FromSerial(double serial) {
    DateValue d{serial};
    if (!d.InRange()) RaiseOverflow();
    return d;
}

bool DateValue::InRange() const {
    // Cutting off the time first lets the last day count in full, up to its last second.
    const double whole = std::trunc(serial);  // NaN fails both tests
    return whole >= kFirstDay && whole <= kLastDay;
}

DateValue::Parts DateValue::ToParts() const {
    if (!InRange()) RaiseOverflow();
    const double whole = std::trunc(serial);
    const double frac = std::fabs(serial - whole);
    int64_t days = static_cast<int64_t>(whole);
    // Rounds to the nearest second, because a time held as a fraction of a day is seldom exact.
    int64_t secs = static_cast<int64_t>(std::llround(frac * 86400.0));
    // Rounding can reach a full day: 0.999999 is 86399.9 seconds, thus 86400, and becomes the next
    // midnight. On the last day, and for negative serials, it is held at 23:59:59 instead. Without
    // this the hour would come out as 24.
    if (secs >= 86400) {
        if (serial >= 0 && days < static_cast<int64_t>(kLastDay)) {
            days += 1;
            secs = 0;
        } else {
            secs = 86399;
        }
    }
    Parts p;
    CivilFromDays(days + kSerialEpoch, p.year, p.month, p.day);
    p.hour = static_cast<int>(secs / 3600);
    p.minute = static_cast<int>(secs / 60 % 60);
    p.second = static_cast<int>(secs % 60);
    return p;
}

std::string DateValue::ToTimestampText() const {
    Parts p = ToParts();
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", p.year, p.month, p.day, p.hour, p.minute, p.second);
    return buf;
}

// ---------------------------------------------------------------- Variant

Variant Variant::Null() {
    Variant v;
    v.type_ = VarType::Null;
    return v;
}

// True is -1, and this value shows in the numeric conversions: ToLongLong gives -1, and True
// compares below 0.
Variant::Variant(bool b) : type_(VarType::Boolean), int_(b ? -1 : 0) {}
Variant::Variant(unsigned char b) : type_(VarType::Byte), int_(b) {}
Variant::Variant(short i) : type_(VarType::Integer), int_(i) {}
Variant::Variant(int i) : type_(VarType::Long), int_(i) {}
// long and long long share one type, while int becomes Long, so the C++ type of an argument
// decides the tag that operator== compares.
Variant::Variant(long i) : type_(VarType::LongLong), int_(i) {}
Variant::Variant(long long i) : type_(VarType::LongLong), int_(i) {}
Variant::Variant(float f) : type_(VarType::Single), real_(f) {}
Variant::Variant(double d) : type_(VarType::Double), real_(d) {}
// A null pointer becomes an empty text, since a std::string must not be built from one.
Variant::Variant(const char* s) : type_(VarType::String), text_(s ? s : "") {}
Variant::Variant(std::string s) : type_(VarType::String), text_(std::move(s)) {}
Variant::Variant(std::string_view s) : type_(VarType::String), text_(s) {}
// Stores the serial unchecked; ToDate and ToText are where a date out of range raises.
Variant::Variant(DateValue d) : type_(VarType::Date), real_(d.serial) {}

Variant Variant::FromCurrency(double amount) {
    Variant v;
    v.type_ = VarType::Currency;
    // Decimals beyond the fourth are rounded away here, not at output.
    v.int_ = RoundToInt64(amount * kCurrencyScale);
    return v;
}

Variant Variant::FromDecimal(double value) {
    Variant v;
    v.type_ = VarType::Decimal;
    // Held as a double, so a Decimal has no more precision than a Double; only its type differs.
    v.real_ = value;
    return v;
}

Variant Variant::FromError(int32_t code) {
    Variant v;
    v.type_ = VarType::Error;
    v.int_ = code;
    return v;
}

bool Variant::IsNumber() const {
    switch (type_) {
        case VarType::Byte:
        case VarType::Integer:
        case VarType::Long:
        case VarType::LongLong:
        case VarType::Single:
        case VarType::Double:
        case VarType::Currency:
        case VarType::Decimal: return true;
        default: return false;
    }
}

std::string Variant::TypeName() const {
    switch (type_) {
        case VarType::Empty: return "Empty";
        case VarType::Null: return "Null";
        case VarType::Byte: return "Byte";
        case VarType::Integer: return "Integer";
        case VarType::Long: return "Long";
        case VarType::LongLong: return "LongLong";
        case VarType::Single: return "Single";
        case VarType::Double: return "Double";
        case VarType::Currency: return "Currency";
        case VarType::Decimal: return "Decimal";
        case VarType::String: return "String";
        case VarType::Boolean: return "Boolean";
        case VarType::Date: return "Date";
        case VarType::Error: return "Error";
    }
    return "Unknown";
}

std::string Variant::ToText() const {
    switch (type_) {
        case VarType::Empty: return "";
        // Null has no text, so callers that may hold one must test for it first, as QuoteWith and
        // the stream operator do.
        case VarType::Null: RaiseInvalidUseOfNull();
        case VarType::Byte:
        case VarType::Integer:
        case VarType::Long:
        case VarType::LongLong: return std::to_string(int_);
        // A Single is printed to 7 significant digits and a Double to 15, which hides the tail of
        // the binary fraction.
        case VarType::Single: return FormatReal(real_, 7);
        case VarType::Double:
        case VarType::Decimal: return FormatReal(real_, 15);
        case VarType::Currency: return FormatCurrency(int_);
        case VarType::String: return text_;
        case VarType::Boolean: return int_ ? "True" : "False";
        case VarType::Date: {
            DateValue d{real_};
            DateValue::Parts p = d.ToParts();
            char buf[40];
            // Picks the shape: time alone for day 0, date alone at midnight, otherwise both.
            // Serial 0 has neither part and prints as 1899-12-30.
            bool hasTime = p.hour || p.minute || p.second;
            bool hasDate = std::trunc(real_) != 0.0;
            if (!hasDate && hasTime) {
                std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", p.hour, p.minute, p.second);
            } else if (!hasTime) {
                std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", p.year, p.month, p.day);
            } else {
                return d.ToTimestampText();
            }
            return buf;
        }
        case VarType::Error: return "Error " + std::to_string(int_);
    }
    // Reached only if the type is none of the listed ones.
    RaiseTypeMismatch();
}

double Variant::ToDouble() const {
    switch (type_) {
        case VarType::Empty: return 0.0;
        case VarType::Null: RaiseInvalidUseOfNull();
        case VarType::Byte:
        case VarType::Integer:
        case VarType::Long:
        case VarType::LongLong:
        case VarType::Boolean: return static_cast<double>(int_);
        case VarType::Currency: return static_cast<double>(int_) / kCurrencyScale;
        case VarType::Single:
        case VarType::Double:
        case VarType::Decimal:
        case VarType::Date: return real_;
        case VarType::String: {
            double d;
            // Number text is tried before True and False. Date text is not read here, and a text
            // of no length raises a mismatch, whereas an Empty value gives 0.
            if (ParseNumberText(text_, d)) return d;
            if (TextEquals(text_, "True")) return -1.0;
            if (TextEquals(text_, "False")) return 0.0;
            RaiseTypeMismatch();
        }
        case VarType::Error: RaiseTypeMismatch();
    }
    RaiseTypeMismatch();
}

int64_t Variant::ToLongLong() const {
    switch (type_) {
        case VarType::Byte:
        case VarType::Integer:
        case VarType::Long:
        case VarType::LongLong:
        // Returned without a detour through double, which is not exact for whole numbers above
        // 2^53. Currency must not join this group, as its integer is scaled by 10000.
        case VarType::Boolean: return int_;
        default: break;
    }
    return RoundToInt64(ToDouble());
}

// Converts to 64 bits first and narrows afterwards, so text and fractions follow the same route as
// in ToLongLong.
int32_t Variant::ToLong() const { return NarrowOrOverflow<int32_t>(ToLongLong()); }

int16_t Variant::ToInteger() const { return NarrowOrOverflow<int16_t>(ToLongLong()); }

bool Variant::ToBool() const {
    if (type_ == VarType::String) {
        if (TextEquals(text_, "True")) return true;
        if (TextEquals(text_, "False")) return false;
    }
    // Other text has to be a number: "0" is false, "2" is true and "abc" raises a mismatch. Null
    // raises too.
    return ToDouble() != 0.0;
}

DateValue Variant::ToDate() const {
    switch (type_) {
        // The constructor did not check the serial, so the range is tested here.
        case VarType::Date: return DateValue::FromSerial(real_);
        case VarType::Null: RaiseInvalidUseOfNull();
        case VarType::String: {
            DateValue d;
            if (ParseDateText(text_, d)) return d;
            double n;
            // Text that is no date may still be a serial: "45000" is refused by ParseDateText and
            // read as a number here.
            if (ParseNumberText(text_, n)) return DateValue::FromSerial(n);
            RaiseTypeMismatch();
        }
        case VarType::Error: RaiseTypeMismatch();
        // Numbers and Booleans are taken as serials; Empty gives 0, which is 1899-12-30.
        default: return DateValue::FromSerial(ToDouble());
    }
}

// Strict equality: the types must match, so an Integer 1 differs from a Long 1, and text is
// compared with its case. Two Nulls are equal. VariantEquals compares by value instead.
bool operator==(const Variant& a, const Variant& b) {
    if (a.type_ != b.type_) return false;
    switch (a.type_) {
        case VarType::Empty:
        case VarType::Null: return true;
        case VarType::Single:
        case VarType::Double:
        case VarType::Decimal:
        case VarType::Date: return a.real_ == b.real_;
        case VarType::String: return a.text_ == b.text_;
        default: return a.int_ == b.int_;
    }
}

std::ostream& operator<<(std::ostream& os, const Variant& v) {
    // Handled apart because ToText raises on Null.
    if (v.IsNull() || v.IsEmpty()) return os << v.TypeName();
    return os << v.TypeName() << "(" << v.ToText() << ")";
}

// ---------------------------------------------------------------- comparison

int CompareText(std::string_view a, std::string_view b, TextCompare mode) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        // Compared as unsigned, so bytes above 127 sort after ASCII whether or not char is signed.
        unsigned char ca = static_cast<unsigned char>(a[i]);
        unsigned char cb = static_cast<unsigned char>(b[i]);
        if (mode == TextCompare::IgnoreCase) {
            // Folding to lower case affects the order too: '_' (95) comes before 'A' folded to 97,
            // but after 'A' as 65.
            ca = Fold(ca);
            cb = Fold(cb);
        }
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    // Where one text begins the other, the shorter comes first: "ab" before "abc".
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool TextEquals(std::string_view a, std::string_view b, TextCompare mode) {
    // Folding keeps the length, so texts of different sizes can be ruled out without comparing.
    return a.size() == b.size() && CompareText(a, b, mode) == 0;
}

int CompareVariants(const Variant& a, const Variant& b, TextCompare mode) {
    // Null sorts below everything else and equals another Null. As this comes first, Null against
    // an Error gives an order and does not raise.
    if (a.IsNull() || b.IsNull()) {
        if (a.IsNull() && b.IsNull()) return 0;
        return a.IsNull() ? -1 : 1;
    }
    if (a.type() == VarType::Error || b.type() == VarType::Error) RaiseTypeMismatch();
    if (a.IsEmpty() && b.IsEmpty()) return 0;
    // An Empty follows its partner: it stands as text beside a text and as 0 beside a number.
    const bool aText = a.IsText() || (a.IsEmpty() && b.IsText());
    const bool bText = b.IsText() || (b.IsEmpty() && a.IsText());
    if (aText && bText) return CompareText(a.StringRef(), b.StringRef(), mode);
    // The kinds are not converted into each other, so the text "5" is above the number 10.
    if (aText) return 1;  // any text is above any number
    if (bText) return -1;
    // What is left has a numeric value: numbers, Booleans, dates by their serial, and an Empty as
    // 0.
    const double x = a.ToDouble();
    const double y = b.ToDouble();
    if (x < y) return -1;
    return x > y ? 1 : 0;
}

bool VariantGreater(const Variant& a, const Variant& b, TextCompare mode) { return CompareVariants(a, b, mode) > 0; }

// A Long 1 and a Double 1.0 are equal here, though not under operator==.
bool VariantEquals(const Variant& a, const Variant& b, TextCompare mode) { return CompareVariants(a, b, mode) == 0; }

}  // namespace ostrel
