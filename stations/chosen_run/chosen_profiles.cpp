#include <optional>
#include <string>

#include "domain/gen2_barcode.h"
#include "stations/chosen_run/chosen_run.h"
#include "stations/packer/carton_serial.h"
#include "stations/packer/gen2_packer.h"
#include "stations/packer/packer_screens.h"

namespace ostrel::chosen_run {

namespace {

// A box label names the pallet holding the box; a pallet's own label (category 4 only) names
// its number, whatever the pallet's status: only a listed pallet can be taken.
std::string ScannedPalletNumber(const std::string& scanned) {
    return packer::Gen2ScannedPalletNumber(scanned, {false, false});
}

// Only valid external box labels are answered; their serial must be a number. The serial is
// shown after its line number.
std::optional<packer::QueriedCarton> ExternalCarton(const std::string& scanned) {
    gen2::clsBarcode label;
    if (!label.ParseBarcode(scanned) || label.BarcodeCategory != gen2::kBcCatPreprintPackedCarton) return std::nullopt;
    const std::string serial = label.GetPartValue("SerialNumber");
    const auto literal = packer::CartonSerialLiteral(serial);
    if (!literal) return std::nullopt;
    const std::string line = label.GetPartValue("LineNumber");
    return packer::QueriedCarton{*literal, line + "." + serial, line, ""};
}

}  // namespace

const packer::CartonQueryProfile kQueryCarton{false, true, ExternalCarton, packer::kPackerBoxLabelCategory, 10,
                                              12,    11,   false};

void frm4_SelectPallet(const std::string& title, const std::string& excludeItemXID) {
    packer::frm4_SelectPallet(title, excludeItemXID, false, {ScannedPalletNumber, false, false, false});
}

}  // namespace ostrel::chosen_run
