#include "foundation/tables/gen2_cl_list.h"

namespace ostrel::gen2 {

int16_t clList::LocateVal(const std::vector<Variant>& ValAndFieldList) {
    // Record numbers stay below kMaxRecords, so the narrowing loses nothing.
    static_assert(ostrel::clList::kMaxRecords <= INT16_MAX);
    return static_cast<int16_t>(ostrel::clList::LocateVal(ValAndFieldList));
}

}  // namespace ostrel::gen2
