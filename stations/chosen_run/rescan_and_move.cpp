// The shared rescan and box-move screens as this packer runs them: external carton labels,
// typed twice, and the active batch for boxes written during a rescan.

#include "stations/chosen_run/chosen_packing.h"
#include "stations/packer/gen2_packer.h"
#include "stations/packer/rescan_move.h"
#include "stations/packer/write_path.h"

namespace ostrel::chosen_run {

namespace {

const packer::BoxEntryProfile kExternalBoxes{"", nullptr, ExternalBoxRow, 2, 1, true};

// Rescanned boxes on another pallet may be moved onto the rescanned one.
bool CheckOntoThisPallet(const std::string& palletXID, bool showList) {
    return CheckCartonsUnique(palletXID, showList, palletXID);
}

const packer::RescanProfile kRescan{kExternalBoxes,
                                    true,
                                    packer::ShowNoBoxesBox,
                                    AddListToTempJAZTable,
                                    CheckOntoThisPallet,
                                    nullptr,
                                    CreateTempProduceTableData,
                                    CreatePalletData,
                                    &packer::kGen2Runners,
                                    packer::RefuseUnknownLine};

const packer::MoveProfile kMove{kExternalBoxes, TransferCartons, nullptr, nullptr, &packer::kGen2Runners};

}  // namespace

void frm6_RescanPallet() { packer::frm6_RescanPallet(kRescan); }

void frm7_MergePallet() { packer::frm7_MergePallet(kMove); }

bool TransferCartons(const clList& boxes, const std::string& destinationXID, const std::string& sourceXID,
                     bool wholePallet) {
    return packer::TransferCartons(boxes, destinationXID, sourceXID, wholePallet, AddListToTempJAZTable, false);
}

}  // namespace ostrel::chosen_run
