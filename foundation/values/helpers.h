#pragma once
// Small routines used everywhere on variant values and text: null and empty tests, SQL
// quoting, padding, replacing, delimited lists and date checks. Texts are compared without
// regard to letter case, except in the replace routines, which compare exactly.
// Each routine traps its own failures, reports them to the error logger and returns the
// neutral result it held at that point.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/values/variant.h"

namespace ostrel {

// ---- null and empty

// The value, or the default when the value is Null. Without a default the value comes back.
Variant nz(const Variant& value);
Variant nz(const Variant& value, const Variant& defaultValue);
// The value, or the default when it is Null; no error handling.
Variant NullDefault(const Variant& value, const Variant& defaultValue);
// True for Empty, Null, the empty text and kind 7 (error values); the second argument is not read.
bool mt(const Variant& value, const Variant& unused = Variant());
// Kind code: 1 Empty/Null, 2 whole numbers, 3 Single/Double/Currency/Decimal, 4 text,
// 5 Boolean, 6 date, 7 anything else.
int16_t IntType(const Variant& value);

// ---- quoting

// Null: ''. Otherwise the value as text between single quotes, inner single quotes doubled.
// A text holding a NUL byte is refused (reported; the result is the empty text).
std::string q(const Variant& value);
// The same with double quotes.
std::string dq(const Variant& value);
// Removes one level of quoting: '' or "" -> empty; 'a''b' -> a'b; "a""b" -> a"b; else unchanged.
std::string Un_q_dq(const std::string& text);

// ---- replacing (exact comparison)

// Every occurrence of search replaced, left to right, matches not overlapping.
// An empty search text leaves the text unchanged.
std::string ReplaceChars(const std::string& text, const std::string& search, const std::string& replacement);
std::string RemoveChars(const std::string& text, const std::string& search, const std::string& replacement);
// The text with the letters a..z upper-cased (other characters as they are).
std::string UCase(std::string_view text);
// Applies each (search, replacement) pair in order.
std::string ReplaceStr(const std::string& text, const std::vector<std::pair<std::string, std::string>>& pairs);

// ---- delimited lists (fields counted from 1, delimiters found without regard to case)

// Field n; Null for Null text; a missing field is Null, or "" when emptyInsteadOfNull.
// An empty last field after a trailing delimiter counts as missing.
Variant ReturnNthStr(const Variant& text, int32_t n, const std::string& delimiter, bool emptyInsteadOfNull = false);
// 0 for Null or "", 1 without a delimiter, else delimiters + 1.
int32_t DelimStrCount(const Variant& text, const std::string& delimiter);
// Fields first..last (those that exist) joined with the joining text.
std::string GroupDelimStr(const std::string& text, const std::string& delimiter, int32_t first, int32_t last,
                          const std::string& joining);
// list becomes list + ", " + item, or the item when the list is empty; the third argument is not read.
void AddToDelimList(std::string& list, const Variant& item, const Variant& unused = Variant());

// ---- padding (widths count characters)

// Padded to width with the pad character ("R" right-aligns, "C" centres with the odd extra
// behind, anything else left-aligns) or cut to its first width characters.
std::string PadTrimStr(const std::string& text, int16_t width, const std::string& alignment,
                       const std::string& padChar);
// The text followed by spaces up to width; a longer text unchanged.
std::string PadStr(const std::string& text, int16_t width);
// The number with zeros in front to width digit places (7, 3 -> "007").
std::string ZeroPadNumber(int64_t number, int16_t width);
// The text repeated count times.
std::string ConcatStr(int16_t count, const std::string& text);

// ---- numbers and dates

// 1 for true, 0 for false.
int16_t bool2bit(bool value);
// A date, or a text that reads as one, strictly between 1900-01-01 00:00 and 2079-01-01 00:00.
bool IsValidDate(const Variant& value);
// The text as a 16-bit integer (halves to the even neighbour); 0 when it cannot be converted.
int16_t SafeCInt(const std::string& text);
// The same in 32 bits, for a row or item number of a list that the database fills.
int32_t SafeCLng(const std::string& text);

// ---- settings file

// The value of key in section of the INI file at path; the default when the key is missing,
// the empty text when its value is empty.
std::string ReadINIString(const std::string& section, const std::string& key, const std::string& defaultValue,
                          const std::string& path);

// ---- character helpers (texts are UTF-8; a character is one code point, and a byte that is
// not part of a well-formed character counts as one of its own)

size_t CharCount(std::string_view text);
// The first count characters (all of them when fewer).
std::string LeftChars(std::string_view text, size_t count);
// Position of needle in haystack at or after start, ignoring ASCII letter case; npos when absent.
size_t FindNoCase(std::string_view haystack, std::string_view needle, size_t start = 0);

}  // namespace ostrel
