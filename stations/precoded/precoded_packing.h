#pragma once
// The internal-label packer's write path: the packer skeleton's add-to-pallet screen, commit
// and pallet transaction, run with this packer's entries. Its cartons are on file already
// (items with label data): the loader only links them, the lines come from the label cache,
// and the transaction logs the work rows and marks the batches and receivals as packing.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundation/tables/cl_list.h"
#include "stations/packer/rescan_move.h"
#include "stations/packer/write_path.h"

namespace ostrel::precoded {

// The floor location that stands for "the packing floor of the batches' area".
inline constexpr int32_t kAreaFloorLocationID = 26;
// The location type of a packer's floor locations.
inline constexpr int32_t kPackerFloorLocationTypeID = 102;
// Batches and receivals up to this ID are the system's own; their pack status stays.
inline constexpr int32_t kLastSystemRecordID = 100;

// A carton's share of a full pallet, by its cached label's carton type.
inline constexpr const char* kLabelCacheFractionView = "v_LabelCache_PalletFractionFull";

extern const packer::PackingProfile kPrecodedPacking;
extern const packer::RescanProfile kPrecodedRescan;
extern const packer::MoveProfile kPrecodedMove;

// A rescanned carton the check could never write (not on file, or on no pallet without its
// cached label): true when it was refused, aloud and by name.
bool RefusedAtRescan(const std::string& label, const std::vector<Variant>& row);

// An internal carton label whose serial is a number: its row (shed code, serial); none for
// any other label.
std::optional<std::vector<Variant>> InternalBoxRow(const std::string& text);

// The add-to-pallet screen for the current pallet (menu NEW and ADD), its rescan (RESCAN)
// and the box move from SourcePalletXID onto it (MERGE).
void frm5_AddToPallet();
void frm6_RescanPallet();
void frm7_MergePallet();

// The pallet's boxes not rescanned removed with their quantities: each summary they leave
// loses them (or goes, with its links, when they were all it held by its count), each
// produce row is recounted and goes when no summary is left for it. One transaction; every
// statement is logged before it runs. True when kept.
bool RemoveUnscannedBoxes(const std::string& palletXID);
// Moves the listed boxes (all of the source with wholePallet) onto the destination and
// splits the summaries they leave; true only when the move was kept.
bool TransferCartons(const clList& boxes, const std::string& destinationXID, const std::string& sourceXID,
                     bool wholePallet);

// The scanned cartons (shed code, serial) into the session's work rows, each linked to its
// item on file and marked when it lies on a pallet; nothing is created. False for an empty
// list, a serial not on file or a carton on no pallet without a cached label (each shown in
// a timed box) or a statement that failed.
bool AddListToTempJAZTable(const clList& boxes);
// The skeleton's check, listing serials zero-padded to seven digits.
bool CheckCartonsUnique(const std::string& palletXID, bool showList);

// The location of the current commit's lines and summaries, set by every grouping.
inline int32_t ProduceLocationID = 0;
// The location of the lines: the floor location, or for the area floor the packer's floor
// location in the area of the session's batches (1 when it has none).
int32_t LinesLocationID();
// The session's new cartons as produce lines from the label cache (with their employee when
// UseEmployee is on), each on its label date; every new carton marked with its line.
bool CreateTempProduceTableData();
// The pallet's transaction with this packer's steps: the work rows logged first, the
// summaries at ProduceLocationID, the cartons put under the pallet, the batches and
// receivals marked "P".
bool CreatePalletData(const std::string& palletXID, bool finalise);

// After a move onto the pallet: finalise or finish later (confirmed), then the pallet card.
void AskFinaliseAndPrintCard(const std::string& palletXID, const std::string& title);

}  // namespace ostrel::precoded
