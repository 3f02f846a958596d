// Replacing, padding and repeating text; character counting over UTF-8.

#include <string>

#include "foundation/values/error.h"
#include "foundation/values/helpers.h"
#include "foundation/values/report.h"
#include "platform/os/utf8.h"

namespace ostrel {

namespace {

// Works on single bytes, so 'K' (75) becomes 'k' (107). The bytes of a multi-byte UTF-8 character
// lie outside A to Z and come back unchanged.
unsigned char FoldAscii(unsigned char c) { return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c; }

// The first character of a pad text, repeated count times.
std::string Fill(size_t count, const std::string& padChar) {
    // Tested before the count matters, so an empty pad text raises even for a count of 0.
    if (padChar.empty()) RaiseInvalidCall();
    // One character may take several bytes, hence the reserve of count times its size below.
    const std::string one = LeftChars(padChar, 1);
    std::string out;
    out.reserve(count * one.size());
    for (size_t i = 0; i < count; ++i) out += one;
    return out;
}

}  // namespace

size_t CharCount(std::string_view text) { return os::Utf8Count(text); }

// The count is in characters and the cut in bytes, with Utf8PrefixBytes turning one into the
// other.
std::string LeftChars(std::string_view text, size_t count) {
    return std::string(text.substr(0, os::Utf8PrefixBytes(text, count)));
}

// Tries the needle at one offset after another and returns the first that fits, counted in bytes
// from 0 and not in characters. Case is ignored for ASCII letters; other bytes must be equal.
size_t FindNoCase(std::string_view haystack, std::string_view needle, size_t start) {
    // An empty needle is found at start itself, even at the very end of the haystack, but not
    // beyond it.
    if (needle.empty()) return start <= haystack.size() ? start : std::string_view::npos;
    if (needle.size() > haystack.size()) return std::string_view::npos;
    for (size_t i = start; i + needle.size() <= haystack.size(); ++i) {
        size_t k = 0;
        while (k < needle.size() && FoldAscii(static_cast<unsigned char>(haystack[i + k])) ==
                                        FoldAscii(static_cast<unsigned char>(needle[k]))) {
            ++k;
        }
        if (k == needle.size()) return i;
    }
    return std::string_view::npos;
}

std::string UCase(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    }
    return out;
}

std::string RemoveChars(const std::string& text, const std::string& search, const std::string& replacement) {
    return TrappedPlain("RemoveChars", std::string(), [&]() -> std::string {
        if (search.empty()) return text;  // nothing to find; the scan would not advance
        std::string out;
        size_t start = 0;
        // The scan goes on behind each match in the source text, so a replacement that contains
        // the search text is not searched again. With "a--b", "-" and "+", matches at 1 and 2 give
        // "a++" and the tail adds "b".
        for (size_t found = text.find(search); found != std::string::npos; found = text.find(search, start)) {
            out.append(text, start, found - start);
            out += replacement;
            start = found + search.size();
        }
        out.append(text, start, std::string::npos);
        return out;
    });
}

std::string ReplaceChars(const std::string& text, const std::string& search, const std::string& replacement) {
    return TrappedPlain("ReplaceChars", std::string(),
                        [&]() -> std::string { return RemoveChars(text, search, replacement); });
}

std::string ReplaceStr(const std::string& text, const std::vector<std::pair<std::string, std::string>>& pairs) {
    std::string result = text;  // on a failure, the text as far as the pairs got
    Trapped("_lib_GeneralBasic:ReplaceStr", [&] {
        // The pairs work in order, each on the result of the one before: ("a", "b") followed by
        // ("b", "c") turns "a" into "c".
        for (const auto& [search, replacement] : pairs) result = RemoveChars(result, search, replacement);
    });
    return result;
}

// Brings the text to exactly width characters: a longer one loses its right end, a shorter one is
// filled. The pad text is looked at only when there is something to fill.
std::string PadTrimStr(const std::string& text, int16_t width, const std::string& alignment,
                       const std::string& padChar) {
    return TrappedPlain("PadTrimStr", std::string(), [&]() -> std::string {
        if (width < 0) RaiseInvalidCall();
        const size_t w = static_cast<size_t>(width);
        const size_t len = CharCount(text);
        if (len >= w) return LeftChars(text, w);
        const size_t fill = w - len;
        // "R" puts the fill in front, which moves the text to the right edge.
        if (TextEquals(alignment, "R")) return Fill(fill, padChar) + text;
        // An odd gap leaves the extra character on the right: "ab" in width 7 has a gap of 5, 2
        // before and 3 after.
        if (TextEquals(alignment, "C")) return Fill(fill / 2, padChar) + text + Fill(fill - fill / 2, padChar);
        return text + Fill(fill, padChar);
    });
}

std::string PadStr(const std::string& text, int16_t width) {
    return Trapped("_lib_GeneralBasic:PadStr", std::string(), [&]() -> std::string {
        const size_t len = CharCount(text);
        // Unlike PadTrimStr, a text that is too long is returned whole. The test for width <= 0
        // must precede the cast, which would turn a negative width into a huge one.
        if (width <= 0 || len >= static_cast<size_t>(width)) return text;
        return text + std::string(static_cast<size_t>(width) - len, ' ');
    });
}

std::string ZeroPadNumber(int64_t number, int16_t width) {
    return TrappedPlain("ZeroPadNumber", std::string(), [&]() -> std::string {
        if (width < 0) RaiseInvalidCall();
        // The magnitude as unsigned, so that even the lowest number has one.
        const uint64_t magnitude = number < 0 ? 0 - static_cast<uint64_t>(number) : static_cast<uint64_t>(number);
        std::string digits = std::to_string(magnitude);
        // The width counts digits and not the sign, which is put on afterwards: -5 in width 3
        // gives "-005". A number with more digits than the width is not cut.
        if (digits.size() < static_cast<size_t>(width))
            digits.insert(0, static_cast<size_t>(width) - digits.size(), '0');
        return number < 0 ? "-" + digits : digits;
    });
}

std::string ConcatStr(int16_t count, const std::string& text) {
    std::string out;  // on a failure, the copies made so far
    Trapped("_lib_GeneralBasic:ConcatStr", [&] {
        // A count of zero or less makes no copy and gives an empty text.
        for (int i = 0; i < count; ++i) out += text;
    });
    return out;
}

}  // namespace ostrel
