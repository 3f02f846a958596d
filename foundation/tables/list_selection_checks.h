#pragma once
// Checked list access shared by the list selection view's sources.

#include <cstdint>
#include <vector>

#include "foundation/values/error.h"

namespace ostrel::list_selection_detail {

// Element i of a list; a place outside the list is an index error, never another element.
template <typename T>
T CheckedAt(const std::vector<T>& list, int i) {
    if (i < 0 || i >= static_cast<int>(list.size())) RaiseSubscriptOutOfRange();
    return list[static_cast<size_t>(i)];
}

template <typename T>
void CheckedSet(std::vector<T>& list, int i, const T& value) {
    if (i < 0 || i >= static_cast<int>(list.size())) RaiseSubscriptOutOfRange();
    list[static_cast<size_t>(i)] = value;
}

}  // namespace ostrel::list_selection_detail
