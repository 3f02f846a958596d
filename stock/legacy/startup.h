#pragma once
// Start-up of stock control: database, version check, cipher, session and its per-session
// objects, then the terminal display settings. Unlike the station programs, a database of
// another version is reported and the program goes on without a session; the session is
// never ended. A role other than the terminals', a session that cannot be made and one whose
// objects could not all be made are refused as the stations refuse them.

#include <string>

namespace ostrel::stockgen {

// The stored scripts whose objects each session of stock control creates, in this order.
inline constexpr const char* kSessionScriptLabels[] = {"SPSess_Summ", "SPSess_ChgCalc", "SPSess_ChgCalc1",
                                                       "SPSess_ChgCalc2"};

void App_Startup(const std::string& connectionString, const std::string& appName);

// Runs each stored session script; a missing one creates nothing, a failing one is reported
// and the next still runs. True when every statement of every script ran.
bool CreateSessionObjects();

// Reads the display settings of tblSharedGlobal (part of App_Startup).
void ReadDisplaySettings();

// Drops the shared connection; the session row stays open.
void End_ODBC_Connection();

}  // namespace ostrel::stockgen
