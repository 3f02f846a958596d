/*
 * Keeps one packed produce entry in step with its produce row, its summary and the summary's links
 * to item and location. On create, quantity and weights are settled from the container type and
 * pack weight mode before any row is written. Rows read back, whether by LoadProduce or by a
 * container's ReadProduce, pass through LoadProduceFromRecordset, which works out the weight
 * again. Saving and destroying go by ProduceID and summaryID, so a create or load must come first.
 * The source batch and line details are fetched when first asked for and then kept.
 */
#include "domain/packed_produce.h"

#include "domain/nullable_fields.h"
#include "domain/packed_bin.h"
#include "domain/packed_container.h"
#include "domain/packed_pallet.h"
#include "domain/record_writes.h"
#include "foundation/db/gendb.h"
#include "foundation/db/record_set.h"
#include "foundation/db/sql_literal.h"
#include "foundation/db/transaction.h"
#include "foundation/session/startup.h"
#include "foundation/values/error.h"
#include "foundation/values/helpers.h"
#include "foundation/values/report.h"

namespace ostrel {
namespace {

constexpr int32_t kErrDivisionByZero = 11;

// Pack weight mode codes in the order of their numbers.
constexpr const char* kPackWeightModes[] = {"B", "E", "F", "P"};
// The index of "F" in kPackWeightModes: reordering that table would change what this constant and
// PackWeightMode mean.
constexpr int32_t kModeFractionOfFull = 2;  // "F"

// A single divided as the packing screens have always divided it.
float Divide(float weight, float total) {
    // 5 / 0 raises division by zero and 0 / 0 raises an overflow. Plain float division would
    // quietly give infinity or NaN, which would then be written as the quantity.
    if (total == 0) {
        if (weight == 0) RaiseOverflow();
        throw AppError(kErrDivisionByZero, "Division by zero");
    }
    return weight / total;
}

}  // namespace

// The type code and the object's class must agree: a bin passed with the pallet code raises a type
// mismatch instead of yielding a wrong id. Any other code gives 0, which CreateProduce rules out
// beforehand.
double ContainerItemID(PackedContainer& objContainer, int32_t containerType) {
    if (containerType == kContainerPallet) {
        auto* pallet = dynamic_cast<clsPackedPallet*>(&objContainer);
        if (!pallet) RaiseTypeMismatch();
        return pallet->PalletID;
    }
    if (containerType == kContainerBin) {
        auto* bin = dynamic_cast<clsPackedBin*>(&objContainer);
        if (!bin) RaiseTypeMismatch();
        return bin->BinID;
    }
    return 0;
}

// Settles the figures that the caller left open. On a pallet the quantity stands as given and the
// weight is 0. In a bin either the bin supplies the weights, or the quantity is worked out from
// them. Other container types change nothing.
void clsPackedProduce::SettleQuantities(PackedContainer& objContainer, int32_t containerType) {
    if (containerType == kContainerPallet) {
        ProduceWeight = 0;
    } else if (containerType == kContainerBin) {
        if (PackWeightMode() == kModeFractionOfFull) {
            auto* bin = dynamic_cast<clsPackedBin*>(&objContainer);
            if (!bin) RaiseTypeMismatch();
            // In this mode the caller's ProduceQuantity stands as the fraction, and the full
            // weight comes from the bin's nominal weight for this item type and produce type.
            const float w = bin->GetContainerNominalWeight(ItemTypeID, ProduceTypeID);
            BinTotalWeight = w;
            ProduceWeight = w;
        } else {
            // A weight of 250 in a bin of 500 gives 0.5. BinTotalWeight must be set beforehand:
            // zero raises an error here, before a row is written.
            ProduceQuantity = Divide(ProduceWeight, BinTotalWeight);
        }
    }
}

// Needs ProduceID drawn and SettleQuantities done, because it stores ProduceQuantity as PackCount
// and BinTotalWeight as ProdWeight. The row starts as 'PMU', not finalised, and takes its owner
// and batch reference from the batch. It opens no transaction and relies on the one in
// CreateProduce.
void clsPackedProduce::WriteProduceRow(const clsBatch& objBatch) const {
    WriteRecord(
        "INSERT INTO tblProduce (OwnerEntityID, IsHidden, ProduceXID, ProduceTypeID, VarietyID, GradeID, ColourID, "
        "BrandID, ClassID, ItemTypeID, BatchXID, ReceivalXID, ProductTypeStr, BlockLocationID, BlockNum, PickingRef, "
        "RawTypeRef, OwnerStr, OwnedByEntityID, BatchRef, BatchPackDate, DDPackCount, MeasureID, RecType, "
        "CoreRefCodeID, PackDateModeStr, PackWeightModeStr, PackCount, ProdWeight, PackerEntityID) VALUES (" +
        sql::Number(GetOwnerEntityID()) + ", 0, " + SqlID(ProduceID) + ", " + sql::Number(ProduceTypeID) + ", " +
        sql::Number(VarietyID) + ", " + sql::Number(GradeID) + ", " + sql::Number(ColourID) + ", " +
        sql::Number(BrandID) + ", " + sql::Number(ClassID) + ", " + sql::Number(ItemTypeID) + ", " +
        sql::Number(Variant(objBatch.BatchID)) + ", 3, 'PMU', 1, '-', '', '', 'S', " +
        sql::Number(objBatch.GrowerEntityID) + ", " + sql::Text(objBatch.BatchRef) + ", " + SqlToday() +
        ", 0, 100, 0, 1, 'B', " + sql::Text(PackWeightModeStr) + ", " + sql::Number(ProduceQuantity) + ", " +
        sql::Number(BinTotalWeight) + ", 0)");
}

bool clsPackedProduce::CreateProduce(PackedContainer& objContainer, const clsBatch& objBatch, int32_t containerType) {
    return Trap()("CreateProduce", "CreateProduce", false, [&] {
        // Produce in no container would hang on item 0: refused before anything is written.
        if (containerType != kContainerPallet && containerType != kContainerBin) RaiseInvalidCall();
        // The produce row stands or falls with its summary and links.
        DbTransaction work;
        if (!work.IsOpen()) return false;
        ProduceID = DrawFullAutoID("tblProduce", "ProduceXID");
        BatchID = Variant(objBatch.BatchID).ToDouble();
        LocationID = objBatch.StoreLocationID;
        // Must come before WriteProduceRow and SummaryQty, which both use the settled quantity.
        SettleQuantities(objContainer, containerType);
        WriteProduceRow(objBatch);
        const double item = ContainerItemID(objContainer, containerType);
        // PackCount and the summary's Qty thus start equal, so stock control, which reads the
        // first, and the other generation, which reads the second, load the same quantity.
        SummaryQty = ProduceQuantity;
        summaryID = DrawFullAutoID("tblSummary", "SummaryXID");
        const std::string summary = SqlID(summaryID);
        WriteRecord("INSERT INTO tblSummary (SummaryXID, Qty) VALUES (" + summary + ", " + sql::Number(SummaryQty) +
                    ")");
        WriteRecord("INSERT INTO tblSummProduce (SummaryXID, ProduceXID) VALUES (" + summary + ", " + SqlID(ProduceID) +
                    ")");
        WriteRecord("INSERT INTO tblSummItems (SummaryXID, ItemXID) VALUES (" + summary + ", " + SqlID(item) + ")");
        // The location is the batch's store location. This is the row that ItemLocationID later
        // looks up for the container.
        WriteRecord("INSERT INTO tblSummLocation (SummaryXID, LocationID) VALUES (" + summary + ", " +
                    sql::Number(LocationID) + ")");
        if (!work.Commit()) return false;
        // Set only after the commit. ProduceID and summaryID are already filled in by then, so the
        // ids alone do not show that the rows exist.
        DoesExist = true;
        return true;
    });
}

// An entry that does not exist counts as destroyed: a second call touches no rows and returns
// true.
bool clsPackedProduce::DestroyProduce() {
    return Trap()("DestroyProduce", "DestroyProduce", false, [&] {
        if (DoesExist) {
            DbTransaction work;
            if (!work.IsOpen()) return false;
            const std::string summary = SqlID(summaryID);
            const std::string produce = SqlID(ProduceID);
            WriteRecord("DELETE FROM tblSummary WHERE SummaryXID=" + summary);
            // The schema keeps a summary's links apart from it: they go with it here.
            WriteRecord("DELETE FROM tblSummProduce WHERE SummaryXID=" + summary);
            WriteRecord("DELETE FROM tblSummItems WHERE SummaryXID=" + summary);
            WriteRecord("DELETE FROM tblSummLocation WHERE SummaryXID=" + summary);
            // Must run after the links are deleted, or this summary's own link would keep the
            // produce row alive. If another summary still points to the produce, the row stays.
            WriteRecord("DELETE FROM tblProduce WHERE ProduceXID=" + produce +
                        " AND NOT EXISTS (SELECT * FROM tblSummProduce WHERE ProduceXID=" + produce + ")");
            // A failed commit leaves DoesExist true, so the call can be repeated.
            if (!work.Commit()) return false;
        }
        DoesExist = false;
        return true;
    });
}

// Looks for the produce of one batch and one line in the container. True means that the query ran,
// not that a row was found: without a match the fields stay as they were.
bool clsPackedProduce::LoadProduce(PackedContainer& objContainer, const clsBatch& objBatch,
                                   const clsLineNumber& objLineNumber, int32_t containerType) {
    return Trap()("LoadProduce", "LoadProduce", false, [&] {
        const double item = ContainerItemID(objContainer, containerType);
        RecordSet rs;
        rs.Open(
            "SELECT tblItems.ItemXID, tblItems.ItemStatusStr, tblSummary.Qty, tblSummItems.SummaryXID, tblProduce.* "
            " FROM tblSummProduce "
            " INNER JOIN tblSummItems ON tblSummProduce.SummaryXID = tblSummItems.SummaryXID "
            " INNER JOIN tblProduce ON tblSummProduce.ProduceXID = tblProduce.ProduceXID "
            " INNER JOIN tblItems ON tblSummItems.ItemXID = tblItems.ItemXID "
            " INNER JOIN tblSummary ON tblSummItems.SummaryXID = tblSummary.SummaryXID "
            " WHERE tblItems.ItemXID = " +
                SqlID(item) + " AND tblProduce.BatchXID = " + sql::Number(Variant(objBatch.BatchID)) +
                " AND tblProduce.ProduceTypeID = " + sql::Number(objLineNumber.ProduceTypeID) +
                " AND tblProduce.VarietyID = " + sql::Number(objLineNumber.VarietyID) + " AND tblProduce.GradeID = " +
                sql::Number(objLineNumber.GradeID) + " AND tblProduce.BrandID = " + sql::Number(objLineNumber.BrandID) +
                " AND tblProduce.ClassID = " + sql::Number(objLineNumber.ClassID) +
                " AND tblProduce.ItemTypeID = " + sql::Number(objLineNumber.ItemTypeID) +
                " AND tblProduce.ColourID = " + sql::Number(objLineNumber.ColourID) +
                " ORDER BY tblSummItems.SummaryXID",
            ODBC_Connection());
        if (rs.RecordCount() > 0) {
            // When several summaries match, the ordering makes this the one with the lowest
            // SummaryXID.
            rs.MoveFirst();
            LoadProduceFromRecordset(rs);
        }
        return true;
    });
}

// The recordset must stand on a row, and must supply SummaryXID and Qty beside the columns of
// tblProduce.
bool clsPackedProduce::LoadProduceFromRecordset(const RecordSet& rsProduce) {
    Trap()("LoadProduceFromRecordset", "LoadProduceFromRecordset", [&] {
        ProduceID = rsProduce.Field("ProduceXID").ToDouble();
        ProduceTypeID = LongOrZero(rsProduce, "ProduceTypeID");
        VarietyID = LongOrZero(rsProduce, "VarietyID");
        GradeID = LongOrZero(rsProduce, "GradeID");
        ColourID = LongOrZero(rsProduce, "ColourID");
        BrandID = LongOrZero(rsProduce, "BrandID");
        ClassID = LongOrZero(rsProduce, "ClassID");
        ItemTypeID = LongOrZero(rsProduce, "ItemTypeID");
        BlockLocationID = LongOrZero(rsProduce, "BlockLocationID");
        MeasureID = LongOrZero(rsProduce, "MeasureID");
        // Produce of no batch (stock control's own pallets) names none.
        BatchID = NumberOrZero(rsProduce, "BatchXID");
        PackWeightModeStr = TextOrEmpty(rsProduce, "PackWeightModeStr");
        // Any other text, or none, counts as not finalised.
        IsFinalised = TextOrEmpty(rsProduce, "ProductTypeStr") == "PMF";
        summaryID = rsProduce.Field("SummaryXID").ToDouble();
        BinTotalWeight = static_cast<float>(NullDefault(rsProduce.Field("ProdWeight"), Variant(0)).ToDouble());
        SummaryQty = static_cast<float>(NullDefault(rsProduce.Field("Qty"), Variant(0)).ToDouble());
        // Stock control takes its quantity from the produce row's PackCount, the other generation
        // from the summary's Qty. SummaryQty holds Qty in both cases.
        const bool fromPackCount = generation_ == RecordGeneration::StockControl;
        ProduceQuantity = fromPackCount
                              ? static_cast<float>(NullDefault(rsProduce.Field("PackCount"), Variant(0)).ToDouble())
                              : SummaryQty;
        // Reverses the division in SettleQuantities: 0.5 of a bin of 500 gives 250.
        ProduceWeight = ProduceQuantity * BinTotalWeight;
        // Set last, so an error in an earlier field does not turn it true.
        DoesExist = true;
    });
    return false;
}

// ProduceWeight is not stored, since a load derives it: a new weight must go into ProduceQuantity
// or BinTotalWeight to be kept. The links to item and location are left alone.
bool clsPackedProduce::SaveProduce() {
    return Trap()("SaveProduce", "SaveProduce", false, [&] {
        DbTransaction work;
        if (!work.IsOpen()) return false;
        WriteRecord("UPDATE tblProduce  SET ProdWeight = " + sql::Number(BinTotalWeight) +
                    ", PackCount = " + sql::Number(ProduceQuantity) + ", BatchXID = " + SqlID(BatchID) +
                    ", ProduceTypeID = " + sql::Number(ProduceTypeID) + ", VarietyID = " + sql::Number(VarietyID) +
                    ", GradeID = " + sql::Number(GradeID) + ", ColourID = " + sql::Number(ColourID) +
                    ", BrandID = " + sql::Number(BrandID) + ", ClassID = " + sql::Number(ClassID) +
                    ", ItemTypeID = " + sql::Number(ItemTypeID) + " WHERE ProduceXID = " + SqlID(ProduceID));
        // The same quantity goes into PackCount and Qty, in one transaction, so the two sources
        // that a load may choose between do not drift apart.
        WriteRecord("UPDATE tblSummary SET Qty = " + sql::Number(ProduceQuantity) +
                    " WHERE SummaryXID = " + SqlID(summaryID));
        return work.Commit();
    });
}

// Compares the seven ids that LoadProduce also selects by, but not the batch: entries from two
// batches can match the same line.
bool clsPackedProduce::MatchesLineNumber(const clsLineNumber& l) const {
    return ProduceTypeID == l.ProduceTypeID && VarietyID == l.VarietyID && GradeID == l.GradeID &&
           ColourID == l.ColourID && BrandID == l.BrandID && ClassID == l.ClassID && ItemTypeID == l.ItemTypeID;
}

// Asks the database on every call. A type that is not on file and a trapped error both give empty
// text.
std::string clsPackedProduce::GetProduceTypeName() {
    return Trap()("GetProduceTypeName", "GetProduceTypeName", std::string(), [&] {
        return nz(ReturnRecVal("SELECT ProduceTypeRef FROM tblProduceTypes WHERE ProduceTypeID = " +
                               sql::Number(ProduceTypeID)),
                  Variant(""))
            .ToText();
    });
}

// The variety is looked up under its produce type as well, so VarietyID has to be read together
// with ProduceTypeID.
std::string clsPackedProduce::GetVarietyName() {
    return Trap()("GetVarietyName", "GetVarietyName", std::string(), [&] {
        return nz(ReturnRecVal("SELECT VarietyRef FROM tblVarieties WHERE ProduceTypeID = " +
                               sql::Number(ProduceTypeID) + " AND VarietyID = " + sql::Number(VarietyID)),
                  Variant(""))
            .ToText();
    });
}

bool clsPackedProduce::SetLineNumberInfo(const clsLineNumber& l) {
    ProduceTypeID = l.ProduceTypeID;
    VarietyID = l.VarietyID;
    GradeID = l.GradeID;
    ColourID = l.ColourID;
    BrandID = l.BrandID;
    ClassID = l.ClassID;
    ItemTypeID = l.ItemTypeID;
    // Keeps a copy, so LineNumberDetails returns these details without a lookup, and later changes
    // to the caller's object do not show here.
    lineNumber_ = std::make_shared<clsLineNumber>(l);
    return false;
}

// Call this before SourceBatch, which reads BatchID only on its first use.
bool clsPackedProduce::SetBatchInfo(const clsBatch& objBatch) {
    BatchID = Variant(objBatch.BatchID).ToDouble();
    return false;
}

// Changes the row of the given id, which need not be this object's ProduceID; SetProduceFinalised
// uses that to run through a whole container inside its own transaction.
bool clsPackedProduce::FinaliseProduce(double produceID) {
    return Trap()("FinaliseProduce", "FinaliseProduce", false, [&] {
        // For stock control the day of finalising becomes the pack date, replacing the one written
        // at creation.
        const bool dated = generation_ == RecordGeneration::StockControl;
        WriteRecord("UPDATE tblProduce  SET ProductTypeStr = " + q(Variant("PMF")) +
                    (dated ? ", BatchPackDate = CURRENT_DATE" : "") + " WHERE ProduceXID = " + SqlID(produceID));
        IsFinalised = true;
        return true;
    });
}

// Puts back the type only: a pack date set by finalising stays.
bool clsPackedProduce::UnfinaliseProduce(double produceID) {
    return Trap()("UnfinaliseProduce", "UnfinaliseProduce", false, [&] {
        WriteRecord("UPDATE tblProduce SET ProductTypeStr = 'PMU' WHERE ProduceXID = " + SqlID(produceID));
        IsFinalised = false;
        return true;
    });
}

clsBatch& clsPackedProduce::SourceBatch() {
    if (!batch_) {
        // Stored before the load, so a batch that is not found is not searched for again, and a
        // later change of BatchID does not bring in another batch.
        batch_ = std::make_shared<clsBatch>(generation_);
        batch_->LoadBatch(BatchID);
    }
    return *batch_;
}

// Looks the line up by its ids on first use, unless SetLineNumberInfo has already supplied the
// details.
clsLineNumber& clsPackedProduce::LineNumberDetails() {
    if (!lineNumber_) {
        lineNumber_ = std::make_shared<clsLineNumber>(generation_);
        lineNumber_->FindLoadMatchingDetails(ProduceTypeID, VarietyID, GradeID, ColourID, BrandID, ClassID, ItemTypeID);
    }
    return *lineNumber_;
}

// A quantity of 0.5 gives 50. The result has to fit in 16 bits, which a fraction does but a
// pallet's carton count may not: 400 cartons would come to 40,000.
int16_t clsPackedProduce::PercentageFull() const {
    return Variant(static_cast<double>(ProduceQuantity) * 100).ToInteger();
}

// Dividing by 100.0 keeps the fraction: 75 gives 0.75, where whole-number division would give 0.
// ProduceWeight is not adjusted here.
void clsPackedProduce::PercentageFull(int16_t percentage) { ProduceQuantity = static_cast<float>(percentage / 100.0); }

// An empty or unknown code reads as 0, the same as "B". The bound of 4 must follow the length of
// kPackWeightModes.
int32_t clsPackedProduce::PackWeightMode() const {
    for (int32_t mode = 0; mode < 4; ++mode)
        if (PackWeightModeStr == kPackWeightModes[mode]) return mode;
    return 0;
}

void clsPackedProduce::PackWeightMode(int32_t mode) {
    // A number outside 0 to 3 is ignored and the former code stays, which also keeps the index
    // inside the table.
    if (mode >= 0 && mode < 4) PackWeightModeStr = kPackWeightModes[mode];
}

}  // namespace ostrel
