#pragma once
// The connection string of the station programs.

#include <string>

namespace ostrel::stations {

// The setting OSTREL_CONNECTION, else the program's own data source and user; the password
// then comes from the deployment's settings or libpq's password file, never from the program.
std::string StationConnectionString(const std::string& dataSource = "QORJAZ_Ostrel");

}  // namespace ostrel::stations
