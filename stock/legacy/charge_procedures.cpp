/*
 * Each exported function puts together one CALL statement as text and sends it through the shared
 * SQL runner. The three differ in the procedure's prefix and in how they end the argument list:
 * ChargeCall leaves the parenthesis open, and its caller closes it, after the freight mode where
 * there is one. Building and sending both run inside Trapped, whose fallback is false, so an error
 * thrown on the way becomes that result.
 */
#include "stock/legacy/charge_procedures.h"

#include "foundation/db/gen2_sql_runners.h"
#include "foundation/db/sql_literal.h"
#include "foundation/session/startup.h"
#include "foundation/values/helpers.h"
#include "foundation/values/process_values.h"
#include "foundation/values/report.h"

namespace ostrel::stockgen {
namespace {

// "CALL session_objects.<procedure><session>(" + the arguments in their order, each of the
// procedure's declared type + ")"; the freight mode is added by the carrier-leg runner only.
std::string ChargeCall(const char* procedurePrefix, const std::string& SelectSQL, const std::string& CalcPoint,
                       const std::string& ProcessType, int32_t Number1, int32_t Number2, const std::string& DateLiteral,
                       bool Flag, int32_t Number3) {
    const auto text = sql::TypedText;
    // Takes 64 bits, so the int32_t arguments widen without loss.
    auto integer = [](int64_t value) { return sql::Typed(sql::Number(value), "integer"); };
    // The text stops after Number3 with the parenthesis open; a caller must close it or the
    // statement is incomplete. The date's place is always filled, by a typed NULL if need be, so
    // the procedure gets eight arguments here either way.
    return "CALL " + SessionObjectName(procedurePrefix) + "(" + text(SelectSQL) + "," + text(CalcPoint) + "," +
           text(ProcessType) + "," + integer(Number1) + "," + integer(Number2) + "," +
           sql::Typed(DateLiteral.empty() ? std::string(sql::kNull) : DateLiteral, "timestamp") + "," +
           integer(bool2bit(Flag)) + "," + integer(Number3);
}

// The runner reports a refused call itself (a missing procedure among them); reaching the
// end counts as sent.
bool Send(const std::string& statement) {
    gen2::ODBC_RunSQL(statement);
    return true;
}

}  // namespace

bool EXEC_CalcLevyCharges(const std::string& SelectSQL, const std::string& CalcPoint, const std::string& ProcessType,
                          int32_t Number1, int32_t Number2, const std::string& DateLiteral, bool Flag,
                          int32_t Number3) {
    return Trapped("vba Odds and Ends:EXEC_CalcLevyCharges", false, [&] {
        return Send(ChargeCall("sp_qor_CalcLevyCharges_", SelectSQL, CalcPoint, ProcessType, Number1, Number2,
                               DateLiteral, Flag, Number3) +
                    ")");
    });
}

bool EXEC_PackingCharges(const std::string& SelectSQL, const std::string& CalcPoint, const std::string& ProcessType,
                         int32_t Number1, int32_t Number2, const std::string& DateLiteral, bool Flag, int32_t Number3) {
    return Trapped("vba Odds and Ends:EXEC_PackingCharges", false, [&] {
        return Send(ChargeCall("sp_qor_CalcPackingCharges_", SelectSQL, CalcPoint, ProcessType, Number1, Number2,
                               DateLiteral, Flag, Number3) +
                    ")");
    });
}

bool EXEC_CarrierLegCharges(const std::string& SelectSQL, const std::string& CalcPoint, const std::string& ProcessType,
                            int32_t Number1, int32_t Number2, const std::string& DateLiteral, bool Flag,
                            int32_t Number3, const std::string& FreightMode) {
    return Trapped("vba Odds and Ends:EXEC_CarrierLegCharges", false, [&] {
        // The freight mode is the ninth argument, so it has to come after Number3 and before the
        // closing parenthesis.
        return Send(ChargeCall("sp_qor_CalcCarrierLegCharges_", SelectSQL, CalcPoint, ProcessType, Number1, Number2,
                               DateLiteral, Flag, Number3) +
                    "," + sql::TypedText(FreightMode) + ")");
    });
}

}  // namespace ostrel::stockgen
