#pragma once
// Receivals: one delivery of raw produce from a grower into the pack-house (a row of
// tblReceivals), with its one split and one price group, a number drawn from a number
// stream, the raw produce it holds, three descriptive texts kept from the database, and its
// links to batches: through summaries (tblSummReceivals and tblSummBatch sharing a
// SummaryXID) or, while it has no raw produce, through a place-holder row of
// tblBatchesReceivals.

#include <cstdint>
#include <string>

#include "domain/keyed_records.h"
#include "domain/raw_produce.h"
#include "domain/record_generation.h"
#include "foundation/values/variant.h"

namespace ostrel {

class clsBatch;
class clsGrower;

class clsRawReceival {
public:
    double ReceivalID = 0;
    std::string ReceivalNumber;
    int32_t ReceivalNumStreamID = 0;
    std::string ReceivalTypeCode = "RAW";
    std::string TransactionTypeCode;
    std::string DocketBatchList = "Unassigned (0)";
    std::string ContainedProduceList = "-";
    std::string ContainedProduceNumList;
    std::string QualityComments;  // neither stored nor loaded here
    int32_t FromEntityID = 1;
    int32_t FromBillingLocationID = 1;
    int32_t FromPickupLocationID = 1;
    int32_t ToEntityID = 0;
    int32_t ToBillingLocationID = 1;
    int32_t ToStoreLocationID = 1;
    int32_t ToStoreOnSiteLocationID = 0;
    int32_t ToDeliveryLocationID = 1;
    int32_t CarrierEntityID = 1;
    int32_t CarrierBillingLocationID = 1;
    int32_t UnloaderEntityID = 1;
    int32_t UnloaderBillingLocationID = 1;
    int32_t CostStorageID = 1;
    DateValue ReceivalDateTime;
    KeyedRecords<clsRawProduce> ReceivalProduce;  // "P" & summaryID
    bool DoesExist = false;
    // CreateReceival's write went out and its outcome is not known: the receival (ReceivalID)
    // may be on file. The next CreateReceival looks for it before it writes anything.
    bool OutcomeNotKnown = false;

    // Takes the receival number stream (DefRecvLotNS: throws when it is not a number), the
    // transaction type of raw receivals and the logged-in owner as receiver. Stock control's
    // receival leaves the credit-to receival unwritten.
    explicit clsRawReceival(RecordGeneration generation = RecordGeneration::Current);

    // Draws a number and writes the receival row, its split and its price group: all three
    // with the number committed, or nothing and the number given back. A stream that gives
    // no number refuses the receival. True when written. A write whose outcome is not known
    // is looked for on file (and loaded when found); when that cannot be read either, the
    // result is false with OutcomeNotKnown set.
    bool CreateReceival();
    // Loads the row and the receival's raw produce. True unless an error occurred (also when
    // there is no row); DoesExist tells whether it was found. Produce that could not be read
    // whole is an error, and leaves the receival with none.
    bool LoadReceival(double loadReceivalID);
    // Recomputes the descriptive texts and stores the sender, receiver, carrier, unloader,
    // the texts and the storage cost scheme. True unless an error occurred.
    bool SaveReceival();

    // Sender from the grower. Always false.
    bool SetDefaultGrowerInfo(const clsGrower& objGrower);
    // Receiver: the owner with its billing (103) and delivery (105) locations. Throws when
    // the owner lacks either. Always false.
    bool SetDefaultPackerInfo();
    // The batch text from the batch's BatchRef and the first produce's bin count. Always false.
    bool SetBatchInfo(const clsBatch& objBatch);
    void SetBatchText(const std::string& batchRef);
    // The produce texts from the first produce. Always false.
    bool SetProduceInfo();
    // The three descriptive texts, from the database (a list that cannot be read, reported,
    // becomes empty). In memory only: SaveReceival stores them.
    virtual void UpdateDenormalisedColumnValues();

    // The batches holding the receival's summaries ("12, 15"), else its place-holder batches.
    std::string RelatedBatchXIDList();
    // The first of those; empty when none.
    std::string RelatedFirstBatchXID();
    // Drops the place-holder links to batches that now hold the receival's summaries.
    void CheckAndCleanPlaceHolderBatches();
    bool HasRawProduct();
    void FlagUpdateDenormalisedData();
    // Links the receival to the batch (its BatchID, BatchXID as text): its summaries that no
    // batch holds yet, or, without raw produce, one place-holder link. Traps nothing.
    void CreateLinkToBatch(const clsBatch& objBatch);
    void LinkToBatch(const std::string& batchID);

private:
    RecordGeneration generation_;
    bool FoundOnFile();
    bool LoadReceivalProduce();
    std::string SummaryBatchXIDList();
};

}  // namespace ostrel
