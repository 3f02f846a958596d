/*
 * An environment setting that is present but empty counts as not set, and the default is used.
 */
#include "stations/station_base/station_connection.h"

#include <cstdlib>

namespace ostrel::stations {

std::string StationConnectionString(const std::string& dataSource) {
    const char* setting = std::getenv("OSTREL_CONNECTION");
    if (setting && *setting) return setting;
    return "DSN=" + dataSource + ";uid=sa";
}

}  // namespace ostrel::stations
