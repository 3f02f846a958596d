/*
 * Fits the shared packing screen to external carton labels that go into one chosen batch. The
 * profile gives that screen its list layout, flags and callbacks. Its grouping and writing
 * callbacks are the functions further down, which add this packer's settings and call the shared
 * versions. ActiveBatchXID must be set before cartons are grouped, because grouping takes its
 * location from that batch.
 */
#include <optional>
#include <string>
#include <vector>

#include "domain/gen2_barcode.h"
#include "foundation/session/owner_defaults.h"
#include "stations/chosen_run/chosen_packing.h"
#include "stations/chosen_run/chosen_run.h"
#include "stations/chosen_run/chosen_state.h"
#include "stations/packer/carton_serial.h"
#include "stations/packer/packer_work.h"
#include "stations/packer/rescan_move.h"

namespace ostrel::chosen_run {

// Returns line number, then serial, the two list columns that the profile declares with the serial
// at index 1. The serial is checked as a number but kept as label text, so "00005001" keeps its
// zeros. An invalid label, another category or a serial that is not a number gives no row.
std::optional<std::vector<Variant>> ExternalBoxRow(const std::string& text) {
    gen2::clsBarcode label;
    label.ParseBarcode(text);
    if (!label.IsValid || label.BarcodeCategory != gen2::kBcCatPreprintPackedCarton) return std::nullopt;
    const std::string serial = label.GetPartValue("SerialNumber");
    if (!packer::CartonSerialLiteral(serial)) return std::nullopt;
    return std::vector<Variant>{Variant(label.GetPartValue("LineNumber")), Variant(serial)};
}

namespace {

// Selects line, then serial, in the column order of ExternalBoxRow. The pad width of 6 is the same
// as existingPadWidth in the profile.
std::string CartonsOnPallet(const std::string& pallet) {
    return "SELECT PackerShedRef, dbo.f_zeropad(CartonRef ,6)  FROM tblItemAddlPackData tIAPD, tblItems  WHERE "
           "tIAPD.ItemXID = tblItems.ItemXID AND tblItems.ParentItemXID=" +
           pallet;
}

// No move is offered from the commit: cartons on another pallet stop it.
bool CheckUniqueForCommit(const std::string& palletXID, bool showList) {
    return CheckCartonsUnique(palletXID, showList, "");
}

packer::PackingProfile MakeProfile() {
    packer::PackingProfile p;
    p.listColumns = 2;
    p.serialColumn = 1;
    p.existingPadWidth = 6;
    p.typedUpperCase = false;
    p.loadList = AddListToTempJAZTable;
    p.checkOnPallet = packer::CheckCartonsOnPallet;
    p.checkUnique = CheckUniqueForCommit;
    p.checkFull = packer::CheckPalletFull;
    p.groupProduce = CreateTempProduceTableData;
    p.writePallet = CreatePalletData;
    p.readBoxLabel = ExternalBoxRow;
    p.existingCartonsSql = CartonsOnPallet;
    p.statusOnBarcodeLine = true;
    p.typedTwice = true;
    p.typedRepeatInWorkingListOnly = true;
    p.showNothingToWrite = packer::ShowNoBoxesBox;
    p.cardSite = GetPalletOrBinSiteID;
    // Each carton names its own line: one not on file is refused at its scan.
    p.refusedAtScan = packer::RefuseUnknownLine;
    return p;
}

}  // namespace

// Built at start-up from constants and functions, so it needs no session or batch yet; the
// callbacks read the active batch when they run.
const packer::PackingProfile kChosenRunPacking = MakeProfile();

void frm5_AddToPallet() { packer::frm5_AddToPallet(kChosenRunPacking); }

bool CreateTempProduceTableData() {
    packer::ProduceLines lines;
    lines.locationID = packer::GetBatchLocationID(ActiveBatchXID);
    lines.columns = {Variant("PickingRef"), Variant(""), Variant("+BatchPackDate"), Variant("LabelDate")};
    return packer::CreateTempProduceTableData(lines);
}

namespace {

// A function rather than a value, so the location is read when it is called.
int32_t FloorLocation() { return JAZFloorLocationID; }

}  // namespace

bool CreatePalletData(const std::string& palletXID, bool finalise) {
    packer::PalletWriteSteps steps;
    steps.summaryLocation = FloorLocation;
    steps.cartonItems = true;
    // The same check as before the commit, because another terminal can pack a carton between that
    // check and the write.
    steps.listTaken = CheckUniqueForCommit;
    steps.widenPackDates = false;
    return packer::CreatePalletData(palletXID, finalise, steps);
}

}  // namespace ostrel::chosen_run
