#pragma once
// How the session-batch packer adds boxes to a pallet: employee box labels, each counted
// under the session's line and block code, refusals printed in the message rows, the
// produce packed on the session's pack date.

#include "stations/packer/write_path.h"

namespace ostrel::session_run {

extern const packer::PackingProfile kSessionRunPacking;

// The label carries the worker and serial; the line and block are the session's.
std::vector<Variant> EmployeeBoxRow(const clsBarcode& label);
// The loader with its refusals printed in the message rows.
bool LoadWithPrintedRefusals(const clList& boxes);
// The grouping on the session's pack date.
bool GroupOnSessionPackDate();

// The add-to-pallet screen for the current pallet (menu NEW and ADD).
void frm5_AddToPallet();

}  // namespace ostrel::session_run
