#include "stations/intake/batch_quantity.h"

#include <limits>
#include <optional>

#include "foundation/values/typed_figure.h"

namespace ostrel::intake {

CartonEntry BatchQuantity(const std::string& typed, int32_t lineTotal, float batchShare) {
    // A sign, a point or a letter is no carton count.
    const std::optional<int64_t> newTotal = ReadWholeFigure(typed, 0, std::numeric_limits<int16_t>::max());
    if (!newTotal) return {0, EntryRefusal::NotACount};
    const float quantity = static_cast<float>(*newTotal) - static_cast<float>(lineTotal) + batchShare;
    if (quantity < 0) return {quantity, EntryRefusal::BatchBelowZero};
    return {quantity, EntryRefusal::None};
}

}  // namespace ostrel::intake
