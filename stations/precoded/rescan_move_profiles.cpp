// How the internal-label packer rescans a pallet and moves boxes: internal labels typed in
// twice, the link-only loader, the removal that repairs quantities, and after a move the
// finalise and print prompt for the destination.

#include "foundation/db/gen2_sql_runners.h"
#include "stations/packer/packer_state.h"
#include "stations/precoded/precoded_packing.h"
#include "stations/precoded/precoded_screens.h"

namespace ostrel::precoded {

namespace {

const packer::BoxEntryProfile kInternalLabels{"", nullptr, InternalBoxRow, 2, 1, true};

void FinaliseAndPrintDestination() {
    AskFinaliseAndPrintCard(packer::CurrentPalletXID, "[Move to " + packer::CurrentPalletCode + "]");
}

}  // namespace

const packer::RescanProfile kPrecodedRescan{kInternalLabels,
                                            true,
                                            packer::ShowNoBoxesBox,
                                            AddListToTempJAZTable,
                                            CheckCartonsUnique,
                                            RemoveUnscannedBoxes,
                                            CreateTempProduceTableData,
                                            CreatePalletData,
                                            &kGen2Runners,
                                            RefusedAtRescan,
                                            kLabelCacheFractionView};

const packer::MoveProfile kPrecodedMove{kInternalLabels,       TransferCartons,
                                        AddListToTempJAZTable, FinaliseAndPrintDestination,
                                        &kGen2Runners,         kLabelCacheFractionView};

bool TransferCartons(const clList& boxes, const std::string& destinationXID, const std::string& sourceXID,
                     bool wholePallet) {
    return packer::TransferCartons(boxes, destinationXID, sourceXID, wholePallet, AddListToTempJAZTable);
}

void frm6_RescanPallet() { packer::frm6_RescanPallet(kPrecodedRescan); }
void frm7_MergePallet() { packer::frm7_MergePallet(kPrecodedMove); }

}  // namespace ostrel::precoded
