#pragma once
// Raw produce: one line of a receival, the produce that a grower delivers in raw bins with
// one set of line attributes, one block of origin and one owning grower. In the database a
// row of tblProduce (ProductTypeStr RWU) and one summary (tblSummary, Qty the bin count)
// that ties it to the receival, the store location, its batches and its raw bins through
// the link tables keyed by SummaryXID.

#include <cstdint>
#include <string>

#include "domain/keyed_records.h"
#include "domain/raw_bin.h"

namespace ostrel {

class RecordSet;
class clsBatch;
class clsGrower;
class clsLineNumber;
class clsRawReceival;

class clsRawProduce {
public:
    double summaryID = 0;
    double ProduceID = 0;
    int32_t ProduceTypeID = 0;
    int32_t VarietyID = 0;
    int32_t GradeID = 0;
    int32_t ColourID = 0;
    int32_t BrandID = 0;
    int32_t ClassID = 0;
    int32_t ItemTypeID = 0;
    int32_t BlockLocationID = 1;  // the place-holder: no block location given
    int32_t MeasureID = 0;
    double OwnedByEntityID = 0;
    std::string BlockNumber = "-";
    float ProduceWeight = 0;
    // The raw bins of one delivery: a truck's load, never near 32,767; the scan of a bin past
    // that is refused before anything is written.
    int16_t ProduceQuantity = 0;
    KeyedRecords<clsRawBin> ProduceBins;  // "B" & BinItemID
    bool DoesExist = false;

    // Adds the produce row, its summary and the summary's links to the produce, the receival
    // (and its split) and the receival's store location: all five or none. True when written.
    bool CreateProduce(const clsRawReceival& objReceival, const clsGrower& objGrower);

    // Links the summary to the batch unless some batch holds it already, then lets the batch
    // drop the place-holder receival links that summaries now replace. The batch gives its
    // BatchID (BatchXID as text) and CheckAndCleanPlaceHolderReceivals(). Traps nothing;
    // the result is always false.
    bool AddToBatch(clsBatch& objBatch);
    // The statement of AddToBatch: the summary into the batch given by its XID as text.
    void LinkSummaryToBatch(const std::string& batchID);

    // Loads the produce of that id and its raw bins. True unless an error occurred (also when
    // there is no row); DoesExist tells whether it was found.
    bool LoadProduce(double loadProduceID);
    // Fills the fields from the current row (tblProduce columns and SummaryXID). Always false.
    bool LoadProduceFromRecordset(const RecordSet& rsProduce);
    // Stores the weight and the bin count (in the produce row and the summary, together).
    bool SaveProduce();
    // True when all seven line attributes equal the line number's.
    bool MatchesLineNumber(const clsLineNumber& objLineNumber) const;
    std::string GetProduceTypeName() const;
    std::string GetVarietyName() const;
    // Takes the seven line attributes of the line number. Always false.
    bool SetLineNumberInfo(const clsLineNumber& objLineNumber);
    // ProduceBins becomes the produce's raw bins. True unless an error occurred.
    bool LoadProduceBins();
};

}  // namespace ostrel
