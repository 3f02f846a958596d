#pragma once
// Variant: the dynamically typed value that nearly every routine takes and returns.
//
// A variant is Empty (never set; also a failed read), Null (a missing value; SQL NULL),
// a whole number of one of four widths, a Single, Double, Currency or Decimal, a text,
// a Boolean (true is -1 in memory) or a date. Error is the one "anything else" kind.
//
// Conversions follow one standard form used across the system:
//   numbers  -> decimal text with '.', reals in at most 15 (Single: 7) significant digits;
//   Booleans -> "True" / "False";
//   dates    -> "yyyy-mm-dd hh:mm:ss" (time left out at midnight, date left out on day 0),
//               which both people and the database read the same way.
// A conversion that cannot be made throws AppError (type mismatch, overflow, invalid use of Null).

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

namespace ostrel {

// A date and time as a serial day number: whole days since 30 December 1899, the
// fraction being the time of day. Serial 0 is that day at midnight.
struct DateValue {
    double serial = 0.0;

    struct Parts {
        int year = 1899, month = 12, day = 30, hour = 0, minute = 0, second = 0;
    };

    // Serials of the first and last day a date can hold: 1 January 100 and 31 December 9999.
    static constexpr double kFirstDay = -657434.0;
    static constexpr double kLastDay = 2958465.0;

    // Throws AppError(kErrInvalidCall) for a date outside years 100..9999 or a bad field.
    static DateValue FromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    // A serial as a date; AppError(kErrOverflow) when its day lies outside the days above.
    static DateValue FromSerial(double serial);
    static DateValue Now();  // local time, whole seconds
    bool InRange() const;    // its day lies within kFirstDay..kLastDay
    Parts ToParts() const;   // rounded to the nearest second; overflow when not InRange

    // "yyyy-mm-dd hh:mm:ss": the form the database takes as a timestamp.
    std::string ToTimestampText() const;

    friend bool operator==(DateValue a, DateValue b) { return a.serial == b.serial; }
};

enum class VarType : uint8_t {
    Empty,
    Null,
    Byte,      // unsigned 8-bit
    Integer,   // 16-bit
    Long,      // 32-bit
    LongLong,  // 64-bit
    Single,
    Double,
    Currency,  // fixed point, 4 decimal places
    Decimal,   // the server's exact numbers, held as a double
    String,
    Boolean,
    Date,
    Error,  // error value: the "anything else" kind
};

class Variant {
public:
    Variant() = default;  // Empty
    static Variant Null();
    static Variant Empty() { return Variant(); }

    Variant(bool b);
    Variant(unsigned char b);  // Byte
    Variant(short i);          // Integer
    Variant(int i);            // Long
    Variant(long i);           // LongLong
    Variant(long long i);      // LongLong
    Variant(float f);          // Single
    Variant(double d);         // Double
    Variant(const char* s);
    Variant(std::string s);
    Variant(std::string_view s);
    Variant(DateValue d);

    static Variant FromCurrency(double amount);  // rounded to 4 decimal places
    static Variant FromDecimal(double value);
    static Variant FromError(int32_t code);

    VarType type() const { return type_; }
    bool IsEmpty() const { return type_ == VarType::Empty; }
    bool IsNull() const { return type_ == VarType::Null; }
    bool IsText() const { return type_ == VarType::String; }
    bool IsDate() const { return type_ == VarType::Date; }
    bool IsBoolean() const { return type_ == VarType::Boolean; }
    // Byte to Decimal (Booleans and dates are not numbers here).
    bool IsNumber() const;
    // Anything that compares numerically: numbers, Booleans, dates.
    bool IsNumeric() const { return IsNumber() || IsBoolean() || IsDate(); }

    // The kind's name: "Empty", "Null", "Byte", "Integer", "Long", "LongLong", "Single",
    // "Double", "Currency", "Decimal", "String", "Boolean", "Date", "Error".
    std::string TypeName() const;

    // The raw text of a String variant (empty for any other kind).
    const std::string& StringRef() const { return text_; }

    // Conversions (throw AppError when not possible).
    std::string ToText() const;  // Null: invalid use of Null; Empty: ""
    double ToDouble() const;     // Null: invalid use of Null; Empty: 0; text must read as a number
    int16_t ToInteger() const;   // rounded half to even; overflow outside 16 bits
    int32_t ToLong() const;      // rounded half to even; overflow outside 32 bits
    int64_t ToLongLong() const;  // rounded half to even
    bool ToBool() const;         // numbers: non-zero; text "True"/"False" or a number
    DateValue ToDate() const;    // dates; numbers as serials; text that reads as a date

    // Identity: same kind and same value (Null == Null, Empty == Empty, 1 != 1.0).
    // The ordering rules of the system are CompareVariants below.
    friend bool operator==(const Variant& a, const Variant& b);

private:
    VarType type_ = VarType::Empty;
    int64_t int_ = 0;    // Byte..LongLong, Boolean (-1/0), Currency (scaled by 10 000), Error code
    double real_ = 0.0;  // Single, Double, Decimal, Date serial
    std::string text_;   // String
};

std::ostream& operator<<(std::ostream& os, const Variant& v);

// Reads text as a number the way the system does ("12", " -3.5 ", "1E3"); false when it is not one.
bool ParseNumberText(std::string_view text, double& out);
// Reads text as a date: "yyyy-mm-dd[ hh:mm[:ss]]", "dd/mm/yyyy[ time]", "dd mmm[,] yyyy[ time]",
// "dd-mmm-yy[yy]", "hh:mm[:ss]" (day 0). Two-digit years: 00-29 -> 20xx, else 19xx.
bool ParseDateText(std::string_view text, DateValue& out);

// How texts compare: without regard to letter case (the general rule) or by character code.
enum class TextCompare { IgnoreCase, Exact };

// The ordering of variant values used by in-memory tables, sorting and list views:
//   Null orders before every other value, and two Nulls are equal;
//   numbers, Booleans (-1/0) and dates (serial day) compare numerically;
//   two texts compare as texts (case rule above);
//   a number is less than any text, whatever the text holds;
//   Empty counts as 0 against a number, as "" against a text; two Empties are equal.
// Returns -1, 0 or 1. An Error value against anything but Null throws a type mismatch.
int CompareVariants(const Variant& a, const Variant& b, TextCompare mode = TextCompare::IgnoreCase);

// compareValue: a greater than b (false when a is Null; true when only b is Null).
bool VariantGreater(const Variant& a, const Variant& b, TextCompare mode = TextCompare::IgnoreCase);
// compareEquValue: equal under the rules above (both Null: true; one Null: false).
bool VariantEquals(const Variant& a, const Variant& b, TextCompare mode = TextCompare::IgnoreCase);

// Text comparison helpers (ASCII letters fold; other bytes compare by code).
int CompareText(std::string_view a, std::string_view b, TextCompare mode = TextCompare::IgnoreCase);
bool TextEquals(std::string_view a, std::string_view b, TextCompare mode = TextCompare::IgnoreCase);

}  // namespace ostrel
