#pragma once
// Checked list access and small text helpers shared by the list selection view's sources.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/values/error.h"

namespace ostrel::list_selection_detail {

[[noreturn]] inline void SubscriptOutOfRange() { throw AppError(kErrSubscript, "Subscript out of range"); }

// Element i of a list; a place outside the list is an index error, never another element.
template <typename T>
T CheckedAt(const std::vector<T>& list, int i) {
    if (i < 0 || i >= static_cast<int>(list.size())) SubscriptOutOfRange();
    return list[static_cast<size_t>(i)];
}

template <typename T>
void CheckedSet(std::vector<T>& list, int i, const T& value) {
    if (i < 0 || i >= static_cast<int>(list.size())) SubscriptOutOfRange();
    list[static_cast<size_t>(i)] = value;
}

// The text without leading and trailing spaces.
inline std::string TrimSpaces(std::string_view s) {
    const size_t first = s.find_first_not_of(' ');
    if (first == std::string_view::npos) return "";
    return std::string(s.substr(first, s.find_last_not_of(' ') - first + 1));
}

}  // namespace ostrel::list_selection_detail
