// clList: sorting the records on one field, or on two.
//
// The order is the one that exchanging greater neighbours until none is left gives:
// ascending, Null first, records equal on the keys in their present order. Where the values
// of the key fields order consistently (the usual case) a stable merge sort gives that very
// order in n log n. Some mixes do not: an error value compares with nothing but Null, and
// Empty equals both 0 and "" although 0 is below "". Among those the exchange can leave a
// greater record before a smaller one that it never meets as a neighbour, so only the
// exchange itself gives its order, and such keys are still sorted by it.

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>
#include <vector>

#include "foundation/tables/cl_list.h"
#include "foundation/values/error.h"
#include "foundation/values/report.h"

namespace ostrel {

namespace {

using Record = std::vector<Variant>;

[[noreturn]] void SubscriptOutOfRange() { throw AppError(kErrSubscript, "Subscript out of range"); }

// The comparisons of the sort (compareValue, compareEquValue). A comparison that fails counts
// as neither greater nor equal; it is reported once a sort rather than for every pair it
// failed on, which for a long list would flood the error log.
class RecordOrder {
public:
    RecordOrder(int first, int second, int fields) : first_(first), second_(second), fields_(fields) {}

    // Record a belongs after record b when a stands just before b: a greater on the first
    // key, or equal on it and greater on the second.
    bool After(const Record& a, const Record& b) {
        const Variant& a1 = Key(a, first_);
        const Variant& b1 = Key(b, first_);
        if (Greater(a1, b1)) return true;
        // The second key is read only for records equal on the first.
        return second_ >= 0 && Equal(a1, b1) && Greater(Key(a, second_), Key(b, second_));
    }

private:
    const Variant& Key(const Record& record, int field) const {
        if (field < 0 || field >= fields_ || static_cast<size_t>(field) >= record.size()) SubscriptOutOfRange();
        return record[static_cast<size_t>(field)];
    }

    bool Greater(const Variant& a, const Variant& b) {
        try {
            return VariantGreater(a, b);
        } catch (...) {
            ReportOnce(greaterFailed_, "clList:compareValue");
            return false;
        }
    }

    bool Equal(const Variant& a, const Variant& b) {
        try {
            return VariantEquals(a, b);
        } catch (...) {
            ReportOnce(equalFailed_, "clList:compareEquValue");
            return false;
        }
    }

    // Call inside a catch block.
    static void ReportOnce(bool& reported, const char* source) {
        if (!reported) ReportCaughtDetails(source);
        reported = true;
    }

    int first_;
    int second_;
    int fields_;
    bool greaterFailed_ = false;
    bool equalFailed_ = false;
};

// True when the values of a field order consistently: no comparison among them fails, and
// values equal to a third are equal to each other. Null is below everything and never
// spoils the order.
bool OrdersConsistently(const std::vector<Record>& grid, size_t field) {
    int numbers = 0, texts = 0, empties = 0, errors = 0, unordered = 0;
    for (size_t r = 2; r < grid.size(); ++r) {
        const Variant& value = grid[r][field];
        if (value.IsNull()) continue;
        if (value.type() == VarType::Error) {
            ++errors;
        } else if (value.IsEmpty()) {
            ++empties;
        } else if (value.IsText()) {
            ++texts;
        } else {
            ++numbers;
            if (std::isnan(value.ToDouble())) ++unordered;  // equal to every number
        }
    }
    const int nonNull = numbers + texts + empties + errors;
    if (errors > 0) return nonNull == 1;
    if (unordered > 0) return numbers + empties == 1;
    return !(empties > 0 && numbers > 0 && texts > 0);  // Empty is then both 0 and ""
}

// A stable merge sort of the records (grid rows 2 on). It works on their numbers and moves
// the records only once it is done, so that a failure part way leaves the table as it was.
void SortRecordsStably(std::vector<Record>& grid, RecordOrder& order) {
    std::vector<size_t> sorted(grid.size() - 2);
    std::iota(sorted.begin(), sorted.end(), size_t{2});
    std::stable_sort(sorted.begin(), sorted.end(), [&](size_t a, size_t b) { return order.After(grid[b], grid[a]); });
    std::vector<Record> records;
    records.reserve(sorted.size());
    for (size_t r : sorted) records.push_back(std::move(grid[r]));
    std::move(records.begin(), records.end(), grid.begin() + 2);
}

// Passes over all neighbouring records, exchanging those in the wrong order, until a pass
// exchanges nothing. Only strictly greater neighbours move, so equal records keep their order.
void ExchangeNeighbours(std::vector<Record>& grid, RecordOrder& order) {
    bool swapped = true;
    while (swapped) {
        swapped = false;
        for (size_t j = 3; j < grid.size(); ++j) {
            if (order.After(grid[j - 1], grid[j])) {
                std::swap(grid[j - 1], grid[j]);
                swapped = true;
            }
        }
    }
}

}  // namespace

void clList::SortListOnFields(int16_t FieldNo, int16_t SecondFieldNo) {
    Trapped("clList:SortListOnFields", [&] {
        if (rowCount_ < 2) return;
        if (!IsField(FieldNo)) SubscriptOutOfRange();
        RecordOrder order(FieldNo, SecondFieldNo, fieldCount_);
        const bool consistent =
            OrdersConsistently(grid_, static_cast<size_t>(FieldNo)) &&
            (!IsField(SecondFieldNo) || OrdersConsistently(grid_, static_cast<size_t>(SecondFieldNo)));
        if (consistent) {
            SortRecordsStably(grid_, order);
        } else {
            ExchangeNeighbours(grid_, order);
        }
    });
}

}  // namespace ostrel
