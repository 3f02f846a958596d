/*
 * Tests single characters and values without changing them.
 */
#include "stock/legacy/library_variants.h"

#include "foundation/values/helpers.h"
#include "foundation/values/report.h"

namespace ostrel::stockgen {
namespace {

// Bytes above 127 fail whichever way char is signed: as negative numbers the first test, as
// positive ones the second.
bool Printable(char c) { return c >= ' ' && c <= '~'; }

}  // namespace

bool mt_or_0(const Variant& value) {
    // An error while looking at the value also counts as missing.
    return TrappedPlain("mt_or_0", true, [&] {
        switch (IntType(value)) {
            case 1: return true;
            case 2:
            case 3: return value.ToDouble() == 0;
            case 4: return value.StringRef().empty() || value.StringRef() == "0";
            case 5:
            case 6: return false;
            default: return true;
        }
    });
}

std::string StripLeadingTrailingCharsFromString(const std::string& text) {
    size_t start = 0;
    while (start < text.size() && !Printable(text[start])) ++start;
    // Nothing printable at all, or an empty text.
    if (start == text.size()) return "";
    size_t end = start + 1;
    while (end < text.size() && Printable(text[end])) ++end;
    return text.substr(start, end - start);
}

}  // namespace ostrel::stockgen
