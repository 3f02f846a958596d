#pragma once
// Stock control's raw receival: the pack-house receival, whose produce lines are keyed by
// "P" and their ProduceXID, so that one produce under two summaries of the receival stops the
// produce load (reported as "LoadReceivalProduce()").

#include "domain/raw_receival.h"

namespace ostrel::stockgen {

class clsRawReceival : public ostrel::clsRawReceival {
public:
    clsRawReceival() : ostrel::clsRawReceival(RecordGeneration::StockControl) {}
    // True unless the receival row could not be read; DoesExist tells whether it was found.
    bool LoadReceival(double loadReceivalID);
    // The three descriptive texts, and the receival's bin count as text in QualityComments
    // ("0" when it has none); in memory only, as the texts are.
    void UpdateDenormalisedColumnValues() override;
};

}  // namespace ostrel::stockgen
