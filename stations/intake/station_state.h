#pragma once
// The station's module state: kept from start-up until the process ends.

#include <string>

#include "stations/station_base/station_connection.h"

namespace ostrel::intake {

// The terminal session is still good; the menu and the screens that keep it end once false.
inline bool RFSessionOK = false;
// How packed bins are measured: "S" (any case) by percent full, anything else by weight.
inline std::string BinMeasuringMode;

// The mode asks for percent full.
bool MeasuresPercentFull();

// The application name, the tag of every log row.
inline constexpr const char* kApplicationName = "OstrelIntake";

// The connection string, shared with the packers.
using stations::StationConnectionString;

}  // namespace ostrel::intake
