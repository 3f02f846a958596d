#pragma once
// The connection string of the station programs.

#include <string>

namespace ostrel::stations {

// The setting OSTREL_CONNECTION, else the programs' own data source and user; the password
// then comes from the deployment's settings or libpq's password file.
std::string StationConnectionString();

}  // namespace ostrel::stations
