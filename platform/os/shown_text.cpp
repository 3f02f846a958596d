/*
 * Walks the text one decoded character at a time and builds a copy with control and invisible
 * characters turned into escapes. ShownText tests for malformed bytes, C0 controls and DEL first,
 * then asks IsWrittenOut, which scans a table of ranges; what passes both tests is copied
 * unchanged.
 */
#include "platform/os/shown_text.h"

#include <cstdio>

#include "platform/os/utf8.h"

namespace ostrel::os {
namespace {

// Both ends belong to the range, so a single character has first equal to last.
struct Range {
    char32_t first;
    char32_t last;
};

// The C1 controls, the format characters (general category Cf, U+2065 reserved among them) and
// the line and paragraph separators, in the order db/shown_text.sql and db/shown_text.sh list them.
constexpr Range kWrittenOut[] = {
    {0x0080, 0x009F},   {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},
    {0x070F, 0x070F},   {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},   {0x200B, 0x200F},
    {0x2028, 0x202E},   {0x2060, 0x206F},   {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD},
    {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
    {0xE0020, 0xE007F},
};

bool IsWrittenOut(char32_t code) {
    for (const Range& r : kWrittenOut) {
        if (code >= r.first && code <= r.last) return true;
    }
    return false;
}

std::string Hex(const char* format, unsigned value) {
    // The longest escape, \U with eight digits, takes 10 characters and an ending zero, which fits
    // in 12 bytes.
    char out[12];
    std::snprintf(out, sizeof out, format, value);
    return out;
}

}  // namespace

std::string ShownText(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        const Utf8Char c = Utf8At(text, at);
        if (!c.wellFormed || c.code < 0x20 || c.code == 0x7F) {
            shown += Hex("\\x%02X", static_cast<unsigned char>(text[at]));
        } else if (IsWrittenOut(c.code)) {
            shown += Hex(c.code > 0xFFFF ? "\\U%08X" : "\\u%04X", static_cast<unsigned>(c.code));
        } else {
            shown.append(text, at, c.length);
        }
        at += c.length;
    }
    return shown;
}

}  // namespace ostrel::os
