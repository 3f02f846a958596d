#pragma once
// How the session-batch packer adds boxes to a pallet: employee box labels, each counted
// under the session's line and block code, refusals printed in the message rows, the
// produce packed on the session's pack date.

#include "stations/packer/write_path.h"

namespace ostrel::session_run {

extern const packer::PackingProfile kSessionRunPacking;

// The add-to-pallet screen for the current pallet (menu NEW and ADD).
void frm5_AddToPallet();

}  // namespace ostrel::session_run
