/*
 * Turns symbology, error and widget-type numbers into names, and the first two kinds of name back
 * into numbers. A name's position in its table is its code, so reordering a table changes what the
 * numbers mean. Numbers outside a table give an empty name, while an unknown widget type still
 * gets the word "widget".
 */
#include "platform/rfterm/codes.h"

#include <array>
#include <charconv>

#include "platform/rfterm/text.h"

namespace ostrel::rfterm {
namespace {

// CODE_128 must stay at index 12 to agree with kSymbologyCode128.
constexpr std::array<std::string_view, 13> kSymbologies = {"UPC_E0",  "UPC_E1",  "UPC_A",   "MSI",      "EAN_8",
                                                           "EAN_13",  "CODABAR", "CODE_39", "CODE_D25", "CODE_I25",
                                                           "CODE_11", "CODE_93", "CODE_128"};

// RFCOMMERROR at 1 and RFTIMEOUT at 18 have to match kCommError and kTimeoutError.
constexpr std::array<std::string_view, 19> kErrors = {
    "RFNOERROR",      "RFCOMMERROR",      "RFMEMORYERROR",   "RFNOTINITIALIZED",
    "RFREQUESTFAIL",  "RFINVALIDPARAMS",  "RFINVALIDRETURN", "RFFUNCTIONFAILED",
    "RFBCPARSEERROR", "RFBCADDERROR",     "RFBCCLEARERROR",  "RFBARCODELIMITEXCEEDED",
    "RFTONEADDERROR", "RFTONECLEARERROR", "RFIOQUEUEERROR",  "RFNOINPUTTYPE",
    "RFPORTTIMEOUT",  "RFDTOUTOFSYNC",    "RFTIMEOUT"};

// Text counts as a number only when from_chars uses all of it. With the 13 symbologies "12" gives
// 12 and "13" gives nothing, while "12x" goes on to the name search and fails there.
template <std::size_t N>
std::optional<int> IndexFromText(const std::array<std::string_view, N>& names, std::string_view text) {
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error == std::errc() && end == text.data() + text.size() && !text.empty()) {
        if (number < 0 || number >= static_cast<int>(N)) return std::nullopt;  // no such code
        return number;
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (EqualsNoCase(names[i], text)) return static_cast<int>(i);
    }
    return std::nullopt;
}

}  // namespace

std::string_view SymbologyName(int symbology) {
    if (symbology < 0 || symbology >= static_cast<int>(kSymbologies.size())) return {};
    return kSymbologies[static_cast<std::size_t>(symbology)];
}

std::optional<int> SymbologyFromText(std::string_view text) { return IndexFromText(kSymbologies, text); }

std::string_view ErrorName(int code) {
    if (code < 0 || code >= static_cast<int>(kErrors.size())) return {};
    return kErrors[static_cast<std::size_t>(code)];
}

std::optional<int> ErrorFromText(std::string_view text) { return IndexFromText(kErrors, text); }

std::string_view WidgetTypeName(int type) {
    switch (type) {
        case kWidgetButton: return "button";
        case kWidgetPopup: return "popup";
        case kWidgetRepeater: return "repeater";
        case kWidgetLabel: return "label";
        case kWidgetField: return "field";
    }
    return "widget";
}

}  // namespace ostrel::rfterm
