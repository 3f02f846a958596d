#pragma once
// Stock control's barcode parser and pack numbers: the thirteen-type generation, without the
// packers' trace rows and without the log line of each formatting.

#include <string>

#include "domain/gen2_barcode.h"

namespace ostrel::stockgen {

class clsBarcode : public gen2::clsBarcode {
public:
    clsBarcode() : gen2::clsBarcode(TraceRows::Never) {}
};

// The pack number of a parsed pallet or bin label; empty for other labels and after an error.
std::string FormatPackNum(const gen2::clsBarcode& barcode);

}  // namespace ostrel::stockgen
