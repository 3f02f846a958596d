#include "stations/intake/batch_quantity.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "foundation/values/variant.h"

namespace ostrel::intake {

namespace {

// Digits only, blanks around them allowed: a sign, a point or a letter is no carton count.
bool IsCount(const std::string& typed, double& count) {
    const auto first = typed.find_first_not_of(' ');
    const auto last = typed.find_last_not_of(' ');
    if (first == std::string::npos) return false;
    const std::string digits = typed.substr(first, last - first + 1);
    if (!std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); })) return false;
    return ParseNumberText(digits, count) && count <= std::numeric_limits<int16_t>::max();
}

}  // namespace

CartonEntry BatchQuantity(const std::string& typed, int32_t lineTotal, float batchShare) {
    double newTotal = 0;
    if (!IsCount(typed, newTotal)) return {0, EntryRefusal::NotACount};
    const float quantity = static_cast<float>(newTotal) - static_cast<float>(lineTotal) + batchShare;
    if (quantity < 0) return {quantity, EntryRefusal::BatchBelowZero};
    return {quantity, EntryRefusal::None};
}

}  // namespace ostrel::intake
