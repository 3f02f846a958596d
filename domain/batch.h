#pragma once
// A batch: one packing run of raw produce, a row of tblBatches. Raw bins of a grower's
// receivals are gathered into it, it is packed into pallets and bins, and it is finalised
// when the run is over. A batch is tied to its receivals through summaries (tblSummBatch
// and tblSummReceivals sharing a SummaryXID) or, while a receival has no raw produce, by a
// place-holder row of tblBatchesReceivals that summary links later replace.

#include <cstdint>
#include <memory>
#include <string>

#include "domain/record_generation.h"

namespace ostrel {

class clsGrower;
class clsLineNumber;
class clsRawBin;
class clsRawReceival;
class RecordSet;

class clsBatch {
public:
    std::string BatchID;  // BatchXID as decimal text
    std::string BatchRef;
    int32_t PackerEntityID = 0;
    int32_t PackerLocationID = 1;
    int32_t GrowerEntityID = 1;
    int32_t GrowerBillingLocationID = 1;
    std::string BatchPackStatus = "P";
    int32_t ReconciliationXID = 1;
    int32_t GradingLineProgramID = 1;
    int32_t BatchRefStreamID = 0;
    int32_t RejectQty = 0;
    int32_t ProduceTypeID = 1;
    int32_t VarietyID = 1;
    int32_t BlockLocationID = 1;
    std::string BlockNumber = "-";
    float RawBatchWeight = 0;
    std::string BatchDocketList = "-";
    std::string BatchDocketWithDateList;
    // 32 bits, so that a batch of more than 32767 bins still loads and saves.
    int32_t TotalUnitCount = 0;
    int32_t StoreLocationID = 0;
    float InputWeight = 0;
    float OutputWeight = 0;
    std::string ReceivalID;
    std::string ReceivalNum;
    bool IsFinalised = false;
    std::shared_ptr<clsGrower> m_grower;
    bool DoesExist = false;

    // The packer is the logged-in owner; references come from the owner's DefProcLotNS. Stock
    // control's batch is dated by the day, loads as open, checks nothing before finalising
    // and leaves its receivals alone; what it makes for itself follows its rules.
    explicit clsBatch(RecordGeneration generation = RecordGeneration::Current);
    virtual ~clsBatch() = default;

    // Writes the batch row, its empty calculation row and, with a bin, the bin's link and the
    // lists that the bin's move changes (the bin's receival's batches, the batch's
    // receivals), with the reference drawn for it, all or nothing. objReceival is not used.
    bool CreateBatch(const clsRawReceival* objReceival, clsRawBin* objBin);
    void FlagUpdateDenormalisedData();
    // Loads return true when the lookup ran, found or not: DoesExist tells.
    bool LoadBatch(double loadBatchID);
    bool LoadBatchFromRef(const std::string& batchRef);
    // The first batch linked to the receival; false when there is none or it cannot be read.
    bool LoadBatchFromRelatedReceival(clsRawReceival& objReceival);
    bool LoadBatchFromRecordset(const RecordSet& rsBatch);
    // Refreshes the derived fields and writes the columns the screens change.
    bool SaveBatch();

    void SetGrowerInfo(const clsRawReceival& objReceival);
    void SetReceivalInfo(const clsRawReceival& objReceival);
    void SetProduceInfo(const clsRawReceival& objReceival);

    // Validates, calculates and marks the batch "F" (with its receivals when the owner asks
    // for it), all or nothing. Failures go to the event log only.
    bool FinaliseBatch();
    // Sets the pack state of the batch's receivals when AutoFinaliseRcvOnBatchFinalise is on
    // (never for stock control); false when that failed (posted to the event log).
    bool ChangeReceivalPackStatus(bool FinaliseReceival);
    bool UnfinaliseBatch();
    // True when the batch holds raw and packed product; otherwise tells the operator why not.
    // Stock control checks nothing.
    bool ValidateBatch();
    void UpdateDenormalisedColumnValues();
    // Reads the batch's totals of raw bins anew (its lists of receivals and its unit count)
    // and writes them (only them); false when a statement failed (reported).
    bool StoreBinTotals();
    // Adds the raw bin to the batch with the totals that its move changes (the batch's, and
    // its receival's list of batches), all or nothing; false when that failed (reported).
    bool AddRawBin(clsRawBin& objBin);

    std::string RelatedFirstReceivalXID();
    std::string RelatedReceivalXIDList();
    void CheckAndCleanPlaceHolderReceivals();
    bool HasRawProduct();
    float BinCount();
    std::string BinRefList(bool WithWeights);
    // Links the receival's raw produce that no batch holds yet (or, with none, a place-holder)
    // and writes the batch's totals anew. False when a statement failed (reported).
    bool CreateLinkToReceival(clsRawReceival& objReceival);
    bool MatchesLineNumber(const clsLineNumber& objLineNumber) const;

    // The reconciliation figures and input charges of the batch, written together or not at
    // all; false when anything failed (reported as "FinaliseBatchCalculations()").
    virtual bool FinaliseBatchCalculations();
    static float GetConvFactor(int32_t ItemTypeID, float ConvFactor);

    // The batch's grower, loaded on first use and kept.
    clsGrower& Grower();
    void UpdateBatchWeightFromBins();
    float FractionFinished() const;
    // Waits for one terminal event; gives up when the terminal session is lost.
    void WaitForAnyKeyPress();

    // The empty calculation row of the batch; nothing when the batch is not on file. False
    // when the row could not be written (reported).
    bool CreateEmptyBatchCalcRec();

protected:
    int32_t SetStoreLocationID();
    bool StockControl() const { return generation_ == RecordGeneration::StockControl; }

    RecordGeneration generation_;

private:
    template <class Body>
    void TrappedUnlessStockControl(const char* method, Body&& body);
    void ReadBinTotals();
    bool StoreListsOfBinsMove(const clsRawBin& objBin);
    std::string LoadQuery() const;
    bool LoadWhere(const std::string& condition);
};

}  // namespace ostrel
