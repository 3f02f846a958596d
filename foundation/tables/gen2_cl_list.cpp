/*
 * Hands the search for a matching record straight to the base table class.
 */
#include "foundation/tables/gen2_cl_list.h"

namespace ostrel::gen2 {

int32_t clList::LocateVal(const std::vector<Variant>& ValAndFieldList) {
    return ostrel::clList::LocateVal(ValAndFieldList);
}

}  // namespace ostrel::gen2
