#include "stations/carton/add_to_pallet.h"

#include <map>
#include <optional>

#include "domain/barcode.h"
#include "domain/packed_pallet.h"
#include "domain/packed_produce.h"
#include "foundation/db/failure_watch.h"
#include "foundation/db/gendb.h"
#include "foundation/db/sql_literal.h"
#include "foundation/db/transaction.h"
#include "foundation/session/error_box.h"
#include "foundation/values/helpers.h"
#include "foundation/values/report.h"
#include "platform/rfterm/terminal.h"
#include "stations/carton/box_list.h"
#include "stations/carton/line_label.h"
#include "stations/packer/packer_screens.h"
#include "stations/packer/write_path.h"

namespace ostrel::carton {

namespace {

double NewQty(const clList& boxes, int32_t row) { return nz(boxes.ReadVal(row, kBoxNewQty), Variant(0)).ToDouble(); }

std::string BatchNumOf(const clList& boxes, int32_t row) {
    clsBarcode label;
    label.ParseBarcode(boxes.ReadVal(row, kBoxBarcode).ToText());
    return label.GetPartValue("BatchNum");
}

// A count that could not be read (reported) says nothing of the pallet: none when it failed.
std::optional<bool> PalletHasNoBoxes(const clList& boxes, const std::string& palletXID) {
    if (boxes.GetTotalCount() > 0) return false;
    const DbFailureWatch watch;
    const Variant count = ReturnRecVal("SELECT count(ItemXID) FROM tblItems  WHERE ParentItemXID = " +
                                       sql::Number(nz(Variant(palletXID), Variant(0))));
    if (watch.SawFailure()) return std::nullopt;
    return nz(count, Variant(0)).ToDouble() == 0;
}

bool Confirmed(bool finalise) {
    rfterm::TerminalIO terminal;
    terminal.PrintAt(0, 8, std::string("Conf ") + (finalise ? "Finalise" : "Finish Later") + "?", 17);
    return terminal.PromptInput("", 1, 20, 8, "", 0, 17) == "\r";
}

// The counted rows' batches by number, each loaded once: the load reads the batch's totals,
// which cost the server more than anything else the write sends.
using CountedBatches = std::map<std::string, clsBatch>;

// The first counted row whose batch is not on file stops the write; its number is shown. A
// batch that could not be read (reported) stops it too, but is not said to be missing.
std::optional<CountedBatches> LoadCountedBatches(const clList& boxes) {
    CountedBatches batches;
    for (int32_t row = 0; row < boxes.GetTotalCount(); ++row) {
        if (NewQty(boxes, row) == 0) continue;
        const std::string batchNum = BatchNumOf(boxes, row);
        if (batches.contains(batchNum)) continue;
        clsBatch batch;
        const DbFailureWatch watch;
        if (!LoadBatchFromRef(batch, batchNum)) {
            if (!watch.SawFailure()) ShowErrorBox(8, {Variant("No Batch '" + batchNum + "' !")});
            return std::nullopt;
        }
        batches.emplace(batchNum, batch);
    }
    return batches;
}

// The label as counted, so that the box list gives it back as its own row even when its
// codes name nothing on file (such codes all become the same ids).
bool KeepLineLabel(const clsPackedProduce& produce, const clList& boxes, int32_t row) {
    return ODBC_RunSQL("INSERT INTO tblSummLineLabel (SummaryXID, Barcode) VALUES (" +
                       sql::Number(Variant(produce.summaryID)) + "," + q(boxes.ReadVal(row, kBoxBarcode)) + ")");
}

bool WriteRow(const clList& boxes, int32_t row, const CountedBatches& batches, clsPackedPallet& pallet) {
    clsLineNumber line;
    clsBarcode label;
    label.ParseBarcode(boxes.ReadVal(row, kBoxBarcode).ToText());
    line.SetLineCodeFromBrackmereBarcode(label);
    const auto batch = batches.find(label.GetPartValue("BatchNum"));
    if (batch == batches.end()) return false;
    clsPackedProduce produce;
    produce.SetLineNumberInfo(line);
    produce.SetBatchInfo(batch->second);
    produce.ProduceQuantity = static_cast<float>(NewQty(boxes, row));
    return produce.CreateProduce(pallet, batch->second, kContainerPallet) && KeepLineLabel(produce, boxes, row);
}

// The carton type of a counted label's line.
int32_t CartonTypeOf(const clList& boxes, int32_t row) {
    clsBarcode label;
    label.ParseBarcode(boxes.ReadVal(row, kBoxBarcode).ToText());
    clsLineNumber line;
    line.SetLineCodeFromBrackmereBarcode(label);
    return line.ItemTypeID;
}

// The pallet's lines on file, whichever program packed them, and the counted rows: each
// carton its share of a full pallet of the pallet's type (one over its carton type's limit;
// a type without a limit fills nothing). A pallet that would pass its limit is written only
// when the operator confirms it. False when a read failed (reported) or it was not confirmed.
bool FillConfirmed(const clList& boxes, const std::string& palletXID) {
    const std::string pallet = sql::Number(Variant(palletXID));
    std::string counted;
    for (int32_t row = 0; row < boxes.GetTotalCount(); ++row) {
        const double qty = NewQty(boxes, row);
        if (qty == 0) continue;
        counted += " UNION ALL SELECT " + sql::Number(CartonTypeOf(boxes, row)) + ", " + sql::Number(Variant(qty));
    }
    if (counted.empty()) return true;
    const DbFailureWatch watch;
    Variant fraction, cartons;
    ODBC_ReturnRecs(
        "SELECT sum(x.Qty / cr.MaxNumContained) AS Fill, sum(x.Qty) AS Cartons  FROM (SELECT tP.ItemTypeID, tS.Qty "
        " FROM tblSummItems tSI  JOIN tblSummary tS ON tS.SummaryXID = tSI.SummaryXID "
        " JOIN tblSummProduce tSP ON tSP.SummaryXID = tSI.SummaryXID "
        " JOIN tblProduce tP ON tP.ProduceXID = tSP.ProduceXID  WHERE tSI.ItemXID = " +
            pallet + counted +
            ") x (ItemTypeID, Qty)  LEFT JOIN tblContainerRelationships cr ON cr.ContainsItemTypeID = x.ItemTypeID "
            " AND cr.MaxNumContained > 0 "
            " AND cr.ContainerItemTypeID = (SELECT ItemTypeID FROM tblItems WHERE ItemXID = " +
            pallet + ")",
        {{Variant("Fill"), &fraction}, {Variant("Cartons"), &cartons}});
    if (watch.SawFailure()) return false;
    return packer::ConfirmPalletFill(static_cast<float>(nz(fraction, Variant(0)).ToDouble()),
                                     static_cast<float>(nz(cartons, Variant(0)).ToDouble()), false);
}

// Every counted row and the pallet's state in one transaction: a failure anywhere leaves the
// pallet as it was, so that confirming again writes each row once.
WorkOutcome WriteAll(const clList& boxes, const CountedBatches& batches, clsPackedPallet& pallet, bool finalise) {
    DbTransaction work(DbTransaction::StatementFailure::EndsTheWork);
    if (!work.IsOpen()) return WorkOutcome::NotKept;
    for (int32_t row = 0; row < boxes.GetTotalCount(); ++row)
        if (NewQty(boxes, row) != 0 && !WriteRow(boxes, row, batches, pallet)) return WorkOutcome::NotKept;
    if (!(finalise ? pallet.FinalisePallet() : pallet.UnfinalisePallet())) return WorkOutcome::NotKept;
    work.Commit();
    return work.Outcome();
}

// The list as on file, once it can be read; until then the flag stays set.
void ReadCountsOnFile(clList& boxes, const std::string& palletXID, bool& onFileNotKnown) {
    onFileNotKnown = true;
    TakeCountsOnFile(boxes, palletXID);
    onFileNotKnown = false;
}

void MarkWritten(clList& boxes) {
    for (int32_t row = 0; row < boxes.GetTotalCount(); ++row) {
        const double existing = nz(boxes.ReadVal(row, kBoxExistingQty), Variant(0)).ToDouble();
        boxes.SetVal(row, kBoxExistingQty, Variant(existing + NewQty(boxes, row)));
        boxes.SetVal(row, kBoxNewQty, Variant(0.0));
    }
}

void OfferPalletCard(const std::string& palletXID) {
    if (packer::AskPalletCard()) packer::QueuePalletCard(palletXID);
}

}  // namespace

void AddToPallet(clList& boxes, const std::string& palletXID, bool finalise, bool& stay, bool& onFileNotKnown) {
    Trapped("AddToPallet", [&] {
        if (onFileNotKnown) ReadCountsOnFile(boxes, palletXID, onFileNotKnown);
        const std::optional<bool> noBoxes = PalletHasNoBoxes(boxes, palletXID);
        if (!noBoxes) return;
        if (*noBoxes) {
            ShowErrorBox(2, {Variant("No Boxes !")});
            return;
        }
        if (!Confirmed(finalise)) return;
        packer::ClearMessageArea();
        clsPackedPallet pallet;
        // A pallet that can no longer be loaded, or whose lines could not be read (reported),
        // gets nothing written (the load's own result does not tell).
        pallet.LoadPalletByID(palletXID, false);
        if (!pallet.DoesExist || !pallet.ProduceLoaded) return;
        const std::optional<CountedBatches> batches = LoadCountedBatches(boxes);
        if (!batches) return;
        if (!FillConfirmed(boxes, palletXID)) return;
        const WorkOutcome written = WriteAll(boxes, *batches, pallet, finalise);
        if (written == WorkOutcome::NotKnown) ReadCountsOnFile(boxes, palletXID, onFileNotKnown);
        if (written != WorkOutcome::Kept) return;
        MarkWritten(boxes);
        OfferPalletCard(palletXID);
        stay = false;
    });
}

}  // namespace ostrel::carton
