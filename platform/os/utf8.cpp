/*
 * Decodes the UTF-8 character at a byte offset, and counts and cuts text by stepping over such
 * characters. Utf8At takes the length from the lead byte, then checks the bytes that follow; a
 * failed check gives the lead byte alone. Inside the text its length is at least 1, which is why
 * the two loops built on it end.
 */
#include "platform/os/utf8.h"

namespace ostrel::os {

namespace {

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

Utf8Char Utf8At(std::string_view text, size_t at) {
    if (at >= text.size()) return {};
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[at + k]); };
    const unsigned char lead = byte(0);
    const Utf8Char single{lead, 1, lead < 0x80};
    const size_t length = lead < 0x80                    ? 1
                          : lead >= 0xC2 && lead <= 0xDF ? 2
                          : lead >= 0xE0 && lead <= 0xEF ? 3
                          : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                         : 0;
    if (length <= 1 || at + length > text.size()) return single;
    for (size_t k = 1; k < length; ++k)
        if (!IsContinuation(byte(k))) return single;
    // The second byte's range rules out overlong forms, surrogates and code points past U+10FFFF.
    const unsigned char second = byte(1);
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) || (lead == 0xF0 && second < 0x90) ||
        (lead == 0xF4 && second > 0x8F))
        return single;
    // The mask keeps the lead byte's own bits. For E2 82 AC, 0x7F >> 3 is 0x0F, which leaves 2;
    // the loop makes that 0x82, then 0x20AC.
    char32_t code = lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) code = (code << 6) | (byte(k) & 0x3F);
    return {code, length, true};
}

size_t Utf8Count(std::string_view text) {
    size_t count = 0;
    for (size_t at = 0; at < text.size(); at += Utf8At(text, at).length) ++count;
    return count;
}

size_t Utf8PrefixBytes(std::string_view text, size_t count) {
    size_t at = 0;
    for (size_t n = 0; n < count && at < text.size(); ++n) at += Utf8At(text, at).length;
    return at;
}

}  // namespace ostrel::os
