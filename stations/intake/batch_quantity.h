#pragma once
// The carton quantity entry's arithmetic: the operator types the pallet's new total for a
// line; the active batch's entry takes the difference, the other batches' cartons of the
// line staying as they are.

#include <cstdint>
#include <string>

namespace ostrel::intake {

enum class EntryRefusal {
    None,
    NotACount,       // not a whole number of cartons from 0 to 32767
    BatchBelowZero,  // fewer than the other batches already have of the line
};

struct CartonEntry {
    float batchQuantity = 0;
    EntryRefusal refusal = EntryRefusal::None;
};

// The batch's new quantity for the typed total, given the line's total on the pallet over
// all batches and the batch's own share of it.
CartonEntry BatchQuantity(const std::string& typed, int32_t lineTotal, float batchShare);

}  // namespace ostrel::intake
