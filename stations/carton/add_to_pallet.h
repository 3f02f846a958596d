#pragma once
// Writing the counted cartons of the box list onto the pallet.

#include <string>

#include "foundation/tables/cl_list.h"

namespace ostrel::carton {

// Checks, confirms and writes the counted rows (NewQty) as packed produce of the pallet,
// finalises the pallet or leaves it open, and offers the pallet card; all rows and the
// pallet's state are written together or not at all. stay becomes false only when the write
// was kept; the written counts then move to ExistingQty, so they are never written twice.
// A write whose outcome is not known may be on file: the list then takes the pallet's counts
// on file (TakeCountsOnFile), and onFileNotKnown stays set until that read succeeds, before
// the next write at the latest.
void AddToPallet(clList& boxes, const std::string& palletXID, bool finalise, bool& stay, bool& onFileNotKnown);

}  // namespace ostrel::carton
