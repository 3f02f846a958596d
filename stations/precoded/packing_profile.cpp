// How the internal-label packer adds boxes to a pallet: cartons on file, found by their
// internal labels, counted as existing, new and total, typed in twice.

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "domain/gen2_barcode.h"
#include "foundation/db/gendb.h"
#include "foundation/db/sql_literal.h"
#include "foundation/session/refused_tone.h"
#include "foundation/values/error.h"
#include "foundation/values/helpers.h"
#include "platform/rfterm/terminal.h"
#include "stations/packer/carton_serial.h"
#include "stations/packer/packer_state.h"
#include "stations/packer/packer_work.h"
#include "stations/packer/rescan_move.h"
#include "stations/precoded/precoded_packing.h"

namespace ostrel::precoded {

namespace {

std::string CartonsOnPallet(const std::string& pallet) {
    return "SELECT tIAPD.PackerShedRef, dbo.f_zeropad(tIAPD.CartonRef ,7)  FROM tblItemAddlPackData tIAPD, "
           "tblItemsBase  WHERE tIAPD.ItemXID = tblItemsBase.ItemBaseXID AND tblItemsBase.ParentItemXID=" +
           pallet;
}

// The quantity of the pallet's summaries that no carton item holds, to the nearest whole
// number (halves to the even one).
int64_t QuantityWithoutCartons(const std::string& pallet) {
    const Variant qty = ReturnRecVal(
        "SELECT sum(tblSummary.Qty)  FROM tblSummItems, tblSummary "
        " WHERE tblSummItems.SummaryXID = tblSummary.SummaryXID "
        " AND NOT EXISTS (SELECT 1 FROM tblSummItemsBase tSIB WHERE tSIB.SummaryXID = tblSummary.SummaryXID) "
        " AND ItemXID = " +
        pallet);
    return RoundToInt64(nz(qty, Variant(0)).ToDouble());
}

bool CheckFull(const std::string& palletXID, int32_t palletItemTypeID) {
    return packer::CheckPalletFull(palletXID, palletItemTypeID, kLabelCacheFractionView);
}

bool Group() { return CreateTempProduceTableData(); }

// A carton the pallet's write could never take is refused at its scan, as the commit would
// refuse it: one not on file, one on no pallet without its cached label, and (when packing,
// not rescanning) one on another pallet. A carton whose item a rescan removed is written
// anew, and taken. A read that failed (reported) refuses it too: it could not be checked.
bool CartonRefused(const std::string& label, const std::vector<Variant>& row, bool onOtherPalletRefused) {
    const auto serial = packer::CartonSerialLiteral(row.at(1).ToText());
    if (!serial) return false;
    const Variant state = ReturnRec(
        "SELECT CASE WHEN i.ItemXID IS NULL THEN 'F' WHEN i.ParentItemXID IS NULL THEN (CASE WHEN EXISTS "
        " (SELECT 1 FROM tblLabelCache c WHERE c.ItemXID = i.ItemXID) THEN 'F' ELSE 'N' END) WHEN i.ParentItemXID = " +
        sql::Number(nz(Variant(packer::CurrentPalletXID), Variant(0))) +
        " THEN 'T' ELSE 'P' || isnull(tP.OtherCode,'') END  FROM tblItemAddlPackData d "
        " LEFT JOIN tblItems i ON i.ItemXID = d.ItemXID  LEFT JOIN tblItems tP ON tP.ItemXID = i.ParentItemXID "
        " WHERE d.CartonRef = " +
        *serial + " ORDER BY d.ItemXID LIMIT 1");
    if (state.IsEmpty()) {
        PlayRefusedTone();
        return true;
    }
    const std::string found = nz(state, Variant("N")).ToText();
    if (found == "F" || found == "T") return false;
    if (found.front() == 'P') {
        if (!onOtherPalletRefused) return false;
        packer::RefuseAtScan(label, {"!! Cartons on ", "!! Other Pallet", "(" + found.substr(1) + ")"});
    } else {
        packer::RefuseAtScan(label, {"Carton Serial #", "could not be linked", " to label data !"});
    }
    return true;
}

bool RefusedAtScan(const std::string& label, const std::vector<Variant>& row) {
    return CartonRefused(label, row, true);
}

packer::PackingProfile MakeProfile() {
    packer::PackingProfile p;
    p.listColumns = 2;
    p.serialColumn = 1;
    p.existingPadWidth = 7;
    p.typedUpperCase = false;
    p.loadList = AddListToTempJAZTable;
    p.checkOnPallet = packer::CheckCartonsOnPallet;
    p.checkUnique = CheckCartonsUnique;
    p.checkFull = CheckFull;
    p.groupProduce = Group;
    p.writePallet = CreatePalletData;
    p.readBoxLabel = InternalBoxRow;
    p.existingCartonsSql = CartonsOnPallet;
    p.quantityBesideCartons = QuantityWithoutCartons;
    p.existingNewTotal = true;
    p.barcodeRow = 9;
    p.statusOnBarcodeLine = true;
    p.messageAreaFrom = 8;
    p.clearBeforeCommit = true;
    p.typedTwice = true;
    p.showNothingToWrite = packer::ShowNoBoxesBox;
    p.confirmRow = 9;
    p.refusedAtScan = RefusedAtScan;
    return p;
}

}  // namespace

const packer::PackingProfile kPrecodedPacking = MakeProfile();

// A rescan lists a carton on another pallet, and only shows it.
bool RefusedAtRescan(const std::string& label, const std::vector<Variant>& row) {
    return CartonRefused(label, row, false);
}

std::optional<std::vector<Variant>> InternalBoxRow(const std::string& text) {
    gen2::clsBarcode label;
    label.ParseBarcode(text);
    if (!label.IsValid || label.BarcodeCategory != gen2::kBcCatPackedCarton) return std::nullopt;
    const std::string serial = label.GetPartValue("SerialNumber");
    if (!packer::CartonSerialLiteral(serial)) return std::nullopt;
    return std::vector<Variant>{Variant(label.GetPartValue("ShedCode")), Variant(serial)};
}

bool CheckCartonsUnique(const std::string& palletXID, bool showList) {
    return packer::CheckCartonsUnique(palletXID, showList,
                                      packer::OtherPalletList{"dbo.f_zeropad(CartonSerial ,7)", 4});
}

void frm5_AddToPallet() { packer::frm5_AddToPallet(kPrecodedPacking); }

}  // namespace ostrel::precoded
