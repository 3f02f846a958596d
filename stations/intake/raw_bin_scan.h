#pragma once
// The raw-bin label that the batch screens take: a preprinted raw-bin barcode (the old "B"
// and the current "X" label), read as the bin number that the bin's item carries.

#include <optional>
#include <string>

namespace ostrel::intake {

// The bin number of a scanned or typed raw-bin label; none for anything else. A label with
// characters outside printable ASCII, or an old label whose serial is not digits, is no
// label at all: it is refused here rather than sent to the database.
std::optional<std::string> RawBinNumberOf(const std::string& scanned);

}  // namespace ostrel::intake
