#pragma once
// The rescan of a pallet and the box move between pallets, shared by the external-label
// packers. Each packer runs the two screens through a profile of what differs: the labels it
// takes and the list row they give, how a box is typed, and the routines that load, check,
// remove, write and move.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "domain/barcode.h"
#include "foundation/tables/cl_list.h"
#include "foundation/values/variant.h"
#include "stations/packer/packer_work.h"

namespace ostrel::packer {

// The box labels a screen takes and the list row each gives.
struct BoxEntryProfile {
    // The box labels taken (category by name: the numberings differ between generations).
    const char* boxLabelCategory = "";
    // The list row of an accepted label, in column order; the serial in serialColumn.
    std::vector<Variant> (*workingRow)(const clsBarcode& label) = nullptr;
    // In place of the two above, for a packer of another barcode generation: the list row of
    // the scanned or typed text when it is one of its box labels, else none.
    std::optional<std::vector<Variant>> (*readBox)(const std::string& text) = nullptr;
    int16_t listColumns = 4;
    int16_t serialColumn = 2;
    // false: typed once and taken in capitals. true: typed twice ("Repeat"), taken as typed,
    // both entries alike or "Codes different".
    bool typedTwice = false;
};

// How one packer's rescan differs.
struct RescanProfile {
    BoxEntryProfile box{};
    // The barcode line carries the scan mark (row 8); row 7 stays empty while scanning.
    bool markOnBarcodeLine = false;
    // Shows that nothing was rescanned; nullptr: "No boxes!" over the legend and a key wait.
    void (*showNoBoxes)() = nullptr;
    // Loads the list into the session's work rows; false stops the check before any list.
    bool (*loadList)(const clList& boxes) = nullptr;
    // Shows the rescanned boxes that lie on another pallet (the answer is not used).
    bool (*checkUnique)(const std::string& palletXID, bool showList) = nullptr;
    // Removes the pallet's boxes that were not rescanned; nullptr: RemoveUnscannedBoxes unlogged.
    bool (*removeUnscanned)(const std::string& palletXID) = nullptr;
    // The assignment of rescanned boxes on no pallet: grouping, then the pallet's writing.
    bool (*groupProduce)() = nullptr;
    bool (*writePallet)(const std::string& palletXID, bool finalise) = nullptr;
    // The runners of the packer's library generation.
    const SqlRunners* runners = &kFoundationRunners;
    // A label the check could never write (its codes or carton not on file): true when it was
    // refused at its scan, aloud and by name (RefuseAtScan); nullptr: every box label is taken.
    bool (*refusedAtScan)(const std::string& label, const std::vector<Variant>& row) = nullptr;
    // Each carton's share of a full pallet, for the question before the check's writing
    // passes the pallet's limit.
    const char* fractionView = kCartonFractionView;
};

// How one packer's box move differs.
struct MoveProfile {
    BoxEntryProfile box{};
    // Moves the listed boxes (everything with wholePallet) from the source to the
    // destination; true when the move went ahead. nullptr: TransferCartons with loadList.
    bool (*transfer)(const clList& boxes, const std::string& destinationXID, const std::string& sourceXID,
                     bool wholePallet) = nullptr;
    // The loader TransferCartons runs on the list (nullptr: its refusals as boxes).
    bool (*loadList)(const clList& boxes) = nullptr;
    // Runs after a transfer that went ahead (a finalise and print prompt, say); may be none.
    void (*afterTransfer)() = nullptr;
    const SqlRunners* runners = &kFoundationRunners;
    // Each carton's share of a full pallet, for the question before a move passes the
    // destination's limit.
    const char* fractionView = kCartonFractionView;
};

// A carton label that carries its own line and block code: the row (line, block, serial,
// worker), each part empty when the label has none.
std::vector<Variant> CartonLabelRow(const clsBarcode& label);

// The error box "No Boxes !" for 2 seconds.
void ShowNoBoxesBox();

// Rescanning the current pallet (CurrentPalletXID) into a list and checking it on "1".
void frm6_RescanPallet(const RescanProfile& profile);
// Compares the rescanned list with the boxes the pallet holds: offers to remove those not
// rescanned and to write those on no pallet onto it, or reports "Pallet Check OK".
void CheckRescannedPallet(const clList& scanned, const std::string& palletXID, const RescanProfile& profile);
// How a packer's removal of the boxes a rescan missed differs.
struct UnscannedRemoval {
    // Each statement goes to the log before it runs, under its step's label
    // ("CheckRescannedPallet.a: " to ".f: "), so that the log shows how far a removal came.
    bool logged = false;
    // The summary's test by its quantity summed once per removed box: it stays while that sum
    // is above the boxes removed, so a summary of several boxes that all went stays at 0.
    // Otherwise a summary goes once the boxes removed are all its quantity.
    bool summedQuantityTest = false;
};
// Deletes the pallet's boxes that are not among the session's work rows, with their links to
// their summaries; each summary they leave loses them, or goes with every row that names it
// once they were all it counted; each produce row of those summaries is recounted and goes
// when no summary is left for it. One transaction; true when kept.
bool RemoveUnscannedBoxes(const std::string& palletXID, const UnscannedRemoval& how = {});
// The condition (" WHERE ...") on tblItemsBase of the pallet's boxes that are not among the
// session's work rows.
std::string NotRescannedBoxes(const std::string& palletXID);

// Moving boxes from the source pallet (SourcePalletXID) to the current one.
void frm7_MergePallet(const MoveProfile& profile);

}  // namespace ostrel::packer
