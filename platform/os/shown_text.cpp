#include "platform/os/shown_text.h"

#include <cstdio>

#include "platform/os/utf8.h"

namespace ostrel::os {
namespace {

bool IsBidiControl(char32_t c) {
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

std::string Hex(const char* format, unsigned value) {
    char out[8];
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
        } else if ((c.code >= 0x80 && c.code <= 0x9F) || IsBidiControl(c.code)) {
            shown += Hex("\\u%04X", static_cast<unsigned>(c.code));
        } else {
            shown.append(text, at, c.length);
        }
        at += c.length;
    }
    return shown;
}

}  // namespace ostrel::os
