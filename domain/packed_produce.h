#pragma once
// Packed produce: so many cartons of one line of one batch on a pallet, or a share of a
// packed bin. One row of tblProduce with one summary (tblSummary) that holds its quantity,
// tied to the produce, the container item and a location by tblSummProduce, tblSummItems
// and tblSummLocation. Open produce is "PMU", finalised "PMF".

#include <cstdint>
#include <memory>
#include <string>

#include "domain/batch.h"
#include "domain/line_number.h"
#include "domain/record_generation.h"

namespace ostrel {

class PackedContainer;
class RecordSet;

// Container types that CreateProduce and LoadProduce take.
inline constexpr int32_t kContainerPallet = 0;
inline constexpr int32_t kContainerBin = 1;

class clsPackedProduce {
public:
    explicit clsPackedProduce(RecordGeneration generation = RecordGeneration::Current) : generation_(generation) {}

    double summaryID = 0;
    double ProduceID = 0;
    double BatchID = 1;  // the place-holder batch until one is set
    int32_t ProduceTypeID = 0;
    int32_t VarietyID = 0;
    int32_t GradeID = 0;
    int32_t ColourID = 0;
    int32_t BrandID = 0;
    int32_t ClassID = 0;
    int32_t ItemTypeID = 0;
    int32_t BlockLocationID = 0;
    int32_t MeasureID = 0;
    int32_t LocationID = 0;
    bool IsFinalised = false;
    std::string PackWeightModeStr = "E";
    float BinTotalWeight = 0;   // weight of one whole unit (the full bin), stored as ProdWeight
    float ProduceWeight = 0;    // weight of this produce
    float ProduceQuantity = 0;  // cartons on a pallet; share of the full bin (1 = full) in a bin
    float SummaryQty = 0;
    bool DoesExist = false;

    // Writes the produce row, its summary and the summary's produce, item and location links,
    // all or none. containerType 0: objContainer is a clsPackedPallet; 1: a clsPackedBin.
    bool CreateProduce(PackedContainer& objContainer, const clsBatch& objBatch, int32_t containerType);
    // Deletes the summary with its links, then the produce row once no summary names it.
    bool DestroyProduce();
    // Loads the container's produce of the batch and line; true when the lookup ran (found or
    // not: DoesExist tells; not found leaves the object as it was).
    bool LoadProduce(PackedContainer& objContainer, const clsBatch& objBatch, const clsLineNumber& objLineNumber,
                     int32_t containerType);
    // Reads the current row: the columns of tblProduce plus SummaryXID and Qty. The quantity is
    // the summary's Qty (stock control: the produce's PackCount).
    bool LoadProduceFromRecordset(const RecordSet& rsProduce);
    bool SaveProduce();
    bool MatchesLineNumber(const clsLineNumber& objLineNumber) const;
    std::string GetProduceTypeName();
    std::string GetVarietyName();
    bool SetLineNumberInfo(const clsLineNumber& objLineNumber);
    bool SetBatchInfo(const clsBatch& objBatch);
    // Set the produce row named (not necessarily this object's own) to "PMF" / "PMU". Stock
    // control dates the pack to the server's day when it finalises.
    bool FinaliseProduce(double produceID);
    bool UnfinaliseProduce(double produceID);

    // The batch of BatchID, loaded on first use and kept.
    clsBatch& SourceBatch();
    // The line number given to SetLineNumberInfo, or the one matching the line attributes.
    clsLineNumber& LineNumberDetails();

    int16_t PercentageFull() const;
    void PercentageFull(int16_t percentage);
    int32_t PackWeightMode() const;
    void PackWeightMode(int32_t mode);

private:
    RecordTrap Trap() const { return {generation_, "clsPackedProduce"}; }
    void WriteProduceRow(const clsBatch& objBatch) const;
    void SettleQuantities(PackedContainer& objContainer, int32_t containerType);

    std::shared_ptr<clsLineNumber> lineNumber_;
    std::shared_ptr<clsBatch> batch_;
    RecordGeneration generation_;
};

// The item of the container: PalletID of a pallet (type 0), BinID of a bin (type 1), else 0.
// Throws when the object is not of the type named.
double ContainerItemID(PackedContainer& objContainer, int32_t containerType);

}  // namespace ostrel
