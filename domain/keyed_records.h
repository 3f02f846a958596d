#pragma once
// The records a domain object holds (a receival's raw produce, a produce's raw bins), in the
// order they were added, each under a key of its own ("P" & summary, "B" & item).

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "foundation/values/error.h"

namespace ostrel {

// A key that a collection already holds.
inline constexpr int32_t kErrDuplicateKey = 457;

template <class Record>
class KeyedRecords {
public:
    // Adds the record under the key; a key already held is refused (invalid call), so that
    // one row never stands twice.
    Record& Add(std::string key, Record record) {
        if (Find(key))
            throw AppError(kErrDuplicateKey, "This key is already associated with an element of this collection");
        items_.emplace_back(std::move(key), std::move(record));
        return items_.back().second;
    }
    int Count() const { return static_cast<int>(items_.size()); }
    bool empty() const { return items_.empty(); }
    void Clear() { items_.clear(); }

    // The record under the key; nullptr when none is.
    const Record* Find(const std::string& key) const {
        auto it = std::find_if(items_.begin(), items_.end(), [&](const auto& item) { return item.first == key; });
        return it == items_.end() ? nullptr : &it->second;
    }
    Record* Find(const std::string& key) {
        return const_cast<Record*>(static_cast<const KeyedRecords&>(*this).Find(key));
    }
    // The key and record at a position (0 first, in the order added).
    const std::pair<std::string, Record>& At(int position) const {
        if (position < 0 || position >= Count()) RaiseSubscriptOutOfRange();
        return items_[static_cast<size_t>(position)];
    }
    // The first record added; the collection must not be empty.
    const Record& First() const {
        if (items_.empty()) RaiseSubscriptOutOfRange();
        return items_.front().second;
    }

    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }

private:
    std::vector<std::pair<std::string, Record>> items_;
};

}  // namespace ostrel
