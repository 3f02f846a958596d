#pragma once
// The session-batch packer's own module state; the pallets and the terminal session's flag
// are the packer skeleton's (packer_state.h).

#include <string>

#include "foundation/values/variant.h"

namespace ostrel::session_run {

// The pack date the session's batches get: today at start-up, moved a day at a time by the
// menu, never stored.
inline DateValue SessionPackDate;
// The line and block code the boxes of this session are packed under; empty until given.
inline std::string SessionLineCode;
inline std::string SessionBlockCode;

inline void ResetSessionState() {
    SessionPackDate = DateValue{};
    SessionLineCode.clear();
    SessionBlockCode.clear();
}

}  // namespace ostrel::session_run
