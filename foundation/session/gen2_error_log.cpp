/*
 * Forwards to the foundation's logger with EventLogPosting::None, leaving the box and screen lines
 * at their defaults.
 */
#include "foundation/session/gen2_error_log.h"

#include "foundation/session/error_log.h"

namespace ostrel::gen2 {

void LogError(const std::string& message) { WriteErrorReport(message, EventLogPosting::None); }

void InstallErrorLogger() { ostrel::InstallErrorLogger(EventLogPosting::None); }

}  // namespace ostrel::gen2
