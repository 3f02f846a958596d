/*
 * Reads a label through a row of gates, each giving none on failure: its characters, its parsed
 * category, the old label's serial, and last the formatted number, which must not be empty. The
 * character check comes before the parser sees the text.
 */
#include "stations/intake/raw_bin_scan.h"

#include <algorithm>

#include "domain/barcode.h"
#include "domain/pack_number.h"
#include "domain/scanned_code.h"

namespace ostrel::intake {

namespace {

// The empty check matters because all_of is true for empty text.
bool Digits(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::optional<std::string> RawBinNumberOf(const std::string& scanned) {
    if (!CanBeCode(scanned)) return std::nullopt;
    clsBarcode barcode;
    barcode.ParseBarcode(scanned);
    if (!barcode.IsValid || barcode.BarcodeCategory != kBcCatPreprintRawBin) return std::nullopt;
    // The old label's serial is formatted as a number of the raw-bin stream.
    if (barcode.BarcodeType == kBcPpRwBinOld && !Digits(barcode.GetPartValue("SerialNumber"))) return std::nullopt;
    std::string number = QOR_SystemSubs::FormatPackNum(barcode);
    if (number.empty()) return std::nullopt;
    return number;
}

}  // namespace ostrel::intake
