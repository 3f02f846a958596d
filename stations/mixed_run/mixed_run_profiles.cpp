// How the mixed-batch packer adds, rescans and moves: carton labels with their own line and
// block code, the loader's refusals as boxes, "No Boxes !" as a box, produce lines on the
// labels' date.

#include "stations/mixed_run/mixed_run.h"
#include "stations/packer/screen_profiles.h"

namespace ostrel::mixed_run {

namespace {

const packer::BoxEntryProfile kCartonLabels{packer::kPackerBoxLabelCategory, packer::CartonLabelRow};

packer::PackingProfile MakePacking() {
    packer::PackingProfile p{packer::kPackerBoxLabelCategory,
                             packer::CartonLabelRow,
                             4,
                             2,
                             8,
                             true,
                             packer::LoadWithRefusalBoxes,
                             packer::CheckCartonsOnPallet,
                             packer::CheckCartonsUnique,
                             packer::CheckPalletFull,
                             packer::CreateTempProduceTableDataByLabelDate,
                             packer::CreatePalletData,
                             packer::ShowNoBoxesBox};
    // Each carton names its own line and block: one not on file is refused at its scan.
    p.refusedAtScan = packer::RefuseUnknownLineOrBlock;
    return p;
}

}  // namespace

const packer::PackingProfile kMixedRunPacking = MakePacking();

const packer::RescanProfile kMixedRunRescan{kCartonLabels,
                                            false,
                                            packer::ShowNoBoxesBox,
                                            packer::LoadWithRefusalBoxes,
                                            packer::CheckCartonsUnique,
                                            nullptr,
                                            packer::CreateTempProduceTableDataByLabelDate,
                                            packer::CreatePalletData,
                                            &packer::kFoundationRunners,
                                            packer::RefuseUnknownLineOrBlock};

const packer::MoveProfile kMixedRunMove{kCartonLabels};

void frm5_AddToPallet() { packer::frm5_AddToPallet(kMixedRunPacking); }
void frm6_RescanPallet() { packer::frm6_RescanPallet(kMixedRunRescan); }
void frm7_MergePallet() { packer::frm7_MergePallet(kMixedRunMove); }

}  // namespace ostrel::mixed_run
