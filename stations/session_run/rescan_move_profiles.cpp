// How the session-batch packer rescans a pallet and moves boxes: employee box labels under
// the session's codes, the loader's refusals printed in the message rows.

#include "stations/packer/rescan_move.h"
#include "stations/packer/write_path.h"
#include "stations/session_run/packing_profile.h"
#include "stations/session_run/session_run.h"

namespace ostrel::session_run {

namespace {

const packer::BoxEntryProfile kEmployeeBoxes{kEmployeeBoxLabel, EmployeeBoxRow};

const packer::RescanProfile kSessionRunRescan{kEmployeeBoxes,
                                              false,
                                              nullptr,
                                              LoadWithPrintedRefusals,
                                              packer::CheckCartonsUnique,
                                              nullptr,
                                              GroupOnSessionPackDate,
                                              packer::CreatePalletData,
                                              &packer::kFoundationRunners,
                                              packer::RefuseUnknownLineOrBlock};

const packer::MoveProfile kSessionRunMove{kEmployeeBoxes, nullptr, LoadWithPrintedRefusals};

}  // namespace

void frm6_RescanPallet() { packer::frm6_RescanPallet(kSessionRunRescan); }

void frm7_MergePallet() { packer::frm7_MergePallet(kSessionRunMove); }

}  // namespace ostrel::session_run
