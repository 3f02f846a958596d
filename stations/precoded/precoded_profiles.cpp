#include <optional>
#include <string>

#include "domain/gen2_barcode.h"
#include "domain/gen2_pack_number.h"
#include "foundation/db/gen2_sql_runners.h"
#include "foundation/values/helpers.h"
#include "stations/packer/carton_serial.h"
#include "stations/precoded/precoded_screens.h"

namespace ostrel::precoded {

namespace {

std::string FirstText(const std::string& sql) { return nz(gen2::ReturnRec(sql), Variant("")).ToText(); }

// A pre-printed box label names the pallet that holds the box; a pallet or bin label names
// its own pack number.
std::string ScannedPalletNumber(const std::string& scanned) {
    gen2::clsBarcode barcode;
    if (!barcode.ParseBarcode(scanned)) return "";
    if (barcode.BarcodeCategory == gen2::kBcCatPreprintPackedCarton) {
        const auto serial = packer::CartonSerialLiteral(barcode.GetPartValue("SerialNumber"));
        if (!serial) return "";
        return FirstText(
            "SELECT tI_Pallet.OtherCode  FROM tblItemAddlPackData, tblItems, tblItems tI_Pallet  WHERE "
            "tblItemAddlPackData.ItemXID = tblItems.ItemXID  AND tblItems.ParentItemXID = tI_Pallet.ItemXID  AND "
            "tblItemAddlPackData.CartonRef = " +
            *serial);
    }
    if (barcode.BarcodeCategory == gen2::kBcCatPackedPalletBin ||
        barcode.BarcodeCategory == gen2::kBcCatPreprintPackedPalletBin) {
        return FirstText("SELECT OtherCode  FROM tblItems  WHERE ItemStatusStr IN ('PCP','PCB')  AND OtherCode = " +
                         q(Variant(gen2::QOR_SystemSubs::FormatPackNum(barcode))));
    }
    return "";
}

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
