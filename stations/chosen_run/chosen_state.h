#pragma once
// The chosen-batch packer's own module state; the pallets and the terminal session's flag
// are the packer skeleton's (packer_state.h).

#include <string>

namespace ostrel::chosen_run {

// The batch the cartons are packed into, chosen on the batch screen; empty when none. Kept
// in memory only: a new process starts without one.
inline std::string ActiveBatchXID;
inline std::string ActiveBatchRef;

inline void ResetChosenState() {
    ActiveBatchXID.clear();
    ActiveBatchRef.clear();
}

}  // namespace ostrel::chosen_run
