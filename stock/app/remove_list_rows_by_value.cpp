/*
 * Clears matching rows from a list by searching afresh after each removal, until the search
 * returns a negative row.
 */
#include "foundation/values/variant.h"
#include "stock/app/pallet_screens.h"

namespace ostrel::stock {

void RemoveListRowsByValue(clList& list, const std::string& value) {
    for (int32_t row = list.LocateVal({Variant(value), Variant(0)}); row >= 0;
         row = list.LocateVal({Variant(value), Variant(0)}))
        list.RemoveVals(row);
}

}  // namespace ostrel::stock
