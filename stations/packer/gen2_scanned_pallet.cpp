/*
 * Turns a scan into a pallet number. A carton label leads through its serial to the pallet holding
 * the carton; a pallet label gives its own number, once tblItems is found to hold it. A scan that
 * does not parse, another label category or a Null lookup gives an empty string.
 */
#include <string>

#include "domain/gen2_barcode.h"
#include "domain/gen2_pack_number.h"
#include "foundation/db/gen2_sql_runners.h"
#include "foundation/db/sql_literal.h"
#include "foundation/values/helpers.h"
#include "stations/packer/carton_serial.h"
#include "stations/packer/gen2_packer.h"

namespace ostrel::packer {

namespace {

std::string FirstText(const std::string& sql) { return nz(gen2::ReturnRec(sql), Variant("")).ToText(); }

}  // namespace

std::string Gen2ScannedPalletNumber(const std::string& scanned, const Gen2PalletLabels& labels) {
    gen2::clsBarcode barcode;
    if (!barcode.ParseBarcode(scanned)) return "";
    if (barcode.BarcodeCategory == gen2::kBcCatPreprintPackedCarton) {
        const auto serial = CartonSerialLiteral(barcode.GetPartValue("SerialNumber"));
        if (!serial) return "";
        // tblItems is joined to itself: the carton's row leads through ParentItemXID to the
        // pallet's row, whose OtherCode is the answer.
        return FirstText(
            "SELECT tI_Pallet.OtherCode  FROM tblItemAddlPackData, tblItems, tblItems tI_Pallet  WHERE "
            "tblItemAddlPackData.ItemXID = tblItems.ItemXID  AND tblItems.ParentItemXID = tI_Pallet.ItemXID  AND "
            "tblItemAddlPackData.CartonRef = " +
            *serial);
    }
    const bool palletLabel =
        barcode.BarcodeCategory == gen2::kBcCatPackedPalletBin ||
        (labels.preprintedPalletLabels && barcode.BarcodeCategory == gen2::kBcCatPreprintPackedPalletBin);
    if (!palletLabel) return "";
    // The number is read back from tblItems, so a label without an item there, or under packedOnly
    // one whose status is neither PCP nor PCB, does not count as a pallet.
    return FirstText(std::string("SELECT OtherCode  FROM tblItems  WHERE ") +
                     (labels.packedOnly ? "ItemStatusStr IN ('PCP','PCB')  AND " : "") +
                     "OtherCode = " + q(Variant(gen2::QOR_SystemSubs::FormatPackNum(barcode))));
}

}  // namespace ostrel::packer
