#pragma once
// The line-label packer's own screens, which the packer skeleton's menu opens for the
// current pallet (CurrentPalletXID, CurrentPalletCode).

#include "stations/packer/packer_program.h"

namespace ostrel::carton {

// Counting line-label cartons onto the current pallet (menu NEW and ADD).
void frm5_AddToPallet();
// Rescanning the current pallet (menu RESCAN).
void frm6_RescanPallet();
// Moving cartons from the source pallet to the current one (code MERGE).
void frm7_MergePallet();

// The program as the skeleton runs it.
inline const packer::PackerProgram kOstrelCarton{"OstrelCarton",
                                                 {frm5_AddToPallet, frm6_RescanPallet, frm7_MergePallet}};

}  // namespace ostrel::carton
