// Two terminals sending at once recalculate side by side: each session's charge procedures
// keep their working rows apart, so the locks grant every request.

#include "foundation/values/report.h"
#include "stock/app/cost_recalculation.h"

namespace ostrel::stock {

bool ApplyCostLock(const std::string&) {
    return Trapped("vba Odds and Ends:ApplyCostLock", false, [] { return true; });
}

bool ReleaseCostLock() {
    return Trapped("vba Odds and Ends:ReleaseCostLock", false, [] { return true; });
}

}  // namespace ostrel::stock
