#pragma once
// Pack numbers of pallets and bins, derived from their labels. Older preprinted labels carry
// a bare serial number, which becomes a pack number when formatted with the prefix, width and
// suffix of the number stream that numbers that kind of item; newer labels carry the finished
// pack number.

#include <string>

#include "domain/barcode.h"

namespace ostrel::QOR_SystemSubs {

// The pack number of a parsed pallet or bin label; empty for any other kind of label, and
// after an error (reported).
std::string FormatPackNum(const clsBarcode& barcode);

// FormatPackNum of any generation's parser: the kinds of label are told by their names, which
// the generations share, and the trace row "FormatPackNum(): Formatting with NSID: " is
// written as trace says (WhenSwitchedOn: under the owner switch JAZ_LogNumberStreams).
std::string FormatPackNumOf(const BarcodeParser& barcode, TraceRows trace);

// The serial number formatted with the stream's definition; unchanged when the stream does
// not exist; empty after an error (reported).
std::string FormatPackSerialUsingNS(const std::string& serial, int32_t numberStreamID);

// The BatchXID of the receival's open batch (pack status 'P'), -1 when there is none, 0 after
// an error (reported). The receival is its number as text; anything else is refused.
double GetReceivalOpenBatchXID(const std::string& receivalXID);

}  // namespace ostrel::QOR_SystemSubs
