#pragma once
// The external-label packers' write path: the add-to-pallet screen, the commit driver, the
// pallet checks, the grouping of new cartons into produce lines and the pallet's data
// transaction. Each packer runs them through its PackingProfile.

#include <cstdint>
#include <optional>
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

    // Later entries; their defaults are the line-label packers' screen.
    // The working row of a scanned or typed box label of this packer (its serial in
    // serialColumn, a number), none for any other label. nullptr: boxLabelCategory and
    // workingRow over the line-label parser.
    std::optional<std::vector<Variant>> (*readBoxLabel)(const std::string& text) = nullptr;
    // The pallet's labelled cartons (the serial in serialColumn), and the quantity it holds
    // besides them. nullptr: tblItems children, and the children without label data.
    std::string (*existingCartonsSql)(const std::string& palletLiteral) = nullptr;
    int64_t (*quantityBesideCartons)(const std::string& palletLiteral) = nullptr;
    // Row 1 "Existing", row 2 "New" and "Total", the legend one row lower; otherwise one
    // "Boxes" count on row 1.
    bool existingNewTotal = false;
    // The barcode line, prompts and messages; a typed barcode's "Repeat" goes one row above.
    int barcodeRow = 8;
    // The status follows the barcode line rather than standing on row 7.
    bool statusOnBarcodeLine = false;
    // The first row that the screen's pass clears, and whether the commit call clears it too.
    int messageAreaFrom = 7;
    bool clearBeforeCommit = false;
    // A typed barcode is entered twice, taken as typed, and must name a carton on file.
    bool typedTwice = false;
    // The row of the commit's confirmation.
    int confirmRow = 7;
    // A typed carton counts as a repeat only when the working list holds it already (one on
    // the pallet may be typed in again); scans test both lists.
    bool typedRepeatInWorkingListOnly = false;
    // The site the pallet card is queued at; nullptr: GetPalletOrBinSiteID.
    int32_t (*cardSite)(const std::string& itemID) = nullptr;
    // A label the pallet's write could never take (its codes or carton not on file): true when
    // it was refused, aloud and by name (RefuseAtScan); nullptr: every box label is taken.
    bool (*refusedAtScan)(const std::string& label, const std::vector<Variant>& row) = nullptr;
};

// The refusal of a scanned or typed label: the tone, and a box naming the label over the
// lines given.
void RefuseAtScan(const std::string& label, const std::vector<std::string>& lines);
// Refuses a carton label whose line code or block code is not on file (the working row's
// first two columns), as the loader would refuse the whole list.
bool RefuseUnknownLineOrBlock(const std::string& label, const std::vector<Variant>& row);
// Refuses a carton label whose line code (the row's first column) is not on file among the
// core reference codes, as the loader of the later library generation would refuse the list.
bool RefuseUnknownLine(const std::string& label, const std::vector<Variant>& row);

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
// The same over the fill view given (per carton and pallet type, its share of a full pallet).
// The pallet's lines without carton items count too, by their quantities.
bool CheckPalletFull(const std::string& palletXID, int32_t palletItemTypeID, const char* fractionView);
// Asks before the pallet passes its limit once the carton items that `added` selects (a
// SELECT of ItemXIDs) are put on it, and the lines without carton items of the pallet
// `linesOfPalletXID` ("" none) with them: true when it stays within its limit or the operator
// confirmed. False when a read failed (reported) or it was not confirmed; nothing is written.
bool ConfirmPalletLimit(const std::string& palletXID, const std::string& added,
                        const std::string& linesOfPalletXID = "", const char* fractionView = kCartonFractionView);
// The question of a pallet filled to the fraction given of its limit with count boxes: true
// when it is full (within a thousandth), or under full and that is not asked, or the operator
// confirmed with Enter. Rows 7 to 9 hold the question and are cleared after it.
bool ConfirmPalletFill(float fill, float count, bool askUnderfull);

// The session's new cartons as produce lines (tblTempSaleDetails), one per combination of
// the eight produce attributes, each with a new produce and summary ID, packed on the date
// given; every new carton is marked with its line's summary. False when a statement failed
// (reported).
bool CreateTempProduceTableData(const DateValue& packDate);
// The same lines packed on the date their cartons' labels carry (the grouped view's
// LabelDate); cartons are marked on the eight attributes alone.
bool CreateTempProduceTableDataByLabelDate();

// Where one packer's produce lines come from and what each carries. The defaults are the
// line-label packers'.
struct ProduceLines {
    const char* groupedView = "v_JAZExternal_GroupedData";
    const char* fullView = "v_JAZExternal_FullData";
    int32_t locationID = 0;  // every line's CurrentLocationID
    // Further columns of a line, as SQLInsertFromSQL pairs (PickingRef, BatchPackDate, ...).
    std::vector<Variant> columns;
    // Further conditions of the marking after the eight attributes (" AND vLCFD.x = tTSD.y ").
    std::string markConditions;
};
// The grouping of CreateTempProduceTableData(packDate) for the lines given.
bool CreateTempProduceTableData(const ProduceLines& lines);

// How one packer's pallet transaction differs from the line-label packers'.
struct PalletWriteSteps {
    // Inside the transaction before the produce rows; nullptr: nothing.
    bool (*beforeProduce)() = nullptr;
    // The summaries' location; nullptr: that of the first new line's batch.
    int32_t (*summaryLocation)() = nullptr;
    // The cartons are items on file already: they are put under the pallet, not written.
    bool cartonsOnFile = false;
    // After the links to the cartons, before the finalise update; nullptr: nothing.
    bool (*afterLinks)() = nullptr;
    // Lists the cartons that another terminal put on its pallet meanwhile.
    bool (*listTaken)(const std::string& palletXID, bool showList) = nullptr;
    // New cartons become items of status "BCP" under the pallet (their summaries without the
    // base-record flag) rather than base rows.
    bool cartonItems = false;
    // After the commit, the batches' pack-date ranges take in the new produce.
    bool widenPackDates = true;
};

// Writes the produce, summaries, links and carton rows of the session's lines onto the
// pallet in one transaction, finalised when asked, then widens the batches' pack dates. True
// only when the pallet's rows were kept; after a failure nothing of them stays, and the
// failure has been shown.
bool CreatePalletData(const std::string& palletXID, bool finalise);
bool CreatePalletData(const std::string& palletXID, bool finalise, const PalletWriteSteps& steps);
// Every produce row of the pallet (given as an SQL number) finalised ('PMF'), new or earlier.
bool FinalisePalletProduce(const std::string& pallet);
// Rolls back a transaction still open on the shared connection.
void CleanUpCommit();
// The location of the batch's own summary, or its receival's store when that is the floor;
// the floor location when it has neither.
int32_t GetBatchLocationID(const std::string& batchXID);

}  // namespace ostrel::packer
