#pragma once
// How the chosen-batch packer writes pallets: external carton labels (line number and
// serial) packed into the active batch, the cartons becoming items of their own when their
// pallet is written.

#include <optional>
#include <string>
#include <vector>

#include "foundation/tables/cl_list.h"
#include "stations/packer/write_path.h"

namespace ostrel::chosen_run {

extern const packer::PackingProfile kChosenRunPacking;

// The working row (line number, serial) of an external carton label whose serial is a
// number; none for any other label.
std::optional<std::vector<Variant>> ExternalBoxRow(const std::string& text);

// The add-to-pallet screen for the current pallet (menu NEW and ADD).
void frm5_AddToPallet();

// The session's work rows from the list (line number, serial), linked to their cartons,
// pallets and line codes; each new carton gets an item ID and label data in the active
// batch. False after a refusal (shown in a box), a failed statement or a trapped error.
bool AddListToTempJAZTable(const clList& boxes);
// True when none of the session's cartons lies on another pallet than palletXID. With
// showList they are listed, and with a destination the operator may move them there (the
// answer stays false: the caller checks again).
bool CheckCartonsUnique(const std::string& palletXID, bool showList, const std::string& moveToPalletXID);
// The session's new cartons as produce lines at the active batch's location, dated by their
// labels.
bool CreateTempProduceTableData();
// The pallet's transaction: summaries at the floor location, the new cartons as items of
// status "BCP" under the pallet; no pack-date widening. True only when kept.
bool CreatePalletData(const std::string& palletXID, bool finalise);

// Rescanning the current pallet: missing boxes removed, boxes on no pallet written into the
// active batch, boxes on another pallet offered to move here.
void frm6_RescanPallet();
// Moving boxes from the source pallet to the current one.
void frm7_MergePallet();
// Moves the listed boxes, or the whole source pallet, onto the destination: all of a move or
// nothing of it, each pallet with produce rows of its own; no repair of the owner's other
// produce rows follows. True when the move was kept.
bool TransferCartons(const clList& boxes, const std::string& destinationXID, const std::string& sourceXID,
                     bool wholePallet);

}  // namespace ostrel::chosen_run
