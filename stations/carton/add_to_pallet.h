#pragma once
// Writing the counted cartons of the box list onto the pallet.

#include <string>

#include "foundation/tables/cl_list.h"

namespace ostrel::carton {

// Checks, confirms and writes the counted rows (NewQty) as packed produce of the pallet,
// finalises the pallet or leaves it open, and offers the pallet card; all rows and the
// pallet's state are written together or not at all. stay becomes false only when the write
// was kept; the written counts then move to ExistingQty, so they are never written twice.
void AddToPallet(clList& boxes, const std::string& palletXID, bool finalise, bool& stay);

}  // namespace ostrel::carton
