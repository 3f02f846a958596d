#include "stations/intake/station_state.h"

#include <cstdlib>

#include "foundation/values/helpers.h"

namespace ostrel::intake {

bool MeasuresPercentFull() { return BinMeasuringMode == "S" || BinMeasuringMode == "s"; }

std::string StationConnectionString() {
    const char* setting = std::getenv("OSTREL_CONNECTION");
    if (setting && *setting) return setting;
    return "DSN=QORJAZ_Ostrel;uid=sa";
}

}  // namespace ostrel::intake
