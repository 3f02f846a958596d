// Delimited text: fields separated by a delimiter of one or more characters, counted from 1.
// Delimiters are found without regard to letter case.

#include <algorithm>
#include <string>

#include "foundation/values/error.h"
#include "foundation/values/helpers.h"
#include "foundation/values/report.h"

namespace ostrel {

Variant ReturnNthStr(const Variant& text, int32_t n, const std::string& delimiter, bool emptyInsteadOfNull) {
    const Variant missing = emptyInsteadOfNull ? Variant("") : Variant::Null();
    return TrappedPlain("ReturnNthStr", Variant(), [&] {
        if (text.IsNull()) return Variant::Null();
        const std::string s = text.ToText();
        if (n < 1) return missing;
        if (delimiter.empty() || FindNoCase(s, delimiter) == std::string::npos) {
            return n == 1 ? Variant(s) : missing;
        }
        // start: first character after the last delimiter passed.
        size_t start = 0;
        int passed = 0;
        while (passed < n - 1) {
            const size_t found = FindNoCase(s, delimiter, start);
            if (found == std::string::npos) break;
            start = found + delimiter.size();
            ++passed;
        }
        // Too few delimiters, or an empty last field after a trailing delimiter.
        if (passed < n - 1 || start >= s.size()) return missing;
        const size_t end = FindNoCase(s, delimiter, start);
        return Variant(s.substr(start, end == std::string::npos ? std::string::npos : end - start));
    });
}

int32_t DelimStrCount(const Variant& text, const std::string& delimiter) {
    return TrappedPlain("DelimStrCount", int32_t{0}, [&]() -> int32_t {
        if (text.IsNull()) return 0;
        const std::string s = text.ToText();
        if (s.empty()) return 0;
        long count = 1;
        if (!delimiter.empty()) {
            for (size_t found = FindNoCase(s, delimiter); found != std::string::npos;
                 found = FindNoCase(s, delimiter, found + delimiter.size())) {
                ++count;
            }
        }
        return NarrowOrOverflow<int32_t>(count);
    });
}

std::string GroupDelimStr(const std::string& text, const std::string& delimiter, int32_t first, int32_t last,
                          const std::string& joining) {
    std::string result;  // on a failure, the fields joined so far
    TrappedPlain("GroupDelimStr", [&] {
        const int32_t count = DelimStrCount(Variant(text), delimiter);
        // The joining text goes between fields, so an empty field keeps its place: ",b" gives "|b".
        bool joined = false;
        for (int i = std::max<int>(first, 1); i <= last && i <= count; ++i) {
            if (joined) result += joining;
            joined = true;
            const Variant field = ReturnNthStr(Variant(text), i, delimiter);
            if (!field.IsNull()) result += field.ToText();
        }
    });
    return result;
}

void AddToDelimList(std::string& list, const Variant& item, const Variant& /*unused*/) {
    Trapped("_lib_GeneralBasic:AddToDelimList", [&] {
        const std::string itemText = item.ToText();
        list = list.empty() ? itemText : list + ", " + itemText;
    });
}

}  // namespace ostrel
