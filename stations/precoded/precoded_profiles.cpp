#include <optional>
#include <string>

#include "domain/gen2_barcode.h"
#include "foundation/values/helpers.h"
#include "stations/packer/carton_serial.h"
#include "stations/packer/gen2_packer.h"
#include "stations/precoded/precoded_screens.h"

namespace ostrel::precoded {

namespace {

// A pre-printed box label names the pallet that holds the box; a pallet or bin label names
// its own pack number.
std::string ScannedPalletNumber(const std::string& scanned) { return packer::Gen2ScannedPalletNumber(scanned, {}); }

// Only valid internal box labels are answered; their serial must be a number.
std::optional<packer::QueriedCarton> InternalCarton(const std::string& scanned) {
    gen2::clsBarcode label;
    if (!label.ParseBarcode(scanned) || label.BarcodeCategory != gen2::kBcCatPackedCarton) return std::nullopt;
    const std::string serial = label.GetPartValue("SerialNumber");
    const auto literal = packer::CartonSerialLiteral(serial);
    if (!literal) return std::nullopt;
    return packer::QueriedCarton{*literal, serial, "", ""};
}

}  // namespace

const packer::NewPalletProfile kNewPallet{true};
const packer::CartonQueryProfile kQueryCarton{false, false, InternalCarton, packer::kPackerBoxLabelCategory, 9, 12};

packer::PalletPickProfile PalletPick(bool allowUnlisted) {
    return packer::PalletPickProfile{ScannedPalletNumber, false, true, allowUnlisted};
}

}  // namespace ostrel::precoded
