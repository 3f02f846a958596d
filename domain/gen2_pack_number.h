#pragma once
// Pack numbers of pallets and bins from the labels of the later barcode generation. The packers
// write the trace row "FormatPackNum(): Formatting with NSID: " on every formatting with a
// stream; stock control formats without it.

#include <string>

#include "domain/gen2_barcode.h"

namespace ostrel::gen2::QOR_SystemSubs {

// The pack number of a parsed pallet or bin label (categories 1, 2 and 4 of this generation);
// empty for any other kind of label, and after an error (reported).
std::string FormatPackNum(const clsBarcode& barcode, TraceRows trace = TraceRows::Always);

}  // namespace ostrel::gen2::QOR_SystemSubs
