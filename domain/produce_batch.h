#pragma once
// The few fields of a batch that packed produce records: its id, reference, grower and the
// location where its produce is stored. Read straight from the batch tables until the batch
// class of the receiving station takes its place.

#include <cstdint>
#include <string>

namespace ostrel {

class ProduceBatch {
public:
    std::string BatchID;  // BatchXID as decimal text
    std::string BatchRef;
    int32_t GrowerEntityID = 1;
    int32_t StoreLocationID = 0;
    bool DoesExist = false;

    // Loads the batch with that BatchXID: true when the lookup ran (found or not: DoesExist
    // tells); false after an error (reported as "LoadBatch()").
    bool LoadBatch(double loadBatchID);
};

// Where the batch's produce is stored: the location of its summaries, else the store of its
// receivals through summaries, else through place-holder links; 1 when none gives one.
int32_t BatchStoreLocationID(const std::string& batchID);

}  // namespace ostrel
