#pragma once
// The in-memory table of the later generation: the foundation's clList under this generation's
// name; a gen2::clList passes wherever a clList is taken.

#include <cstdint>
#include <vector>

#include "foundation/tables/cl_list.h"

namespace ostrel::gen2 {

class clList : public ostrel::clList {
public:
    using ostrel::clList::clList;

    // The first record whose cells, as text, equal every (value, field number) pair's value,
    // case ignored; -1 when none, for an empty table and after an error (reported with the
    // source "clList:LocateVal").
    int32_t LocateVal(const std::vector<Variant>& ValAndFieldList);
};

}  // namespace ostrel::gen2
