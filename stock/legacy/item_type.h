#pragma once
// An item type with no state: stock control's record classes never name one through it.

#include <cstdint>

namespace ostrel::stockgen {

class clsItemType {
public:
    int64_t ItemTypeID() const { return 0; }
};

}  // namespace ostrel::stockgen
