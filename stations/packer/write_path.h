#pragma once
// The external-label packers' write path: the add-to-pallet screen, the commit driver, the
// pallet checks, the grouping of new cartons into produce lines and the pallet's data
// transaction. Each packer runs them through its PackingProfile.

#include <cstdint>
#include <string>
#include <vector>

#include "domain/barcode.h"
#include "foundation/tables/cl_list.h"
#include "foundation/values/variant.h"
#include "stations/packer/packer_work.h"

namespace ostrel::packer {

// How one packer's add-to-pallet screen and commit differ from the next.
struct PackingProfile {
    // The box labels the screen takes (category by name: the numberings differ between
    // generations).
    const char* boxLabelCategory = "";
    // The working-list row of an accepted label, in column order; the serial in serialColumn.
    std::vector<Variant> (*workingRow)(const clsBarcode& label) = nullptr;
    int16_t listColumns = 4;
    int16_t serialColumn = 2;  // compared with the existing list's same column
    int existingPadWidth = 8;  // the existing cartons' serials, zero-padded
    bool typedUpperCase = true;
    // The commit's steps.
    bool (*loadList)(const clList& cartons) = nullptr;
    bool (*checkOnPallet)(const std::string& palletXID) = nullptr;
    bool (*checkUnique)(const std::string& palletXID, bool showList) = nullptr;
    bool (*checkFull)(const std::string& palletXID, int32_t palletItemTypeID) = nullptr;
    bool (*groupProduce)() = nullptr;
    bool (*writePallet)(const std::string& palletXID, bool finalise) = nullptr;
    // Shows that there is nothing to write (no box scanned, none on the pallet); nullptr:
    // "No boxes" / "on pallet!" in the message rows and a key wait.
    void (*showNothingToWrite)() = nullptr;
};

// Scanning cartons onto the current pallet (CurrentPalletXID) until the commit keeps them
// or the operator cancels; nothing is written while scanning.
void frm5_AddToPallet(const PackingProfile& profile);

// The commit of the scanned cartons: confirmation, load, checks, grouping, the pallet's
// transaction and the pallet card. running becomes false only when the pallet was written;
// otherwise the screen keeps its list.
void AddToPallet(const clList& boxes, const std::string& palletXID, int32_t palletItemTypeID, bool finalise,
                 bool& running, const PackingProfile& profile);

// True when no scanned carton lies on the pallet already, or the operator confirmed.
bool CheckCartonsOnPallet(const std::string& palletXID);
// True when the pallet with its new cartons is one full pallet (within a thousandth), or the
// operator confirmed.
bool CheckPalletFull(const std::string& palletXID, int32_t palletItemTypeID);

// The session's new cartons as produce lines (tblTempSaleDetails), one per combination of
// the eight produce attributes, each with a new produce and summary ID, packed on the date
// given; every new carton is marked with its line's summary. False when a statement failed
// (reported).
bool CreateTempProduceTableData(const DateValue& packDate);
// The same lines packed on the date their cartons' labels carry (the grouped view's
// LabelDate); a carton is marked only with a line of its own label date.
bool CreateTempProduceTableDataByLabelDate();

// Writes the produce, summaries, links and carton rows of the session's lines onto the
// pallet in one transaction, finalised when asked, then widens the batches' pack dates. True
// only when the pallet's rows were kept; after a failure nothing of them stays, and the
// failure has been shown.
bool CreatePalletData(const std::string& palletXID, bool finalise);
// Rolls back a transaction still open on the shared connection.
void CleanUpCommit();
// The location of the batch's own summary, or its receival's store when that is the floor;
// the floor location when it has neither.
int32_t GetBatchLocationID(const std::string& batchXID);

}  // namespace ostrel::packer
