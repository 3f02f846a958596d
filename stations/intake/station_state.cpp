/*
 * Compares the whole mode text, so only a lone "S" or "s" matches.
 */
#include "stations/intake/station_state.h"

#include "foundation/values/helpers.h"

namespace ostrel::intake {

bool MeasuresPercentFull() { return BinMeasuringMode == "S" || BinMeasuringMode == "s"; }

}  // namespace ostrel::intake
