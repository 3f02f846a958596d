#pragma once
// The box list of the line-label packer: one row per line-label barcode with the cartons the
// pallet already holds (ExistingQty) and those counted in this visit (NewQty). Barcodes
// match without regard to letter case.

#include <cstdint>
#include <string>

#include "foundation/tables/cl_list.h"

namespace ostrel::carton {

inline constexpr int16_t kBoxBarcode = 0;
inline constexpr int16_t kBoxExistingQty = 1;
inline constexpr int16_t kBoxNewQty = 2;

// The pallet's rows of v_BrackmereBarcodeList.
void FillBoxList(clList& boxes, const std::string& palletXID);

// After a write whose outcome is not known, the list takes the pallet's counts on file. The
// counts of this visit stay counted only when nothing of the write is on file (the pallet
// holds just the list's ExistingQty); otherwise the list becomes the pallet as it is on file,
// NewQty 0, so that confirming again writes nothing twice. Throws when the pallet cannot be
// read.
void TakeCountsOnFile(clList& boxes, const std::string& palletXID);

// ExistingQty plus NewQty over all rows, Null as 0: whole, however many boxes a pallet holds.
int64_t CountListBoxes(const clList& boxes);
// One more carton of the barcode: a new row (barcode, 0, 1) or NewQty plus 1.
void AddBoxToList(const std::string& barcode, clList& boxes);
// quantity more cartons of the barcode.
void AddSameQty(const std::string& barcode, clList& boxes, int16_t quantity);
// NewQty of the barcode becomes quantity (ExistingQty stays).
void SetSameQty(const std::string& barcode, clList& boxes, int16_t quantity);

}  // namespace ostrel::carton
