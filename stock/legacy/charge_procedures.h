#pragma once
// The runners of the per-session charge procedures that start-up created from the stored
// session scripts: each sends one call of this session's procedure with the selection
// statement whose rows are to be charged. What the numbers, the flag and the freight mode mean
// is the procedure's.

#include <cstdint>
#include <string>

namespace ostrel::stockgen {

// Each returns true once the call was sent, also when the database refused it (the runner
// reports that); false only when the call could not be built (reported). DateLiteral is
// already an SQL literal (ODBC_Date); an empty one is sent as NULL.
bool EXEC_CalcLevyCharges(const std::string& SelectSQL, const std::string& CalcPoint, const std::string& ProcessType,
                          int32_t Number1, int32_t Number2, const std::string& DateLiteral, bool Flag, int32_t Number3);
bool EXEC_PackingCharges(const std::string& SelectSQL, const std::string& CalcPoint, const std::string& ProcessType,
                         int32_t Number1, int32_t Number2, const std::string& DateLiteral, bool Flag, int32_t Number3);
bool EXEC_CarrierLegCharges(const std::string& SelectSQL, const std::string& CalcPoint, const std::string& ProcessType,
                            int32_t Number1, int32_t Number2, const std::string& DateLiteral, bool Flag,
                            int32_t Number3, const std::string& FreightMode);

}  // namespace ostrel::stockgen
